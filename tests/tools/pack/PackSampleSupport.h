// A sample installation project for the `installer-pack` tests, written to drive C: of a temporary machine:
// a stub executable, an inner project (built into an installer that the outer one embeds) and an outer
// project whose description uses every packaging rule: derived and explicit aliases, a splash screen and a
// dialog image, two files with equal contents, an empty file, a set without a name and an embedded
// installation.
#pragma once

#include "tests/support/TemporaryMachine.h"
#include "tests/tools/pack/PackageChecker.h"
#include "tools/pack/PackCommand.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class PackSample : public TemporaryMachine {
protected:
    static constexpr std::size_t kStubSize = 5000;

    void SetUp() override {
        TemporaryMachine::SetUp();
        std::size_t marker = 0;
        const PackCheck::Bytes stub = PackCheck::makeStub(kStubSize, PackCheck::allCapabilities(), marker);
        writeHostFile("drive_c/sample/stub.exe", std::string(stub.begin(), stub.end()));
        writeHostFile("drive_c/sample/inner/install.xml",
                      "<TarvoGroupInstallation><FileSet Name=\"inner\"><FN>files/x.txt</FN></FileSet>"
                      "</TarvoGroupInstallation>");
        writeHostFile("drive_c/sample/inner/files/x.txt", "inner file\n");
        for (const auto& [path, bytes] : payload())
            writeHostFile("drive_c/sample/outer/" + path, bytes);
        writeHostFile("drive_c/sample/outer/install.xml", outerDescription());
    }

    static std::string outerDescription() {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvoGroupInstallation>
  <Installation><SplashScreen width="400" height="300">imgsplash.png</SplashScreen></Installation>
  <Dialogs><Dialog Name="Welcome"><Image x="0" y="0">banner</Image></Dialog></Dialogs>
  <FileSet Name="main">
    <FN Dest="[INSTALLDIR]">bin/app.exe</FN>
    <FN Dest="[INSTALLDIR]">readme.txt</FN>
    <FN Dest="[INSTALLDIR]" Alias="license">docs\license.txt</FN>
    <FN Dest="[INSTALLDIR]">empty.dat</FN>
  </FileSet>
  <FileSet Name="ui" InstallSkip="1">
    <FN>img/splash.png</FN>
    <FN Alias="banner">img/banner.png</FN>
  </FileSet>
  <FileSet><FN>not/packed.txt</FN></FileSet>
  <InstallationBinary Alias="inner">inner.exe</InstallationBinary>
</TarvoGroupInstallation>
)";
    }

    // The payload files below the outer project, by path.
    static std::map<std::string, std::string> payload() {
        std::string binary(150000, '\0');
        uint32_t seed = 11;
        for (char& c : binary) {
            seed = seed * 1664525u + 1013904223u;
            c = char(seed >> 24);
        }
        const std::string readme = std::string(3000, 'r') + "\n";
        return {{"bin/app.exe", binary},         {"readme.txt", readme},       {"docs/license.txt", readme},
                {"empty.dat", ""},               {"img/splash.png", "PNG splash"}, {"img/banner.png", "PNG banner"}};
    }

    // Every alias the outer installer holds, with its bytes.
    std::map<std::string, std::string> expectedFiles() const {
        std::map<std::string, std::string> files = {{"install.xml", outerDescription()}};
        const std::map<std::string, std::string> bytes = payload();
        files["binapp.exe"] = bytes.at("bin/app.exe");
        files["readme.txt"] = bytes.at("readme.txt");
        files["license"] = bytes.at("docs/license.txt");
        files["empty.dat"] = "";
        files["imgsplash.png"] = bytes.at("img/splash.png");
        files["banner"] = bytes.at("img/banner.png");
        return files;
    }

    struct Run {
        int code = -1;
        std::string out;
        std::string err;
    };

    static Run pack(const std::vector<std::string>& arguments) {
        Pack::CommandOutput output;
        Run run;
        run.code = Pack::runPackCommand(arguments, output);
        run.out = output.out;
        run.err = output.err;
        return run;
    }

    // Builds the inner installer into the outer payload, then the outer installer; options go to both.
    // The descriptions exercise the packaging rules only, not what an installer needs to run, so the
    // description check is left out.
    Run buildSample(const std::vector<std::string>& options = {}) {
        std::vector<std::string> inner = {"build", "-s", "C:\\sample\\stub.exe", "-d", "C:\\sample\\inner\\install.xml",
                                          "-o", "C:\\sample\\outer\\inner.exe", "--no-check"};
        inner.insert(inner.end(), options.begin(), options.end());
        const Run built = pack(inner);
        EXPECT_EQ(built.code, 0) << built.err;
        std::vector<std::string> outer = {"build", "--stub", "C:\\sample\\stub.exe", "--description",
                                          "C:\\sample\\outer\\install.xml", "--output", "C:\\sample\\setup.exe",
                                          "--no-check"};
        outer.insert(outer.end(), options.begin(), options.end());
        return pack(outer);
    }
};
