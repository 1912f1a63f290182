// Wini: the Windows kind of the installer, which carries out the installer's system operations on the
// machine: temporary names, embedded installers, the registry reads of the default values and triggers, the
// registry and run-files actions, program runs and the running processes, and the uninstall registration
// (the entries of the Uninstall key, kUninstallKey, under HKEY_LOCAL_MACHINE for a machine-wide installer,
// else under HKEY_CURRENT_USER). Operations it does not carry out yet keep the answers of Installer.
//
//   Wini installer(debugLevel, gui, ignoreErrors, true);       // application control: machine-wide
//   char log[Installer::kPathSize];
//   if (installer.getUninstallCommandLine("Product 2", log, sizeof log)) ...   // that product's action log
//   int32_t ours = installer.countPublisherApplications();     // entries of "Tarvo Software Ltd"
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "actions/ActionLogReader.h"
#include "actions/BackupFileSteps.h"
#include "actions/DialogStepServices.h"
#include "actions/EngineServices.h"
#include "actions/RegistryActions.h"
#include "description/Installer.h"
#include "platform/Registry.h"

class ExternalInstallationCondition;
class RunJournal;
struct DialogRecord;

namespace KUtils {
class WinThreadManager;
}
namespace AsynchronousRunProgram {
class RunProgramThread;
}

class Wini : public Installer, public EngineRunState, public EngineSystem {
public:
    static constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    static constexpr const char* kPublisher = "Tarvo Software Ltd";
    // Bit of the registry flags of the uninstall queries: the 32-bit registry view.
    static constexpr uint32_t kView32Flag = 1;
    static constexpr int32_t kUninstallStringSize = 4096;

    Wini(uint32_t debugLevel, uint32_t gui, uint32_t ignoreErrors, bool perMachine);
    // Settings 0: no debug level, no graphical interface, errors not ignored.
    explicit Wini(bool perMachine);
    ~Wini() override;

    uint32_t debugLevel() const { return debugLevel_; }
    uint32_t gui() const { return gui_; }
    uint32_t ignoreErrors() const { return ignoreErrors_; }

    // ---- Temporary names
    // A new name in the user's temporary folder: the folder, "kli", a process-wide counter in upper-case
    // hexadecimal (its low 16 bits, never 0) and ".TMP". The file is created empty and exclusively: a
    // number whose file exists is passed over. 0, or -1 (buffer empty) when the folder is unknown, the
    // name does not fit or no file can be created.
    int32_t getTemporaryFileName(char* buffer, int32_t size);
    // While an installation's journal is begun, each name is noted in it: a run taken back leaves none.
    int32_t getTempFileName(char* buffer, int32_t size) override {
        return getTemporaryFileName(buffer, size);
    }

    // ---- Embedded installations
    // A new Wini with this object's settings and the given machine-wide flag, initialised for `entry` by
    // commonInitEmbeddedInstaller: owned by this installer on success, destroyed on failure. Returns `error`.
    KUtils::ErrorRecord* initEmbeddedInstaller(KUtils::ErrorRecord*& error,
                                               const PackageInstallationEntry& entry, bool perMachine);
    KUtils::ErrorRecord* createEmbeddedInstaller(KUtils::ErrorRecord*& error,
                                                 const PackageInstallationEntry& entry,
                                                 bool machineWide) override {
        return initEmbeddedInstaller(error, entry, machineWide);
    }

    // ---- Uninstall registration: queries (WiniUninstallRegistry.cpp)
    // True when the entry of that name (null: this product's full name) opens for reading.
    bool hasUninstallEntry(const char* name, bool use32BitView);
    // The registry flags' name of hasUninstallEntry: bit 0 (kView32Flag) the 32-bit view.
    bool isApplicationRegistered(const char* name, uint32_t flags) override {
        return hasUninstallEntry(name, (flags & kView32Flag) != 0);
    }
    // The names of the entries whose Publisher is `publisher` exactly and, for a non-empty `filter`, whose
    // name contains it (case-sensitive), appended to `names` when given. The number of them; 0 for a null
    // publisher. Bit 0 of `flags` selects the 32-bit view.
    int32_t findRegisteredApplications(PStringArray* names, const char* filter, const char* publisher,
                                       uint32_t flags) override;
    // The number of entries of "Tarvo Software Ltd" (default view).
    int32_t countPublisherApplications();
    int32_t countMakerInstallations() override { return countPublisherApplications(); }
    // The REG_SZ UninstallString of the entry (null name: this product's) as UTF-8 into `buffer`; for a
    // machine-wide installer an entry missing below HKEY_LOCAL_MACHINE is looked for below
    // HKEY_CURRENT_USER. True when read.
    bool getUninstallString(const char* name, char* buffer, int32_t size, bool use32BitView);
    // The action-log path of an installed product: the text after -uninstall=" (or -uninstall=') in its
    // uninstall string, up to the closing quote of the same kind. False for a missing name or buffer, a
    // missing entry or a command without the argument.
    bool getUninstallCommandLine(const char* name, char* buffer, int32_t size) override;

    // ---- Uninstall registration: writing (WiniUninstallRegistration.cpp)
    // Bit 1 of the flags of uninstallApplication: run the uninstaller and wait for it, instead of waiting
    // for its start and end events.
    static constexpr uint32_t kRunUninstallerFlag = 2;
    static constexpr const char* kUninstallerStartEvent = "KelpUninstallerStart";
    static constexpr const char* kUninstallerEndEvent = "KelpUninstallerEnd";
    // This product's uninstall command: the description's UninstallCmd (between double quotes with
    // `quote`) and the arguments -uninstall="<install log>" -uninstallApp="<full name>". False, with a
    // logged reason, when a part is missing from the description.
    bool getUninstallCommand(std::string& command, std::string& arguments, bool quote);
    // Writes this product's entry (DisplayIcon, DisplayName, DisplayVersion, HelpLink, Publisher,
    // UninstallString; empty texts left out) below the Uninstall key. Returns `error` (source
    // "Wini::registerApplication"): empty on success; a failed value is added and the others still written.
    KUtils::ErrorRecord* registerApplication(KUtils::ErrorRecord*& error) override;
    // Deletes the entry of that name: true when it was deleted.
    bool unregisterApplication(const char* name) override;
    // Runs the registered uninstaller of that product (null: this one). With kRunUninstallerFlag it is run
    // with `arguments` and waited for (true when it succeeded); otherwise it is started (" -gui=0" added
    // without a graphical interface) and its start event awaited up to 60 s, then its end event up to
    // 300 s (true when it started). Bit 0 of `flags`: the 32-bit view.
    bool uninstallApplication(const char* name, uint32_t flags, InstallerUI* ui, const char* arguments) override;

    // ---- Registry reads (WinRegistryOperations)
    int32_t getWinRegStr(const char* place, const char* key, const char* valueName, char* buffer,
                         int32_t size, bool view32) override;
    int32_t getWinRegValue(const char* place, const char* keyPattern, const char* valueName, char* buffer,
                           int32_t size, const char* preferredKey, char wildcard, bool view32) override;
    KUtils::ErrorRecord* getWinRegStrMatch(KUtils::ErrorRecord*& error, PString*& result, const char* place,
                                           const char* keyName, const char* matchKey, const char* valueName,
                                           const char* matchValueName, const char* matchValue) override;

    // ---- Action log reader (actions/ActionLogReader.h) on this installer's parsed log
    KUtils::ErrorRecord* parseInstallationLog(KUtils::ErrorRecord*& error, const char* path) override {
        return ActionLogReader::parseInstallationLog(error, path, parsedLog_, getLogSink());
    }
    KUtils::ErrorRecord* initValuesFromLogFile(KUtils::ErrorRecord*& error) override {
        return ActionLogReader::initValuesFromLogFile(error, parsedLog_, variables_);
    }
    KUtils::ErrorRecord* initValuesFromLogWrapper(KUtils::ErrorRecord*& error) override {
        return ActionLogReader::initValuesFromLogWrapper(error, *this, parsedLog_);
    }
    int32_t parseLogVariables(const char* logPath, const char* name, char* value, int32_t valueSize) override {
        return ActionLogReader::parseLogVariables(logPath, name, value, valueSize);
    }
    const ParsedActionLog& parsedActionLog() const override { return parsedLog_; }
    // The sink through which the installation and the actions append to the action log.
    PFileConsole& actionLogSink() override { return actionLog_; }
    void clearParsedActionLog() { parsedLog_.clear(); }

    // ---- Backups of an earlier installation (actions/BackupFileSteps.h)
    bool backupInstalledFiles(InstallerUI* ui, const char* filesBackupPath, const char* dirsBackupPath,
                              const char* actionLogPath) {
        return ::backupInstalledFiles(*this, backupPairs_, ui, filesBackupPath, dirsBackupPath, actionLogPath);
    }
    bool unpackApplicationBackup(InstallerUI* ui, const UninstallBackup& item) {
        return ::unpackApplicationBackup(*this, ui, item);
    }
    // {path, temporary copy} of each backed-up file that was itself a backup file.
    const PStringPairArray& backupPairs() const { return backupPairs_; }

    // ---- Registry actions (actions/RegistryActions.h): the Registry element at `tag` of the description,
    // its changes recorded through the action-log sink (opened on the installed log for the call when it is
    // closed).
    void runRegistryActions(InstallerUI* ui, int32_t tag) {
        ::runRegistryActions(*this, actionLog_, ui, tag, logVerbosity_);
    }
    // ---- Run-files actions (actions/RunFiles.h): the actions of every element named `tag` whose condition
    // holds. -1 for a null tag; 1 when a CreateFile failed; else 0.
    int32_t runFiles(InstallerUI* ui, const char* tag) override;

    // ---- Running programs and processes (WiniProcesses.cpp; actions/RunProgramParams.h for the flags).
    // The one way the installer starts another program: through the shell (RunFlags::kShellOpen), as a
    // process with the extended parameters, with its output captured (kCaptureOutput and an output), or on
    // a worker thread (kWorkerThread) while this thread polls every `pollMs` milliseconds (at least 10),
    // keeping `ui` alive. Returns `error` (sources "Wini::runProgram", "Wini::createProcess",
    // "Wini::pipeProcess"): -1 "No file to run was supplied!", "Could not start ShellExecute: (%u) %s", ...
    KUtils::ErrorRecord* runProgram(KUtils::ErrorRecord*& error, const char* file, const char* arguments,
                                    uint32_t flags, const char* workingDirectory, InstallerUI* ui, uint32_t pollMs,
                                    PString** output, const RunProgramExParams* extended) override;
    KUtils::ErrorRecord* createProcess(KUtils::ErrorRecord*& error, const std::string& commandLine,
                                       const char* workingDirectory, uint32_t flags,
                                       const RunProgramExParams* extended);
    KUtils::ErrorRecord* pipeProcess(KUtils::ErrorRecord*& error, const std::string& commandLine, PString*& output,
                                     const char* workingDirectory);
    // Whether a process of that executable (its file name, ASCII case ignored) runs, in that directory when
    // one is given (the image path contains it, case and separators ignored). Processes whose image may not
    // be read are passed over.
    bool isAppRunning(const char* exeName, const char* directory) override;
    bool stopApplication(const char* exeName, bool askToStop, const char* directory) override;
    bool enablePrivilege(const char* name, bool enable);
    // The description's help URL opened with the shell; "WARNING: No help url is specified in the
    // installation!" when there is none.
    bool openHelpURL() override;
    // Whether a present USB device has the hardware id "VID_vvvv&PID_pppp".
    bool isUsbDeviceAttached(uint16_t vendorId, uint16_t productId) override;
    // How long stopApplication gives a program started with "-stop" before its process is terminated
    // (10 s unless set).
    void setStopRequestWait(uint32_t milliseconds) { stopRequestWait_ = milliseconds; }

    // Shortcuts and firewall rules (WiniShortcuts.cpp, WiniFirewall.cpp; actions/ShortcutActions.h,
    // actions/FirewallActions.h). A shortcut failure line names the shortcut and the reason.
    // Kinds 1 symbolic link, 2 program shortcut, 3 Internet shortcut, 4 this product's uninstall shortcut;
    // true when it was made, and `record` then holds "CREATE", TAB, path.
    bool createShortcut(int32_t kind, const char* path, const char* target, const char* description,
                        const char* arguments, const char* startPath, const char* iconPath, char* record,
                        int32_t recordSize, bool elevate, InstallerUI* ui) override;
    // Deletes the file of a "CREATE" record: true when deleted; any other record is taken as done.
    bool removeShortcut(const char* fieldText, InstallerUI* ui) override;
    // A shell link at `path` (flag bit 0: run as administrator). 0 or the Windows error code.
    uint32_t createShellLink(const char* path, const char* target, const char* description, const char* arguments,
                             const char* startPath, const char* iconPath, uint32_t flags);
    uint32_t createUninstallShortcut(const char* path, const char* description, uint32_t flags);
    int32_t createShortcuts(PConsole& actionLog, InstallerUI* ui) override;
    // Firewall results: 0 done, 1 the firewall is not reachable, 2 failed.
    int32_t addFirewallApplication(const char* path, const char* ruleName) override;
    int32_t removeFirewallApplicationRule(const char* path);
    bool removeFirewallApplication(const char* path) override { return removeFirewallApplicationRule(path) == 0; }
    int32_t addFirewallPort(const FirewallPortRule& rule) override;
    int32_t removeFirewallPortRule(const FirewallPortRule& rule);
    bool removeFirewallPort(const FirewallPortRule& rule) override { return removeFirewallPortRule(rule) == 0; }
    // From a PORT record's fields: port, TAB, protocols ("TCP;UDP"), TAB, rule name.
    int32_t removeFirewallPort(const char* record);
    // Undoes a FIREWALL record's field text ("APP", path; or "PORT", port, protocols, name): true when the
    // rule was removed.
    bool undoFirewallEntry(const char* fieldText, InstallerUI* ui) override;
    enum class RecordedRuleKind { kUnknown, kApplication, kPort };
    // The removal of a FIREWALL record's rule: its kind, its argument (the text after the kind) and the
    // firewall result; an unknown kind gives 2.
    int32_t removeRecordedFirewallRule(const char* fieldText, RecordedRuleKind& kind, std::string& argument);
    int32_t addFirewallRules(PConsole& actionLog, InstallerUI* ui) override;

    // Environment and INI entries (WiniEnvironment.cpp, WiniIni.cpp; actions/EnvironmentActions.h,
    // actions/IniActions.h). Variables live in the machine's Environment key for a machine-wide installer,
    // else in the user's. Modes 1 set, 2 append, 3 insert, 4 remove; options bit 0 the value is a
    // directory (not added twice), bit 1 the variable is expandable. `recordOut` receives the ENV record
    // text (what it held is released); a change whose record the action log could not carry is refused.
    bool setEnvironmentVariable(const char* name, const char* value, int32_t mode, PString** recordOut,
                                InstallerUI* ui, uint32_t options) override;
    // Undoes an ENV record's field text; an ADD undo cuts only the added item and leaves the rest.
    bool undoEnvironmentVariable(const char* fieldText, InstallerUI* ui) override;
    void broadcastEnvironmentChange() override;
    // The logged INI write (kind 1 only): `record` (recordSize bytes) receives the INI record text;
    // with skipIfListed an entry is not written when a key of the section names the same directory.
    bool setIniValue(const char* file, const char* section, const char* key, const char* value, int32_t kind,
                     char* record, int32_t recordSize, InstallerUI* ui, bool skipIfListed, const char* beforeKey);
    // The unlogged write: mode 1 writes, 2 writes before `beforeKey`, 3 deletes the key; others false.
    bool writeIniEntry(const char* file, const char* section, const char* key, const char* value, int32_t mode,
                       const char* beforeKey);
    // Undoes an INI record's field text; a created entry whose value the user changed since is left. A file
    // that taking a created entry out leaves with section headers only (the file the entries made) is
    // deleted; a missing file is not made again.
    bool undoIniValue(const char* fieldText, InstallerUI* ui);
    // The installer's names of the same operations.
    bool setIniValue(const char* file, const char* section, const char* key, const char* value,
                     int32_t kind) override {
        return writeIniEntry(file, section, key, value, kind, nullptr);
    }
    PString* writeIniEntry(const char* file, const char* section, const char* key, const char* value,
                           int32_t kind) override;
    bool undoIniEntry(const char* fieldText, InstallerUI* ui) override { return undoIniValue(fieldText, ui); }
    // The description's Environment and IniFiles actions: 0, or 1 when one failed. Names of variables whose
    // Log asks for cleanup go to the cleanup entries.
    int32_t applyEnvironment(PConsole& actionLog, InstallerUI* ui) override;
    int32_t applyIniFiles(PConsole& actionLog, InstallerUI* ui) override;

    // Text-file modifications (actions/FileModificationActions.cpp). The ADDAFTER change of one target by
    // one modification source: true unless the files could not be read or written (a search block that
    // is not found only reports "Missing modification source "); `recordOut` then receives the MODIFYFILE
    // record text "ADDAFTER", TAB, target, TAB, source.
    bool modifyFile(const char* target, const char* source, PString** recordOut, InstallerUI* ui) override;
    // Undoes a MODIFYFILE record's field text: the added lines come out where they still follow their
    // search lines unchanged. False only when the files could not be read or written.
    bool undoFileModification(const char* fieldText, InstallerUI* ui) override;
    // The description's ModifyFiles actions: 0, or 1 when one failed.
    int32_t applyFileModifications(PConsole& actionLog, InstallerUI* ui) override;

    // The per-machine cleanup log (actions/CleanupLogUpdate.cpp, actions/CleanupProcedure.cpp).
    // After an installation: the cleanup log's own folder and the Add items of the description's Cleanup
    // elements go into the cleanup entries, which are merged with the log on disk, lose the Remove items and
    // are written back (skipped when the global setting UpdateCleanupLog is a condition that does not
    // hold). Always 0; failures are logged.
    int32_t updateCleanupLog() override;
    // Lists in the running text, by group, the items of the log still on the machine.
    void showCleanupDetails(InstallerUI* ui);
    // Carries out the log: files (only inside a folder the log names), folders inner first, environment
    // variables; every item is reported, failures also in the error list. The log keeps what failed and its
    // lines that are no item, and is deleted when nothing is left. Always 0; nothing at all without a log.
    int32_t runCleanup(InstallerUI* ui);

    // Services of the special dialogs (actions/DialogStepServices.h, actions/RunningApplications.cpp).
    // The earlier installations uninstalled: its result; an InstallerError (or any GenericError) it throws
    // is logged, shown, added to the error list and gives 1. A non-zero result sets UninstallError to "1".
    int32_t uninstallPrevious(InstallerUI* ui);
    // Appends a device for each TestUsb child of the dialog whose condition holds and whose VID and PID
    // (hexadecimal) are both non-zero; "AttachUSB" dialogs want them attached, others detached.
    void testUsb(std::vector<UsbTestItem>& items, const DialogRecord& dialog);
    // The heading and every text of the list in the running text, the buffer shown every 32 entries.
    void showInstallationErrors(const ErrorTextList* list, InstallerUI* ui, const char* heading) override;
    // The dialog's TerminateApp, TerminateSequence and TestApp children whose conditions hold, in order;
    // `applications` is emptied first and receives the TestApp entries.
    void terminateApps(std::vector<RunningApplication>& applications, const DialogRecord& dialog, InstallerUI* ui);

    // ---- The engine (actions/InstallationRoutine.h, actions/Uninstallation.h, actions/Revert.cpp,
    // actions/EarlierUninstallation.h, actions/PostInstall.cpp, actions/UninstallerSetup.cpp)
    int32_t install(InstallerUI* ui) override;
    // Undoes the parsed action log: 0 when every undo succeeded, -1 otherwise. After an uninstall backup
    // (`afterBackup`) the progress runs from 50 to 100.
    int32_t uninstall(InstallerUI* ui, bool afterBackup) override;
    // Uninstalls the failed installation's log, then restores the earlier installations it removed: 0 on
    // success.
    int32_t revertInstallation(InstallerUI* ui) override;
    // Restores the uninstall backups of the earlier installations: 0, or 1 when one could not be unpacked.
    int32_t revertUninstallation(InstallerUI* ui) override;
    // Deletes a file; an ".exe" that a running program holds is stopped first (waiting up to `timeout`
    // ms). True when the file was deleted.
    bool deleteFileStoppingApp(InstallerUI* ui, const char* path, int32_t timeout) override;
    // The legacy applications and earlier installations of the product: 0, or the OR of the failures.
    // Throws InstallerError "ERROR: Could not obtain Application name".
    int32_t uninstallEarlierInstallations(InstallerUI* ui) override;
    int32_t uninstallPreviousInstallations(InstallerUI* ui) { return uninstallEarlierInstallations(ui); }
    // Runs the uninstallers of the other makers' applications that the ExternalLegacyApplication elements
    // of the dialog find, listing them in `condition`, which becomes the dialog's condition.
    void uninstallExternalLegacy(const std::shared_ptr<ExternalInstallationCondition>& condition,
                                 DialogRecord& dialog, InstallerUI* ui);
    // A temporary installer of this kind uninstalls one application from (a copy of) its action log.
    int32_t uninstallWithInstaller(InstallerUI* ui, const char* name, const char* logPath, bool isProduct) override;
    int32_t uninstallRegisteredApplication(InstallerUI* ui, const char* name, const char* logPath, bool isProduct) {
        return uninstallWithInstaller(ui, name, logPath, isProduct);
    }
    // The post-installation step, once per installer: PostInstall programs, the logged variables rewritten,
    // config.xml beside the installer on a console run. Always 0.
    int32_t createConfigFile(InstallerUI* ui) override;
    // The PreUninstall programs, at most once per installer. Always 0.
    int32_t runPreUninstall(InstallerUI* ui) override;
    // The folder of the installer file (else of the running program), with its trailing separator.
    std::string getInstallerDir() const;
    // Undoes a FIREWALL record's field text with its line in the running text: false only when the removal
    // failed (a firewall that is off is reported and passed).
    bool removeFirewallRecord(const char* fieldText, InstallerUI* ui) override;
    // Prepares this installer, whose action log is parsed, from the description the log names and the
    // variables it recorded. Throws InstallerError.
    void initUninstallFromLog(PConsole* sink);
    void initUninstallValues(InstallerUI*, PConsole* sink) { initUninstallFromLog(sink); }
    bool errorsReported() const { return errorsReported_ != 0; }
    void setErrorsReported() override { errorsReported_ = 1; }
    bool earlierInstallationsUninstalled() const override { return earlierInstallationsUninstalled_ != 0; }

    // ---- Interrupted runs (actions/InterruptedRun.h)
    // The journal of this run, which the engine's steps announce themselves in (null: none is kept). Not
    // owned; set by application control for the whole run once it holds the product's lock.
    void setRunJournal(RunJournal* journal) { runJournal_ = journal; }
    RunJournal* runJournal() const override { return runJournal_; }
    // Undoes an installation from its action log as far as it got: no programs are run, every saved file
    // is written back whatever it holds now, replaced files are never deleted, stale partial files of
    // restored ones are removed. The installer's action log is parsed; `backupPath` is the backup it
    // wrote (the partial one until it was put in place). 0, or -1 when an undo failed.
    int32_t revertInterruptedInstallation(InstallerUI* ui, const std::string& backupPath);

protected:
    // The place text of the root of this product's keys: HKEY_LOCAL_MACHINE when machine-wide.
    const char* productRootPlace() const;
    Platform::RegistryRoot productRoot() const;

private:
    // The uninstall backup of an earlier installation of the product before `uninstaller` removes it,
    // listed for the revert; a failure is logged and the uninstallation goes on without it.
    void backUpBeforeUninstalling(Wini& uninstaller, InstallerUI* ui, const std::string& actionLog);

    uint32_t debugLevel_ = 0;
    uint32_t gui_ = 0;
    uint32_t ignoreErrors_ = 0;
    KUtils::ErrorRecord* runOnWorkerThread(KUtils::ErrorRecord*& error, const char* file, const char* arguments,
                                           uint32_t flags, const char* workingDirectory, InstallerUI* ui,
                                           uint32_t pollMs, const RunProgramExParams* extended);

    uint8_t errorsReported_ = 0;
    uint8_t configFileCreated_ = 0;
    RunJournal* runJournal_ = nullptr;
    // Made by the first asynchronous program run; its workers are stopped before it is destroyed.
    std::unique_ptr<KUtils::WinThreadManager> runThreadManager_;
    // Runs that are done; kept until the workers are joined, since a worker may still be returning from one.
    std::vector<std::unique_ptr<AsynchronousRunProgram::RunProgramThread>> finishedRuns_;
    std::mutex runLock_;
    uint32_t stopRequestWait_ = 10000;
};
