// End-to-end fixture of a whole product: a description with the dialogs a console installation walks
// (welcome, copying, registration, finish; and their uninstall counterparts), its uninstaller (the built
// installer program) and its description copy, packed by installer-pack; runs of the packed installer;
// the uninstallation through the command it registered (machine-report, as a person would run it); and a
// snapshot of the machine to compare with afterwards: every file with its bytes, the registry.
#pragma once

#include "tests/e2e/InstallerRun.h"
#include "tests/support/RegistryDump.h"
#include "tests/support/UninstallSection.h"

#include <map>

class ProductRun : public InstallerRun {
protected:
    static constexpr const char* kProduct = "E2E Viewer";
    static constexpr const char* kInstallDir = "C:\\Program Files\\Tarvo\\E2E Viewer";
    static constexpr const char* kInstallHost = "drive_c/Program Files/Tarvo/E2E Viewer";

    struct Snapshot {
        std::map<std::string, std::string> files;  // below the root, with their bytes
        std::string registry;
        bool operator==(const Snapshot&) const = default;
    };

    // Files of the machine that change on their own or that an uninstallation leaves on purpose: the
    // database behind the registry (compared as a dump), the per-machine cleanup log and its folder, the
    // runs' debug logs, the test's own folders.
    static bool isKeptOutOfSnapshots(const std::string& path) {
        return path.rfind("machine.db", 0) == 0 || path.find("Common Files/TarvoGroup") != std::string::npos ||
               path.find("installer_debug_") != std::string::npos || path.rfind("drive_c/e2e", 0) == 0 ||
               path.rfind("drive_c/build", 0) == 0;
    }

    Snapshot snapshot() {
        Snapshot shot;
        const std::filesystem::path root = machine_->root();
        for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator();
             ++it) {
            const std::string path = std::filesystem::relative(it->path(), root).string();
            if (it->is_symlink() || isKeptOutOfSnapshots(path))
                continue;
            shot.files[path] = it->is_regular_file() ? readHostFile(path) : "<folder>";
        }
        std::shared_ptr<Platform::RegistryStore> store;
        EXPECT_EQ(machine_->registry(store), 0u);
        if (store)
            shot.registry = registryDump(*store);
        return shot;
    }

    // What differs between two snapshots, for a failure message.
    static std::string difference(const Snapshot& before, const Snapshot& after) {
        std::string text;
        for (const auto& [path, bytes] : after.files)
            if (!before.files.contains(path) || before.files.at(path) != bytes)
                text += "  + " + path + "\n";
        for (const auto& [path, bytes] : before.files)
            if (!after.files.contains(path))
                text += "  - " + path + "\n";
        if (before.registry != after.registry)
            text += "  the registry differs\n";
        return text;
    }

    // The description of the product: `defaults` (the DefValues children; none at all when null), the
    // extra file sets and the actions.
    static std::string product(const std::string& fileSets, const std::string& actions = "",
                               const char* defaults = "<Value Name='INSTALLDIR' DataType='value'>C:\\Program Files\\Tarvo\\"
                                                      "E2E Viewer</Value>") {
        const std::string pages = "<Welcome><Text>Welcome to E2E Viewer</Text></Welcome>"
                                  "<CopyProgress Special='Busy;AutoNext'><Text>Copying</Text></CopyProgress>";
        return std::string("<TarvoGroupInstallation><ProductDesc><Fullname>") + kProduct +
               "</Fullname><MajorVersion>1</MajorVersion><MinorVersion>0</MinorVersion></ProductDesc>" +
               kUninstallSectionBelowInstallDir +
               "<InstallerControlVariables><InstallError>INSTALL_ERROR</InstallError></InstallerControlVariables>" +
               (defaults ? std::string("<DefValues>") + defaults + "</DefValues>" : std::string()) +
               "<FileSets><FileSet Name='Uninstaller'><FN Dest='[INSTALLDIR]\\uninstall'>install.xml</FN>"
               "<FN Dest='[INSTALLDIR]\\uninstall' Alias='uninstaller'>setup.exe</FN></FileSet>" +
               fileSets + "</FileSets>" + actions + "<Dialogs>" + pages +
               "<RegisterApplication Special='AutoNext' Condition=\"'[INSTALL_ERROR]' != '1'\"/><Finish Special='Finish'><Text>Done</Text></Finish></Dialogs>"
               "<UninstallDialogs>" + pages +
               "<UnregisterApplication Special='AutoNext'/><Finish Special='Finish'/></UninstallDialogs>"
               "</TarvoGroupInstallation>";
    }

    // Packs C:\build\product.exe (returned) from the description and the payload files (below C:\build).
    std::string buildProduct(const std::string& xml, const std::map<std::string, std::string>& payload = {},
                             bool checked = true) {
        std::filesystem::create_directories(host("drive_c/build"));
        std::filesystem::copy_file(INSTALLER_PROGRAM, host("drive_c/build/setup.exe"),
                                   std::filesystem::copy_options::overwrite_existing);
        for (const auto& [path, bytes] : payload)
            writeHostFile("drive_c/build/" + path, bytes);
        return buildInstaller(xml, {}, "product.exe", checked);
    }

    // Uninstalls through the command the product registered, unattended, and waits for its end.
    Result uninstallAsRegistered() {
        return runProgram(onDriveZ(MACHINE_REPORT_PROGRAM), {"uninstall", kProduct, "-auto"});
    }

    bool isRegistered() {
        std::shared_ptr<Platform::RegistryStore> store;
        return machine_->registry(store) == 0 &&
               store->keyExists(Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                                std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kProduct,
                                Platform::RegistryView::Default);
    }
};
