// Helpers of the installer tests: an Installer that creates its embedded installers as its own kind and
// names temporary files, and a fixture that builds installer files with the package builder (the sample
// of examples/sample, or variants of it) inside a temporary machine.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/InstallerFileUtils.h"
#include "description/Installer.h"
#include "package/FileManager.h"
#include "tests/description/VariableTestSupport.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/pack/PackageBuilder.h"

class TestInstaller : public Installer {
public:
    using Installer::Installer;

    KUtils::ErrorRecord* createEmbeddedInstaller(KUtils::ErrorRecord*& error, const PackageInstallationEntry& entry,
                                                 bool machineWide) override {
        std::unique_ptr<Installer> child = std::make_unique<TestInstaller>(machineWide);
        return commonInitEmbeddedInstaller(error, child, entry);
    }

    int32_t getTempFileName(char* buffer, int32_t size) override {
        if (failTempNames)
            return -1;
        if (!fixedTempName.empty())
            return std::snprintf(buffer, static_cast<size_t>(size), "%s", fixedTempName.c_str()) < size ? 0 : -1;
        static std::atomic<int> counter{0};
        char directory[1560];
        if (getTempDirectory(directory, sizeof directory) != 0)
            return -1;
        const std::string name = std::string(directory) + "\\klinstall" + std::to_string(++counter) + ".tmp";
        return std::snprintf(buffer, static_cast<size_t>(size), "%s", name.c_str()) < size ? 0 : -1;
    }

    bool failTempNames = false;
    std::string fixedTempName; // when set, every temporary name
};

namespace SampleFiles {

inline std::filesystem::path sampleFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "sample";
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    return {text.begin(), text.end()};
}

inline std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

inline Pack::PackEntry entry(std::string alias, std::vector<uint8_t> data, std::string sourceName = "",
                             Pack::BlobKind blob = Pack::BlobKind::Data) {
    Pack::PackEntry result;
    result.alias = std::move(alias);
    result.sourceName = std::move(sourceName);
    result.data = std::move(data);
    result.blob = blob;
    return result;
}

inline Pack::PackEntry duplicate(std::string alias, std::string of) {
    Pack::PackEntry result;
    result.alias = std::move(alias);
    result.duplicateOf = std::move(of);
    return result;
}

// A stub executable: filler, the capability texts, the unpatched package-offset marker, more filler.
inline std::vector<uint8_t> stub() {
    std::vector<uint8_t> bytes(256, 0x90);
    for (const char* capability : {"SupportsSolid64bitSizeZlib", "SupportsSignedInstallers",
                                   "SupportsInstallerWithChecksumOffset"}) {
        bytes.insert(bytes.end(), capability, capability + std::strlen(capability) + 1);
    }
    const std::string marker("_BINARYIMAGEOFFSET_", 20);
    bytes.insert(bytes.end(), marker.begin(), marker.end());
    bytes.resize(1024, 0xcc);
    return bytes;
}

// The package entries of the sample: install.xml in the header blob, every file under its alias in a
// solid data blob, the shared licence as a duplicate.
inline Pack::PackManifest sampleManifest() {
    const std::filesystem::path folder = sampleFolder();
    Pack::PackManifest manifest;
    manifest.entries.push_back(entry("install.xml", readBytes(folder / "install.xml"), "", Pack::BlobKind::Header));
    struct File {
        const char* alias;
        const char* path;
    };
    for (const File& file : {File{"binviewer.exe", "bin/viewer.exe"}, File{"viewer-core", "bin/core.dll"},
                             File{"readme", "docs/readme.txt"}, File{"license", "docs/license.txt"},
                             File{"export-plugin", "plugins/export.dll"}, File{"settings", "config/settings.ini"}}) {
        manifest.entries.push_back(entry(file.alias, readBytes(folder / "payload" / file.path),
                                         std::filesystem::path(file.path).filename().string()));
    }
    manifest.entries.push_back(duplicate("license-shared", "license"));
    // The uninstaller is the installer program itself, which the sample's folder does not hold.
    manifest.entries.push_back(entry("uninstaller", bytesOf("uninstaller stub"), "setup.exe"));
    manifest.dataBlob.compression = Pack::BlobCompression::Solid;

    Pack::PackManifest addon;
    addon.entries.push_back(entry("install.xml", readBytes(folder / "addon" / "install.xml"), "", Pack::BlobKind::Header));
    addon.entries.push_back(entry("addon-library", readBytes(folder / "addon" / "payload" / "addon.dll"), "addon.dll"));
    std::vector<uint8_t> addonPackage;
    std::string error;
    EXPECT_TRUE(Pack::buildPackage(addon, addonPackage, error)) << error;
    Pack::EmbeddedInstallation installation;
    installation.name = "addon";
    installation.package = addonPackage;
    manifest.installations.push_back(installation);
    return manifest;
}

// Replaces the sample's description by another text.
inline void replaceDescription(Pack::PackManifest& manifest, const std::string& xml) {
    manifest.entries.front().data = bytesOf(xml);
}

} // namespace SampleFiles

class InstallerPackageFixture : public TemporaryMachine {
protected:
    // Writes an installer file of the manifest to C:\Setup\<name> and returns its Windows path.
    std::string writeInstaller(const Pack::PackManifest& manifest, const std::string& name = "setup.exe") {
        std::vector<uint8_t> installer;
        std::string error;
        EXPECT_TRUE(Pack::buildInstaller(SampleFiles::stub(), manifest, installer, error)) << error;
        writeHostFile("drive_c/Setup/" + name, std::string(installer.begin(), installer.end()));
        return "C:\\Setup\\" + name;
    }

    // Opens an installer file with the installer, as an installation run does.
    KUtils::ErrorRecord* openPackage(Installer& installer, const std::string& path) {
        return installer.init(error_, path.c_str(), static_cast<int32_t>(SampleFiles::stub().size()), 0,
                              Installer::kPackageFile);
    }

    // init, then loadPackageData and initEmbeddedInstallations; the first error chain is kept.
    bool openSample(TestInstaller& installer) {
        const std::string path = writeInstaller(SampleFiles::sampleManifest());
        return !openPackage(installer, path) && !installer.loadPackageData(error_) &&
               !installer.initEmbeddedInstallations(error_);
    }

    std::string errorText() const {
        PString* text = KUtils::getErrorText(error_);
        std::string result = PString::text(text);
        PString::release(text);
        return result;
    }

    void TearDown() override {
        KUtils::releaseError(error_);
        TemporaryMachine::TearDown();
    }

    KUtils::ErrorRecord* error_ = nullptr;
};
