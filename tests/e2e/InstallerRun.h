// End-to-end fixture: a fresh machine of the test's own (tests/e2e/ScenarioMachine.h), installers built from a small description by the
// installer-pack program with the built installer as their stub, and the installer run as a process on
// that machine with its standard streams caught. Exit codes are those the host reports: the low eight
// bits, so -1 reads 255, -2 254, -3 253.
#pragma once

#include "platform/Environment.h"
#include "platform/Processes.h"
#include "tests/e2e/ScenarioMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

class InstallerRun : public ScenarioMachine {
protected:
    struct Result {
        int code = -1;
        std::string out;
        std::string err;
    };

    // The host path of a program as the machine's Windows form (drive Z:); one on Z: already (the
    // Windows build's) keeps its drive.
    static std::string onDriveZ(const std::string& hostPath) {
        std::string path = std::filesystem::absolute(hostPath).string();
        if (!path.starts_with("Z:"))
            path = "Z:" + path;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    // Runs a program of the host with the arguments (each quoted when it holds a space) on this machine, in
    // the folder `workingDirectory` (Windows form; C:\e2e when empty).
    Result runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory = {}) {
        std::string commandLine = "\"" + program + "\"";
        for (const std::string& argument : arguments)
            commandLine += argument.find(' ') == std::string::npos ? " " + argument : " \"" + argument + "\"";
        return runCommandLine(commandLine, workingDirectory);
    }

    // Runs a command line as Windows writes it; `afterEnd` (when given) is called with the exit code and
    // waits for what the process left running with its streams before they are read.
    Result runCommandLine(const std::string& commandLine, const std::string& workingDirectory = {},
                          const std::function<void(int code)>& afterEnd = {}) {
        // No display: a graphical run ends at once, the same on a desktop as on a build machine.
        Platform::setEnvironmentVariable("DISPLAY", "");
        Platform::setEnvironmentVariable("WAYLAND_DISPLAY", "");
        Platform::ProcessStartInfo start;
        start.commandLine = commandLine;
        // Files of their own for each run: under Wine a console that a run started may still hold the last
        // run's for a moment.
        const std::string folder = "drive_c/e2e";
        const std::string run = std::to_string(++runs_);
        std::filesystem::create_directories(host(folder));
        start.standardOutput = "C:\\e2e\\out-" + run + ".txt";
        start.standardError = "C:\\e2e\\err-" + run + ".txt";
        // Nobody answers: a console run that asks finds the end of its input.
        start.discardInput = true;
        start.workingDirectory = workingDirectory.empty() ? "C:\\e2e" : workingDirectory;
        Result result;
        Platform::Process process;
        if (Platform::startProcess(start, process) != 0 || process.wait(120000) != 0) {
            ADD_FAILURE() << "cannot run " << start.commandLine;
            return result;
        }
        result.code = int(process.exitCode() & 0xff);  // Windows reports all 32 bits
        if (afterEnd)
            afterEnd(result.code);
        result.out = readHostFile(folder + "/out-" + run + ".txt");
        result.err = readHostFile(folder + "/err-" + run + ".txt");
        std::error_code ignored;
        std::filesystem::remove(host(folder + "/out-" + run + ".txt"), ignored);
        std::filesystem::remove(host(folder + "/err-" + run + ".txt"), ignored);
        return result;
    }

    // A console run that got past the start-up: it printed the banner of its first dialog and ended there.
    static bool reachedTheDialogs(const Result& run) {
        return run.code == 0 && run.out.find("* Tarvo Group installer       *\n") != std::string::npos;
    }

    // The built installer itself (no package), or a packed one of the machine (Windows path).
    Result runInstaller(const std::vector<std::string>& arguments, const std::string& installer = {},
                        const std::string& workingDirectory = {}) {
        return runProgram(installer.empty() ? onDriveZ(INSTALLER_PROGRAM) : installer, arguments, workingDirectory);
    }

    Result pack(const std::vector<std::string>& arguments) { return runProgram(onDriveZ(INSTALLER_PACK_PROGRAM), arguments); }

    // A description of one dialog and one file; `extra` goes inside its root element.
    static std::string description(const std::string& extra = {}) {
        return "<TarvoGroupInstallation>\n"
               "  <ProductDesc><Fullname>Tiny Viewer</Fullname><MajorVersion>1</MajorVersion>"
               "<MinorVersion>0</MinorVersion></ProductDesc>\n"
               "  <DefValues><Value Name=\"INSTALLDIR\" DataType=\"value\">C:\\Tiny</Value></DefValues>\n"
               "  <Dialogs><Welcome Special=\"Finish\"/></Dialogs>\n"
               "  <FileSet Name=\"main\"><FN Dest=\"[INSTALLDIR]\">readme.txt</FN></FileSet>\n" +
               extra + "</TarvoGroupInstallation>\n";
    }

    // Packs C:\build\setup.exe (returned) from a description, with --override rules; `checked` false packs
    // a description that the packer's check refuses (--no-check).
    std::string buildInstaller(const std::string& xml = description(), const std::vector<std::string>& overrides = {},
                               const std::string& name = "setup.exe", bool checked = true) {
        writeHostFile("drive_c/build/install.xml", xml);
        writeHostFile("drive_c/build/readme.txt", "read me\n");
        const std::string output = "C:\\build\\" + name;
        std::vector<std::string> arguments = {"build", "--stub", onDriveZ(INSTALLER_PROGRAM), "--description",
                                              "C:\\build\\install.xml", "--output", output};
        for (const std::string& rule : overrides) {
            arguments.push_back("--override");
            arguments.push_back(rule);
        }
        if (!checked)
            arguments.push_back("--no-check");
        const Result built = pack(arguments);
        EXPECT_EQ(built.code, 0) << built.err;
        return output;
    }

    // The offset of an installer's package, as installer-pack lists it.
    std::string packageOffset(const std::string& installer) {
        const std::string listing = pack({"list", installer}).out;
        const std::size_t at = listing.find("package at offset ");
        EXPECT_NE(at, std::string::npos) << listing;
        return at == std::string::npos ? "0" : std::to_string(std::stoll(listing.substr(at + 18)));
    }

    // Every path below the machine's root, links not followed.
    std::set<std::string> machineTree() const {
        std::set<std::string> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(machine_->root()))
            paths.insert(entry.path().string());
        return paths;
    }

    std::string tempFolder() const { return "drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp"; }

private:
    unsigned runs_ = 0;
};
