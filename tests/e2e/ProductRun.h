// End-to-end fixture of a whole product: a description with the dialogs a console installation walks
// (welcome, copying, registration, finish; and their uninstall counterparts), its uninstaller (the built
// installer program) and its description copy, packed by installer-pack; runs of the packed installer;
// the uninstallation through the command it registered (machine-report on the emulated machine, the fixture
// itself on Windows, each as a person would run it); and a snapshot of the machine to compare with
// afterwards: every file with its bytes, the registry.
#pragma once

#include "tests/e2e/InstallerRun.h"
#include "tests/support/RegistryDump.h"
#include "tests/support/UninstallSection.h"

#include "platform/NamedEvents.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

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
    // runs' debug logs, the test's own folders. In a Wine prefix also Wine's own windows folder, and the
    // uninstaller's hand-off copy in the temporary folder, whose removal right after the copy ended fails
    // under Wine.
    static bool isKeptOutOfSnapshots(const std::string& path) {
        return path.rfind("machine.db", 0) == 0 || path.find("Common Files/TarvoGroup") != std::string::npos ||
               path.find("installer_debug_") != std::string::npos || path.rfind("drive_c/e2e", 0) == 0 ||
               path.rfind("drive_c/build", 0) == 0
#ifdef _WIN32
               || path.rfind("drive_c/windows", 0) == 0 ||
               (path.find("/Temp/kelpuninst_") != std::string::npos && path.ends_with(".dll"))
#endif
            ;
    }

    Snapshot snapshot() {
        Snapshot shot;
        const std::filesystem::path root = machine_->root();
#ifdef _WIN32
        // The prefix's own files beside drive_c (its registry files, its drive links) are Wine's.
        const std::filesystem::path walked = root / "drive_c";
#else
        const std::filesystem::path walked = root;
#endif
        for (auto it = std::filesystem::recursive_directory_iterator(walked); it != std::filesystem::recursive_directory_iterator();
             ++it) {
            const std::string path = std::filesystem::relative(it->path(), root).generic_string();
            if (it->is_symlink() || isKeptOutOfSnapshots(path)) {
                if (it->is_directory() && !it->is_symlink())
                    it.disable_recursion_pending();
                continue;
            }
            shot.files[path] = it->is_regular_file() ? readHostFile(path) : "<folder>";
        }
        std::shared_ptr<Platform::RegistryStore> store;
        EXPECT_EQ(Platform::currentRegistry(store), 0u);
        if (store)
            shot.registry = machineRegistryDump(*store);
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
    Result uninstallAsRegistered(const std::string& productName = kProduct) {
#ifdef _WIN32
        return runUninstallCommand(productName, "-auto");
#else
        return runProgram(onDriveZ(MACHINE_REPORT_PROGRAM), {"uninstall", productName, "-auto"});
#endif
    }

    bool isRegistered(const std::string& productName = kProduct) {
        std::shared_ptr<Platform::RegistryStore> store;
        return Platform::currentRegistry(store) == 0 &&
               store->keyExists(Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                                std::string(kUninstallKey) + "\\" + productName, Platform::RegistryView::Default);
    }

    static constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

private:
#ifdef _WIN32
    // The registry an installation writes to: the machine's and the user's software and environment, one
    // line a key and a value, sorted (Wine lists a key's values by name, Windows in their order).
    static std::string machineRegistryDump(Platform::RegistryStore& store) {
        struct Part {
            Platform::RegistryRoot root;
            const char* path;
        };
        const Part parts[] = {{Platform::RegistryRoot::LocalMachine, "Software"},
                              {Platform::RegistryRoot::LocalMachine,
                               "System\\CurrentControlSet\\Control\\Session Manager\\Environment"},
                              {Platform::RegistryRoot::CurrentUser, "Software"},
                              {Platform::RegistryRoot::CurrentUser, "Environment"}};
        std::vector<std::string> lines;
        for (const Part& part : parts) {
            Platform::RegKey key;
            if (store.openKey(Platform::RegKey::rootKey(part.root), part.path, Platform::RegistryView::Default, key) != 0)
                continue;
            std::string text;
            appendRegistryKeyDump(store, key, std::to_string(int(part.root)) + "\\" + part.path, text);
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    }

    // Runs the product's registered uninstall command with `arguments` as the installer itself runs an
    // uninstaller: it hands over to a copy of itself and ends; the copy says when it has started and when
    // it is done through two named events.
    Result runUninstallCommand(const std::string& productName, const std::string& arguments) {
        std::shared_ptr<Platform::RegistryStore> store;
        Platform::RegKey key;
        Platform::RegValue command;
        if (Platform::currentRegistry(store) != 0 ||
            store->openKey(Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                           std::string(kUninstallKey) + "\\" + productName, Platform::RegistryView::Default, key) != 0 ||
            store->queryValue(key, "UninstallString", command) != 0) {
            ADD_FAILURE() << "no uninstall command is registered for " << productName;
            return {};
        }
        std::unique_ptr<Platform::NamedEvent> started;
        std::unique_ptr<Platform::NamedEvent> ended;
        Platform::NamedEvent::create("KelpUninstallerStart", started);
        Platform::NamedEvent::create("KelpUninstallerEnd", ended);
        return runCommandLine(Platform::registryStringText(command.data) + " " + arguments, {}, [&](int code) {
            if (code == 0 && started && started->wait(120000) == 0 && ended)
                ended->wait(120000);
        });
    }
#else
    static std::string machineRegistryDump(Platform::RegistryStore& store) { return registryDump(store); }
#endif
};
