// machine-report: looks into the emulated machine that TARVO_INSTALLER_MACHINE names, for the demo and for a
// person who wants to see what an installation did. Listings are sorted, one item a line, so that two of
// them (before and after an installation) compare with diff or comm.
//
//   machine-report files                 every file of drive C: as "C:\path (N bytes)"
//   machine-report registry              every registry value as "KEY | name = value"
//   machine-report show PATH             the text of a file of the machine (Windows path)
//   machine-report uninstall NAME [ARG]  runs the uninstall command registered for the product NAME, with
//                                        the arguments added, and waits until the uninstallation has ended
//
// Exit codes: 0 done; 1 wrong use; 2 the machine, a file or the registered command cannot be read; the
// uninstaller's own exit code when it fails.
#include "platform/Machine.h"
#include "platform/NamedEvents.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr uint32_t kUninstallerWait = 120000;

void printSorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        std::cout << line << "\n";
}

int listFiles(const Platform::Machine& machine) {
    const std::filesystem::path drive = std::filesystem::path(machine.root()) / "drive_c";
    std::vector<std::string> lines;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(drive, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file() || it->is_symlink())
            continue;
        std::string path = "C:\\" + std::filesystem::relative(it->path(), drive).string();
        std::replace(path.begin(), path.end(), '/', '\\');
        lines.push_back(path + " (" + std::to_string(it->file_size()) + " bytes)");
    }
    printSorted(lines);
    return 0;
}

std::string shownValue(const Platform::RegValue& value) {
    switch (value.type) {
    case Platform::kRegSz:
    case Platform::kRegExpandSz:
        return "\"" + Platform::registryStringText(value.data) + "\"";
    case Platform::kRegDword:
        if (value.data.size() == 4)
            return std::to_string(uint32_t(value.data[0]) | uint32_t(value.data[1]) << 8 |
                                  uint32_t(value.data[2]) << 16 | uint32_t(value.data[3]) << 24);
        break;
    default:
        break;
    }
    std::string hex = "type " + std::to_string(value.type) + ":";
    for (const uint8_t byte : value.data) {
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02x", byte);
        hex += digits;
    }
    return hex;
}

void listKey(Platform::RegistryStore& store, const Platform::RegKey& key, const std::string& shown,
             std::vector<std::string>& lines) {
    std::string name;
    Platform::RegValue value;
    for (uint32_t index = 0; store.enumValue(key, index, name, &value) == 0; ++index)
        lines.push_back(shown + " | " + (name.empty() ? "(default)" : name) + " = " + shownValue(value));
    for (uint32_t index = 0; store.enumKey(key, index, name) == 0; ++index) {
        Platform::RegKey child;
        if (store.openKey(key, name, Platform::RegistryView::Default, child) == 0)
            listKey(store, child, shown + "\\" + name, lines);
    }
}

int listRegistry(Platform::RegistryStore& store) {
    std::vector<std::string> lines;
    listKey(store, Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine), "HKEY_LOCAL_MACHINE", lines);
    listKey(store, Platform::RegKey::rootKey(Platform::RegistryRoot::Users), "HKEY_USERS", lines);
    printSorted(lines);
    return 0;
}

int showFile(const std::string& path) {
    std::string host;
    if (Platform::toHost(path, host) != 0) {
        std::cerr << "machine-report: no such path on the machine: " << path << "\n";
        return 2;
    }
    std::ifstream in(host, std::ios::binary);
    if (!in) {
        std::cerr << "machine-report: cannot read " << path << "\n";
        return 2;
    }
    std::cout << in.rdbuf();
    return 0;
}

// The product's UninstallString: the machine-wide entry, else the current user's.
bool registeredUninstallCommand(Platform::RegistryStore& store, const std::string& product, std::string& command) {
    for (const Platform::RegistryRoot root : {Platform::RegistryRoot::LocalMachine, Platform::RegistryRoot::CurrentUser}) {
        Platform::RegKey entry;
        Platform::RegValue value;
        if (store.openKey(Platform::RegKey::rootKey(root), std::string(kUninstallKey) + "\\" + product,
                          Platform::RegistryView::Default, entry) == 0 &&
            store.queryValue(entry, "UninstallString", value) == 0) {
            command = Platform::registryStringText(value.data);
            return true;
        }
    }
    return false;
}

// Runs the command as the installer itself runs an uninstaller: it hands over to a copy of itself and
// ends; the copy says when it has started and when it is done through two named events.
int runUninstaller(Platform::RegistryStore& store, const std::string& product, const std::vector<std::string>& extra) {
    std::string command;
    if (!registeredUninstallCommand(store, product, command)) {
        std::cerr << "machine-report: no uninstall command is registered for \"" << product << "\"\n";
        return 2;
    }
    for (const std::string& argument : extra)
        command += " " + argument;
    std::cout << "Running the registered uninstall command:\n  " << command << "\n" << std::flush;
    std::unique_ptr<Platform::NamedEvent> started;
    std::unique_ptr<Platform::NamedEvent> ended;
    Platform::NamedEvent::create("KelpUninstallerStart", started);
    Platform::NamedEvent::create("KelpUninstallerEnd", ended);
    Platform::ProcessStartInfo start;
    start.commandLine = command;
    Platform::Process process;
    if (Platform::startProcess(start, process) != 0 || process.wait(kUninstallerWait) != 0) {
        std::cerr << "machine-report: the uninstaller could not be run\n";
        return 2;
    }
    if (process.exitCode() != 0)
        return int(process.exitCode());
    if (started && started->wait(kUninstallerWait) == 0 && ended)
        ended->wait(kUninstallerWait);
    return 0;
}

int usage() {
    std::cerr << "Usage: machine-report files | registry | show PATH | uninstall NAME [ARGUMENT...]\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty())
        return usage();
    std::shared_ptr<Platform::Machine> machine;
    if (Platform::Machine::open(Platform::Machine::defaultRoot(), machine) != 0) {
        std::cerr << "machine-report: cannot open the machine " << Platform::Machine::defaultRoot() << "\n";
        return 2;
    }
    Platform::ScopedCurrentMachine current(machine);
    const std::string& command = arguments[0];
    if (command == "files" && arguments.size() == 1)
        return listFiles(*machine);
    if (command == "show" && arguments.size() == 2)
        return showFile(arguments[1]);
    std::shared_ptr<Platform::RegistryStore> store;
    if ((command == "registry" && arguments.size() == 1) || (command == "uninstall" && arguments.size() >= 2)) {
        if (machine->registry(store) != 0) {
            std::cerr << "machine-report: cannot open the registry of the machine\n";
            return 2;
        }
        return command == "registry" ? listRegistry(*store)
                                     : runUninstaller(*store, arguments[1], {arguments.begin() + 2, arguments.end()});
    }
    return usage();
}
