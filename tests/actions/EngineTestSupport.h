// Fixture of the engine tests: a temporary machine, installer files built with the package builder from a
// description and a payload, Windows installers opened on them (or on an installed action log) as a run
// opens them, and snapshots of the machine (every file and folder of drive C: with its bytes, the registry
// of the machine and its users) to compare before and after.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actions/windows/Wini.h"
#include "core/SystemUtilsTemp.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/actions/ActionLogTestSupport.h"
#include "tests/description/InstallerTestSupport.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/pack/PackageBuilder.h"

struct PayloadFile {
    std::string alias;
    std::string content;
};

struct MachineSnapshot {
    std::map<std::string, std::string> files; // path below drive_c -> bytes; folders map to "<dir>"
    std::set<std::string> registry;           // one line per key and per value

    bool operator==(const MachineSnapshot& other) const = default;
};

// The differences of two snapshots, one line each, for a failure message.
inline std::string describeDifferences(const MachineSnapshot& expected, const MachineSnapshot& actual) {
    std::string text;
    for (const auto& [path, bytes] : expected.files) {
        auto found = actual.files.find(path);
        if (found == actual.files.end())
            text += "missing " + path + "\n";
        else if (found->second != bytes)
            text += "changed " + path + "\n";
    }
    for (const auto& [path, bytes] : actual.files) {
        if (!expected.files.count(path))
            text += "added " + path + "\n";
    }
    for (const std::string& line : expected.registry) {
        if (!actual.registry.count(line))
            text += "registry missing " + line + "\n";
    }
    for (const std::string& line : actual.registry) {
        if (!expected.registry.count(line))
            text += "registry added " + line + "\n";
    }
    return text;
}

class EngineMachine : public TemporaryMachine {
public:
    // The installed copy of the description goes with the files, as the products' descriptions do it.
    static constexpr const char* kDescriptionCopy = "<FN Dest='[INSTALLDIR]\\uninstall'>install.xml</FN>";

protected:
    static constexpr const char* kInstallDir = "C:\\Program Files\\Tarvo\\Engine Test";
    static constexpr const char* kInstallHost = "drive_c/Program Files/Tarvo/Engine Test";
    static constexpr const char* kDataHost = "drive_c/ProgramData/Tarvo/Engine Test";
    static constexpr const char* kCleanupLogFolder = "Program Files/Common Files/TarvoGroup";

    // A description of the test product: its log, backup and installed description in
    // [INSTALLDIR]\uninstall, the given file sets and actions.
    static std::string description(const std::string& body, const std::string& version = "1") {
        return "<TarvoGroupInstallation><ProductDesc><Fullname>Engine Test</Fullname><MajorVersion>" + version +
               "</MajorVersion><MinorVersion>0</MinorVersion></ProductDesc>"
               "<Installation><Uninstall>"
               "<InstallLogFile>[INSTALLDIR]\\uninstall\\install.log</InstallLogFile>"
               "<InstallBackupFile>[INSTALLDIR]\\uninstall\\backup.dat</InstallBackupFile>"
               "<UninstallCmd>[INSTALLDIR]\\uninstall\\setup.exe</UninstallCmd>"
               "<UninstallXmlFile>[INSTALLDIR]\\uninstall\\install.xml</UninstallXmlFile>"
               "</Uninstall></Installation>"
               "<InstallerControlVariables><ShouldUninstall>SHOULD_UNINSTALL</ShouldUninstall>"
               "<InstallError>INSTALL_ERROR</InstallError><UninstallError>UNINSTALL_ERROR</UninstallError>"
               "<PreviousInstallation>PREVIOUS_INSTALLATION</PreviousInstallation>"
               "</InstallerControlVariables>"
               "<DefValues><Value Name='INSTALLDIR' DataType='value'>C:\\Program Files\\Tarvo\\Engine Test</Value>"
               "<Value Name='DATADIR' DataType='value'>C:\\ProgramData\\Tarvo\\Engine Test</Value>"
               "<Value Name='SHOULD_UNINSTALL' DataType='value'>1</Value></DefValues>" +
               body + "<Dialogs><Welcome><Button Name='Next'>Next</Button></Welcome></Dialogs>"
                      "<UninstallDialogs><Welcome><Button Name='Next'>Next</Button></Welcome></UninstallDialogs>"
                      "</TarvoGroupInstallation>";
    }

    // Writes the installer file of a description and payload to C:\Setup\<name>: its Windows path.
    std::string writeInstaller(const std::string& xml, const std::vector<PayloadFile>& payload,
                               const std::string& name = "setup.exe",
                               Pack::BlobCompression compression = Pack::BlobCompression::Solid,
                               uint32_t stripes = 1) {
        Pack::PackManifest manifest;
        Pack::PackEntry descriptionEntry;
        descriptionEntry.alias = "install.xml";
        descriptionEntry.data.assign(xml.begin(), xml.end());
        descriptionEntry.blob = Pack::BlobKind::Header;
        manifest.entries.push_back(descriptionEntry);
        for (const PayloadFile& file : payload) {
            Pack::PackEntry entry;
            entry.alias = file.alias;
            entry.data.assign(file.content.begin(), file.content.end());
            manifest.entries.push_back(entry);
        }
        manifest.dataBlob.compression = compression;
        manifest.dataBlob.stripes = stripes;
        std::vector<uint8_t> installer;
        std::string error;
        EXPECT_TRUE(Pack::buildInstaller(stub(), manifest, installer, error)) << error;
        writeHostFile("drive_c/Setup/" + name, std::string(installer.begin(), installer.end()));
        return "C:\\Setup\\" + name;
    }

    // A Windows installer opened on an installer file and initialised as an installation run does.
    std::unique_ptr<Wini> openInstallation(const std::string& path, bool backupOnUninstall = false) {
        auto installer = prepared();
        KUtils::ErrorRecord* error = nullptr;
        const uint8_t flags = backupOnUninstall ? Installer::kBackupOnUninstall : 0;
        EXPECT_EQ(installer->init(error, path.c_str(), static_cast<int32_t>(stub().size()), flags,
                                  Installer::kPackageFile),
                  nullptr);
        EXPECT_EQ(installer->loadPackageData(error), nullptr);
        EXPECT_EQ(installer->initEmbeddedInstallations(error), nullptr);
        KUtils::releaseError(error);
        EXPECT_EQ(installer->initInstallation(), 0) << log.text;
        return installer;
    }

    // A Windows installer opened on a copy of an installed action log, as the uninstaller's run does.
    std::unique_ptr<Wini> openUninstallation(const std::string& actionLog) {
        auto installer = prepared();
        const std::string copy = std::string(KUtils::getTempDirPath()) + "uninstall-copy.log";
        EXPECT_TRUE(installer->copyFile(actionLog.c_str(), copy.c_str()));
        KUtils::ErrorRecord* error = nullptr;
        EXPECT_EQ(installer->init(error, copy.c_str(), 0, Installer::kInstalledCopy, Installer::kActionLog), nullptr);
        KUtils::releaseError(error);
        EXPECT_EQ(installer->initInstallation(), 0) << log.text;
        Platform::deleteFile(copy);
        return installer;
    }

    MachineSnapshot snapshot() const {
        MachineSnapshot result;
        const std::filesystem::path root = host("drive_c");
        for (auto it = std::filesystem::recursive_directory_iterator(root);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            const std::string relative = std::filesystem::relative(it->path(), root).string();
            // The per-machine cleanup log outlives the installations by design: it is what a later cleanup
            // removes.
            if (relative.rfind(kCleanupLogFolder, 0) == 0)
                continue;
            if (it->is_directory())
                result.files[relative] = "<dir>";
            else
                result.files[relative] = readHostFile("drive_c/" + relative);
        }
        std::shared_ptr<Platform::RegistryStore> store;
        if (machine_->registry(store) == 0) {
            walkRegistry(*store, Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine), "HKLM", result);
            walkRegistry(*store, Platform::RegKey::rootKey(Platform::RegistryRoot::Users), "HKU", result);
        }
        return result;
    }

    std::string installedLog() const { return std::string(kInstallDir) + "\\uninstall\\install.log"; }

    LineSink log;
    RecordingUI ui;
    ErrorTextList errors{16};

private:
    static std::vector<uint8_t> stub() { return SampleFiles::stub(); }

    std::unique_ptr<Wini> prepared() {
        auto installer = std::make_unique<Wini>(true);
        installer->setLogSink(&log, 2);
        installer->setErrorList(&errors);
        KUtils::ErrorRecord* error = nullptr;
        EXPECT_EQ(installer->getVariableManager()->init(error, "HostInstallation", installer.get(), &log), nullptr);
        KUtils::releaseError(error);
        return installer;
    }

    static void walkRegistry(Platform::RegistryStore& store, const Platform::RegKey& key, const std::string& name,
                             MachineSnapshot& result) {
        result.registry.insert("KEY " + name);
        std::string valueName;
        Platform::RegValue value;
        for (uint32_t i = 0; store.enumValue(key, i, valueName, &value) == 0; ++i) {
            std::string bytes;
            for (uint8_t byte : value.data)
                bytes += std::to_string(byte) + ",";
            result.registry.insert("VAL " + name + "\\" + valueName + " " + std::to_string(value.type) + " " + bytes);
        }
        std::string subKey;
        for (uint32_t i = 0; store.enumKey(key, i, subKey) == 0; ++i) {
            Platform::RegKey child;
            if (store.openKey(key, subKey, Platform::RegistryView::Default, child) == 0)
                walkRegistry(store, child, name + "\\" + subKey, result);
        }
    }
};
