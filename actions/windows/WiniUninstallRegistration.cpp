// The write side of the uninstall registration: this product's entry in the list of installed programs
// (the Uninstall key), its removal, and starting another product's registered uninstaller.
#include "actions/windows/Wini.h"

#include <memory>
#include <string>

#include "actions/RunProgramParams.h"
#include "actions/RunJournal.h"
#include "core/PConsole.h"
#include "core/RegistryKey.h"
#include "platform/ErrorCodes.h"
#include "platform/NamedEvents.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"

namespace {

constexpr const char* kRegisterSource = "Wini::registerApplication";
constexpr int32_t kCommandSize = 4096;
constexpr int32_t kNameSize = 512;
constexpr uint32_t kUninstallerRunFlags = RunFlags::kWait | RunFlags::kWorkerThread | RunFlags::kFileAsWritten;
constexpr uint32_t kUninstallerPollMs = 100;
constexpr uint32_t kUninstallerStartWait = 60000;
constexpr uint32_t kUninstallerEndWait = 300000;

// Gives a printable text for each code, so the result can go straight to a %s.
const char* systemText(uint32_t code) {
    const char* text = Platform::errorText(code);
    return text ? text : "<Unknown>";
}

// A query of the description into a string; false when it fails.
template <typename Query>
bool ask(Query query, int32_t size, std::string& out, int32_t* resultOut = nullptr) {
    // The string serves as a writable buffer of size zero bytes, which the query fills.
    std::string buffer(static_cast<size_t>(size), '\0');
    const int32_t result = query(buffer.data(), size);
    // The code is handed over before the check, so a caller also gets it when the query failed.
    if (resultOut)
        *resultOut = result;
    if (result != 0)
        return false;
    // Assigning through c_str() stops at the first NUL, so out has the length of the text and not
    // of the buffer. After a failed query out keeps what it held.
    out = buffer.c_str();
    return true;
}

} // namespace

// Registration, removal and hasUninstallEntry all take their hive from here, so an entry is looked
// for where it was written. A change here would leave existing entries behind in the other hive.
Platform::RegistryRoot Wini::productRoot() const {
    return isMachineWide() ? Platform::RegistryRoot::LocalMachine : Platform::RegistryRoot::CurrentUser;
}

// Collects program, log file and product name first and writes the two outputs only when all three
// were obtained, so a false return leaves them untouched. The quote flag concerns the program
// alone; the values inside arguments are quoted either way.
bool Wini::getUninstallCommand(std::string& command, std::string& arguments, bool quote) {
    std::string program;
    std::string logFile;
    std::string name;
    if (!ask([this](char* b, int32_t s) { return getUninstallCmd(b, s); }, kCommandSize, program)) {
        logMessage("ERROR: Could not obtain uninstall cmd! (check <UninstallCmd> tag)");
        return false;
    }
    if (!ask([this](char* b, int32_t s) { return getInstallLogFile(b, s); }, kPathSize, logFile)) {
        logMessage("ERROR: Could not obtain insatll log file location! (check <InstallLogFile> tag)");
        return false;
    }
    if (!ask([this](char* b, int32_t s) { return getProductName(b, s); }, kNameSize, name)) {
        logMessage("ERROR: Could not obtain application name!");
        return false;
    }
    command = quote ? "\"" + program + "\"" : program;
    arguments = "-uninstall=\"" + logFile + "\" -uninstallApp=\"" + name + "\"";
    return true;
}

// Gathers all texts before it touches the registry, so a missing name or version leaves no
// half-made entry. Once the entry exists, a value that cannot be written is added to the error and
// the rest are still tried; a returned error therefore does not mean that the entry is absent.
KUtils::ErrorRecord* Wini::registerApplication(KUtils::ErrorRecord*& error) {
    std::string program;
    std::string arguments;
    if (!getUninstallCommand(program, arguments, true))
        return KUtils::makeError(error, kRegisterSource, -1, "Could not obtain uninstall command line");
    // The program comes back quoted, so an empty one is the two characters "" and not an empty
    // string.
    if (program.size() <= 2)
        return KUtils::makeError(error, kRegisterSource, -1, "Empty uninstall command line");
    std::string name;
    std::string version;
    std::string website;
    int32_t result = 0;
    // An empty name counts as a failure too; its result is 0 then, which is why -1 is reported in
    // that case.
    if (!ask([this](char* b, int32_t s) { return getProductName(b, s); }, kNameSize, name, &result) || name.empty())
        return KUtils::makeError(error, kRegisterSource, result ? result : -1,
                                 "Could not obtain the application name (missing information?)");
    if (!ask([this](char* b, int32_t s) { return getFullVersion(b, s); }, kNameSize, version, &result))
        return KUtils::makeError(error, kRegisterSource, result,
                                 "Could not obtain full application version (missing information?)");
    // The result is ignored on purpose: without a website the string stays empty and the loop
    // below leaves HelpLink out.
    ask([this](char* b, int32_t s) { return getWebsite(b, s); }, kNameSize, website);

    std::shared_ptr<Platform::RegistryStore> store;
    Platform::RegKey uninstallKey;
    uint32_t code = KUtils::currentRegistry(store);
    if (code == Platform::kErrorSuccess)
        // A user's hive may not have the list yet: it is made, as Windows does on the first registration.
        code = store->createKey(Platform::RegKey::rootKey(productRoot()), kUninstallKey, Platform::RegistryView::Default,
                                uninstallKey);
    // One test covers both steps: if the registry could not be obtained, createKey was skipped and
    // code still holds that first failure.
    if (code != Platform::kErrorSuccess)
        return KUtils::makeError(error, kRegisterSource, static_cast<int32_t>(code),
                                 "Failed to open registry key for uninstall: %s", systemText(code));
    // An interrupted run is taken back with its registration.
    if (runJournal_ && runJournal_->isKind(RunJournal::kInstallation))
        runJournal_->note(RunJournal::kRegistered, {name});
    Platform::RegKey entry;
    // Comes after the journal note, so that an installation stopped between the two steps has
    // already recorded the name.
    code = store->createKey(uninstallKey, name, Platform::RegistryView::Default, entry);
    if (code != Platform::kErrorSuccess)
        return KUtils::makeError(error, kRegisterSource, static_cast<int32_t>(code),
                                 "Failed to create uninstall registry key (%s): %s", name.c_str(), systemText(code));
    const std::pair<const char*, std::string> values[] = {
        {"DisplayIcon", program}, {"DisplayName", name},   {"DisplayVersion", version},
        {"HelpLink", website},    {"Publisher", kPublisher}, {"UninstallString", program + " " + arguments}};
    for (const auto& [valueName, text] : values) {
        if (text.empty())
            continue;
        code = store->setValue(entry, valueName, Platform::kRegSz, Platform::registryString(text));
        if (code != Platform::kErrorSuccess)
            KUtils::pushError(error, kRegisterSource, static_cast<int32_t>(code),
                              "Failed to create uninstall registry value (%s): %s", valueName, systemText(code));
    }
    return error;
}

bool Wini::unregisterApplication(const char* name) {
    // With an empty name the path would end at the Uninstall key itself instead of one product's
    // entry.
    if (!name || !*name)
        return false;
    std::shared_ptr<Platform::RegistryStore> store;
    if (KUtils::currentRegistry(store) != Platform::kErrorSuccess)
        return false;
    return store->deleteKey(Platform::RegKey::rootKey(productRoot()), std::string(kUninstallKey) + "\\" + name,
                            Platform::RegistryView::Default) == Platform::kErrorSuccess;
}

bool Wini::uninstallApplication(const char* name, uint32_t flags, InstallerUI* ui, const char* arguments) {
    // Declared at function level because name may point into it until the function returns.
    std::string productName;
    if (!name) {
        if (!ask([this](char* b, int32_t s) { return getProductName(b, s); }, kNameSize, productName))
            return false;
        name = productName.c_str();
    }
    std::string command(kUninstallStringSize, '\0');
    if (!getUninstallString(name, command.data(), kUninstallStringSize, (flags & kView32Flag) != 0)) {
        logMessage("ERROR: Could not obtain uninstall string for uninstalling application: \"%s\"", name);
        return false;
    }
    // Cuts the zero padding off; otherwise the text appended below would land behind the first NUL
    // and be lost to readers of c_str().
    command.resize(std::char_traits<char>::length(command.c_str()));
    const bool runAndWait = (flags & kRunUninstallerFlag) != 0;
    if (gui() == 0 && !runAndWait)
        command += " -gui=0";
    if (runAndWait) {
        // The uninstall string is a whole command line: it is run as written, not quoted once more.
        KUtils::ErrorRecord* error = nullptr;
        runProgram(error, command.c_str(), arguments, kUninstallerRunFlags, nullptr, ui, kUninstallerPollMs, nullptr,
                   nullptr);
        // An error record left by runProgram is the sole sign of failure here; it is freed before
        // returning, so the caller gets just the bool.
        const bool succeeded = error == nullptr;
        KUtils::releaseError(error);
        return succeeded;
    }
    std::unique_ptr<Platform::NamedEvent> started;
    std::unique_ptr<Platform::NamedEvent> ended;
    // Both events are created before the process starts, so they already exist when the
    // uninstaller comes to signal them. If the start event could not be made, the waits below are
    // skipped.
    Platform::NamedEvent::create(kUninstallerStartEvent, started);
    Platform::NamedEvent::create(kUninstallerEndEvent, ended);
    Platform::ProcessStartInfo start;
    start.commandLine = command;
    Platform::Process process;
    if (Platform::startProcess(start, process) != Platform::kErrorSuccess)
        return false;
    // The end is waited for only after the start was signalled, so a process that never reports
    // its start costs the first wait but not the longer second one.
    if (started && started->wait(kUninstallerStartWait) == Platform::kErrorSuccess && ended)
        ended->wait(kUninstallerEndWait);
    // True says that the process was started; neither wait changes the result.
    return true;
}
