// Installer: the installation engine's central object. It owns the parsed installation description, the
// variable store, the package reader, the model read from the description (file sets and files here;
// dialogs, fields, buttons, triggers, static elements, colours and UI configuration in the dialog
// model's part), the bookkeeping of earlier installations, the action-log stream and the error list of
// the running installation. The user interfaces ask it through InstallExchangeInfo; the variable store
// asks it for the predefined variables. Its system operations (registry, processes, shortcuts,
// environment, firewall) are virtual and carried out by its Windows kind.
//
//   Wini installer(true);                                   // the Windows kind
//   KUtils::ErrorRecord* error = nullptr;
//   if (installer.init(error, "C:\\Setup\\setup.exe", offset, 0, Installer::kPackageFile)) ...
//   if (installer.loadPackageData(error) || installer.initEmbeddedInstallations(error)) ...
//   installer.readProductDesc();  installer.readFileSets();
//
// One Installer exists per run; embedded installations are further Installers owned by the main one.
// It has no lock of its own: the model does not change once initialisation has ended; the state is
// atomic and the variable store locks itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ErrorChain.h"
#include "core/GrowableArray.h"
#include "core/PFileConsole.h"
#include "core/PString.h"
#include "core/Pxml.h"
#include "package/FileManager.h"
#include "description/AppXmlDataCache.h"
#include "description/CleanupLog.h"
#include "description/ColourTheme.h"
#include "description/DescriptionContext.h"
#include "description/DialogReader.h"
#include "description/DiskSpaceEvaluator.h"
#include "description/FileSets.h"
#include "description/InstallExchangeInfo.h"
#include "description/InstallerRecords.h"
#include "description/MaterialLibraryServices.h"
#include "description/PredefinedVariables.h"
#include "description/PredefinedVariablesCallback.h"
#include "description/TriggerRecord.h"
#include "description/UiConfiguration.h"
#include "description/VariableManager.h"

class CmdParamList;
class FileManager;
class InstallerUI;
class PConsole;
struct FirewallPortRule;
struct PackageFileEntry;
struct PackageInstallationEntry;
struct RunProgramExParams;

class Installer : public InstallExchangeInfo, public PredefinedVariablesCallback, private PredefinedVariableSource {
public:
    // Kinds of file manager given to init.
    static constexpr uint32_t kPackageFile = 0;  // the package appended to the installer file
    static constexpr uint32_t kFileTree = 1;     // a folder of loose files; refused on this platform
    static constexpr uint32_t kActionLog = 2;    // the file is an action log: the run uninstalls

    // Initialisation flag bits.
    static constexpr uint8_t kInstalledCopy = 1;       // the description is an installed copy
    static constexpr uint8_t kBackupOnUninstall = 2;   // back up files when uninstalling earlier ones
    static constexpr uint8_t kLoadDataWithHeader = 4;  // the package reader loads the data blob at once

    static constexpr int32_t kControlVariableCount = 14;
    static constexpr int32_t kPathSize = 1560;

    explicit Installer(bool machineWide = false);
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;
    ~Installer() override;

    // ---- Product description (InstallerProduct.cpp)
    int32_t getProductName(char* buffer, int32_t size) override;
    int32_t getProductTitle(char* buffer, int32_t size) override;
    int32_t getMajorVersion(char* buffer, int32_t size) override;
    int32_t getFullVersion(char* buffer, int32_t size) override;
    int32_t getWebsite(char* buffer, int32_t size) override;
    int32_t getSupportEmail(char* buffer, int32_t size) override;
    int32_t getInstallLogFile(char* buffer, int32_t size) override;
    int32_t getInstallBackupFile(char* buffer, int32_t size) override;
    int32_t getUninstallCmd(char* buffer, int32_t size) override;
    int32_t getUninstallXmlFile(char* buffer, int32_t size) override;
    int32_t getInstallHelpURL(char* buffer, int32_t size) override;
    PString* getAbortMessage(int32_t kind, int32_t& skip) override;
    using InstallExchangeInfo::getAbortMessage;
    // 0, or -1 when the description has no ProductDesc element anywhere.
    int32_t readProductDesc();

    // ---- File sets (InstallerFileSets.cpp)
    // Reads every FileSet and its FN elements into the file-set and file lists and registers them with
    // the disk-space evaluator. Always 0; problems are logged.
    int32_t readFileSets();
    int32_t getFileDestination(const char* alias, char* buffer, int32_t size) override;
    static uint8_t parseFileLogMode(const char* text) { return ::parseFileLogMode(text); }
    // Normalises the values of the directory fields' variables before an installation.
    void setPreinstallFieldVariables();
    const FileSetList& fileSets() const { return fileSets_; }
    const FileList& files() const { return files_; }

    // ---- Package (InstallerPackage.cpp, InstallerEmbedded.cpp)
    // Chooses and initialises the file manager of a run and parses the description. Returns `error`.
    KUtils::ErrorRecord* init(KUtils::ErrorRecord*& error, const char* fileName, int32_t packageOffset,
                              uint8_t flags, uint32_t kind);
    // Makes sure the description is parsed (from the package, or from the installed copy named by a
    // parsed action log).
    KUtils::ErrorRecord* unpackAndParseXML(KUtils::ErrorRecord*& error);
    // Loads the data table and the installations table of the package.
    KUtils::ErrorRecord* loadPackageData(KUtils::ErrorRecord*& error);
    KUtils::ErrorRecord* initFileManager(KUtils::ErrorRecord*& error) { return loadPackageData(error); }
    // Opens a package for its entries alone, the description staying the one already read: the pictures
    // of an uninstallation run whose program carries a package of its own.
    KUtils::ErrorRecord* openEntryPackage(KUtils::ErrorRecord*& error, const char* fileName, int32_t packageOffset);
    // Creates and initialises an installer for each InstallationBinary element; stops at the first failure.
    KUtils::ErrorRecord* initEmbeddedInstallations(KUtils::ErrorRecord*& error);
    // Initialises `child` for the embedded installation `entry` of this installer's package; on success
    // this installer owns it (and `child` is empty), on failure it stays with the caller.
    KUtils::ErrorRecord* commonInitEmbeddedInstaller(KUtils::ErrorRecord*& error, std::unique_ptr<Installer>& child,
                                                     const PackageInstallationEntry& entry);
    // Installs, registers and finishes the embedded installation of that alias.
    KUtils::ErrorRecord* installEmbedded(KUtils::ErrorRecord*& error, const char* alias, InstallerUI* ui);
    // Writes a package entry into a folder (its variables expanded, its extension removed, on request);
    // resultPath receives the file's path. Throws InstallerError.
    void createFileFromAlias(PString*& resultPath, const char* alias, const char* destinationDirectory,
                             uint8_t expandVariables, uint8_t stripExtension);
    KUtils::ErrorRecord* GetAliasData(KUtils::ErrorRecord*& error, const char* alias, AliasData& data) override;
    // A package entry's bytes (size bytes and a NUL), its size and, when digest is not null, its MD5.
    KUtils::ErrorRecord* extractFileData(KUtils::ErrorRecord*& error, const char* alias, int64_t& size,
                                         InstallerFileUtils::FileData& data, uint8_t* digest);
    // The package entry of an alias that extractFileData would extract, found without extracting it (the
    // same failures).
    KUtils::ErrorRecord* findFileData(KUtils::ErrorRecord*& error, const char* alias, PackageFileEntry& entry);
    // A package entry's bytes written into `out` a piece at a time (FileManager::extractFileTo); `progress`
    // may be empty. Safe from several threads at once.
    KUtils::ErrorRecord* extractFileDataTo(KUtils::ErrorRecord*& error, const char* alias, PStream& out,
                                           const FileManager::ExtractionProgress& progress, int64_t& size);
    // The package's reading lane of an entry (FileManager::readingLane): -1 when it is read on its own.
    int32_t readingLane(const char* alias) { return fileManager_ ? fileManager_->readingLane(alias) : -1; }
    // A package entry's bytes into `target` and a copy of its entry; "installation/alias" reaches an
    // embedded installation.
    KUtils::ErrorRecord* extractAliasFile(KUtils::ErrorRecord*& error, const char* alias, int64_t& size,
                                          InstallerFileUtils::FileData& target, PackageFileEntry& entry);
    // Index of the first embedded installation of that name, or -1.
    int32_t findEmbeddedInstallation(const char* name) const;
    int32_t embeddedInstallationCount() const { return embedded_.count; }
    Installer* embeddedInstallation(int32_t index) const;
    const PString* installationName() const { return installationName_; }
    // End of the run's use of the package: the reader closed, the file lists emptied, the temporary
    // backups of uninstalled earlier installations deleted. 0.
    int32_t shutdown();
    FileManager* fileManager() const { return fileManager_.get(); }
    const char* installerFile() const { return installerFilePath_; }
    int64_t packageOffset() const { return packageOffset_; }
    const PXML& description() const { return description_; }
    PXML& description() { return description_; }

    // ---- Paths and state (Installer.cpp)
    int32_t getPreviousInstallationState() override { return previousInstallationState_; }
    bool isInstalledCopy() override { return (initFlags_ & kInstalledCopy) != 0; }
    int32_t setConfigFileDir(const char* path) override;
    int32_t getConfigFileDir(char* buffer, int32_t size) override;
    DiskSpaceEvaluator* getDiskSpaceEvaluator() override { return &diskSpace_; }
    int32_t setState(int32_t value) override;
    int32_t getState() override { return state_.load(); }
    VariableManager* getVariableManager() override { return &variables_; }
    const char* getControlVariableName(int32_t index) const { return controlVariableNames_[index]; }
    ErrorTextList* getErrorList() const { return errorList_; }
    // The items this installation leaves for the per-machine cleanup log: files and environment variables
    // whose Log asks for it, merged with the log on disk after the installation.
    CleanupLog& cleanupEntries() { return cleanupEntries_; }
    // Frees the current list when it is this installer's own; the given one is borrowed.
    void setErrorList(ErrorTextList* list);
    bool isMachineWide() const { return machineWide_ != 0; }
    bool isPerMachine() const { return isMachineWide(); }
    bool isUninstallMode() const { return parsedLog_.parsed != 0; }
    bool isUninstallInit() const { return fileManagerKind_ == kActionLog; }
    void setGuiMode(uint32_t flag) { guiMode_ = flag; }
    void setGraphicalUI(uint32_t flag) { setGuiMode(flag); }
    void setArgumentList(CmdParamList* arguments) { arguments_ = arguments; }
    const CmdParamList* getArgumentList() const { return arguments_; }
    void setLogSink(PConsole* sink, int32_t verbosity) {
        logSink_ = sink;
        logVerbosity_ = verbosity;
    }
    PConsole* getLogSink() const { return logSink_; }
    int32_t logVerbosity() const { return logVerbosity_; }
    // A non-empty path becomes the unpack directory, otherwise the current directory; unpack-only mode.
    void setUnpackDirectory(const char* path);
    bool isUnpackOnly() const { return unpackOnly_ != 0; }
    const PString* unpackDirectory() const { return unpackDirectory_; }
    // "Normal" 1, "Light" 2, "Bold" 3 (exact); anything else 0.
    static int32_t parseFontWeight(const char* text);

    // ---- Default values and control variables (DefaultValues*.cpp, ConfigFile.cpp)
    // Reads InstallerControlVariables; true on failure.
    bool readControlVariables();
    // Fills the excluded variables: control variables, password fields' variables, InstallerExcludeVariables.
    void readExcludedVariables();
    // Reads the DefValues element of a document (the description or a configuration file) into the
    // variables: 0, or -1 when the document has none.
    int32_t readDefValues(const PXML& document);
    // Applies the VARIABLE_ arguments of the command line.
    void applyVariableOverrides();
    // The description's default values, the configuration file, the command-line overrides: 0 or -1.
    int32_t initDefaultValues();
    // Writes the variables that may go into a configuration file as its DefValues: 0; -1 for a null
    // path; otherwise the status of writing the document, and `reason` (when given) says why it failed.
    int32_t writeConfigFile(const char* path, std::string* reason = nullptr);
    // The triggers that DefValues elements declared, in document order.
    const GrowableArray<TriggerRecord>& defaultValueTriggers() const { return defaultValueTriggers_; }
    // The value of the element at `dataPath` in the installation description of the application
    // registered for uninstallation as `appName` (AppXmlData.cpp). Returns `error`: empty on success,
    // where an empty valueOut also means that the application is not registered.
    KUtils::ErrorRecord* getAppXMLData(KUtils::ErrorRecord*& error, const char* appName, const char* dataPath,
                                       PString*& valueOut);
    // The cache of other applications' descriptions; a temporary uninstaller shares its owner's.
    AppXMLDataHandle& appXMLData() { return appXmlData_; }
    // True unless an excluded-variable entry of that name shares a bit with `kind` (1 action log,
    // 2 configuration file); false for a null name.
    bool isVariableIncluded(const char* name, uint32_t kind) const;
    bool isVariableExcluded(const char* name, uint32_t kind) const { return isVariableIncluded(name, kind); }
    // Keeps a variable out of the action log (kinds bit 1), the configuration file (bit 2) or both.
    void addExcludedVariable(const char* name, uint32_t kinds);

    // ---- Initialisation sequence (InstallerInitialisation.cpp)
    // Turns an installer whose package is open into a ready model: 0; -1 when a step failed; the code
    // of the first record when the description could not be extracted or parsed.
    int32_t initInstallation();

    // ---- Predefined variables
    int32_t getPredefinedValue(const char* name, char* out, int32_t outSize) override {
        return getPredefinedVariable(*this, name, out, outSize);
    }

    // ---- Steps of the installation actions; the actions layer provides them. The defaults here fail.
    // Parses an action log into the parsed-log member and sets the uninstall mode.
    virtual KUtils::ErrorRecord* parseInstallationLog(KUtils::ErrorRecord*& error, const char* path);
    // 0 when the installation had no error, -1 otherwise.
    virtual int32_t install(InstallerUI* ui);
    // The post-installation step; 0 for success.
    virtual int32_t createConfigFile(InstallerUI* ui);
    // Uninstalls the legacy applications and the earlier installation of the product that the search of
    // earlier installations found: 0 when nothing was to be done or all succeeded. May throw InstallerError.
    virtual int32_t uninstallEarlierInstallations(InstallerUI* ui);
    // The uninstallation from the parsed action log (0, or -1 when an undo failed); the revert of a failed
    // installation and of the uninstallation of earlier ones (0 on success); the PreUninstall step.
    virtual int32_t uninstall(InstallerUI* ui, bool afterBackup);
    virtual int32_t revertInstallation(InstallerUI* ui);
    virtual int32_t revertUninstallation(InstallerUI* ui);
    virtual int32_t runPreUninstall(InstallerUI* ui);
    // The variables recorded in the parsed action log set into the store. Returns `error`.
    virtual KUtils::ErrorRecord* initValuesFromLogFile(KUtils::ErrorRecord*& error);
    // The variables of the product's earlier installation (found through its uninstall registration) set
    // from its action log. Returns `error`.
    virtual KUtils::ErrorRecord* initValuesFromLogWrapper(KUtils::ErrorRecord*& error);
    // The value of one variable read straight from an action log: 1 found, 0 not (the default).
    virtual int32_t parseLogVariables(const char* logPath, const char* name, char* value, int32_t valueSize);
    // Application control's proposal for the material-library download folder, into `directory`;
    // the default proposes none. Returns `error`.
    virtual KUtils::ErrorRecord* getDefaultMaterialLibraryDir(KUtils::ErrorRecord*& error, PString*& directory);
    // Application control's side of the material library (description/MaterialLibraryServices.h).
    void setMaterialLibraryServices(std::unique_ptr<MaterialLibraryServices> services);
    // The step of a "MtllibDownload" dialog: the downloader installed as the file of alias
    // "MtlLibDownloaderSO" fetches the library into the directory that MtllibDldDir names, through the
    // proxy of OS_HTTP_PROXY; MtllibDldStatus becomes "0" done, "1" failed, "2" aborted, and a finished
    // download's directory is stored. 0 on success; the location query's answer; -1 otherwise.
    int32_t downloadMtlLib(InstallerUI* ui);
    // Asks a running download to stop and waits until it has (only asks on the download's own thread).
    void abortMtlDownload();
    void abortDownload() { abortMtlDownload(); }
    // Equal counts, both arrays present, every pair of texts present and equal byte for byte.
    static bool textListsEqual(int32_t countA, const char* const* textsA, int32_t countB, const char* const* textsB);

    // ---- System operations, carried out by the Windows kind. The defaults here do nothing and report
    // that nothing was done.
    // A new installer of the same kind for an embedded installation, initialised through
    // commonInitEmbeddedInstaller of this installer (which then owns it).
    virtual KUtils::ErrorRecord* createEmbeddedInstaller(KUtils::ErrorRecord*& error,
                                                         const PackageInstallationEntry& entry, bool machineWide) = 0;
    virtual int32_t uninstallWithInstaller(InstallerUI* ui, const char* name, const char* logPath, bool isProduct);
    // Opens the description's help page with the shell; false when it names none or the shell failed.
    virtual bool openHelpURL();
    virtual bool isApplicationRegistered(const char* name, uint32_t flags);
    virtual int32_t findRegisteredApplications(PStringArray* out, const char* needle, const char* publisher,
                                               uint32_t flags);
    virtual bool uninstallApplication(const char* name, uint32_t flags, InstallerUI* ui, const char* arguments);
    // The base answers success without doing anything.
    virtual KUtils::ErrorRecord* registerApplication(KUtils::ErrorRecord*& error);
    virtual int32_t countMakerInstallations();
    virtual bool unregisterApplication(const char* name);
    virtual bool isAppRunning(const char* name, const char* directory);
    virtual bool isUsbDeviceAttached(uint16_t vendorId, uint16_t productId);
    // Stops the first running process of that executable (in that directory, when one is given); with
    // askToStop the program is first started with "-stop". True when a process was terminated.
    virtual bool stopApplication(const char* exeName, bool askToStop, const char* directory);
    virtual bool setEnvironmentVariable(const char* name, const char* value, int32_t mode, PString** recordOut,
                                        InstallerUI* ui, uint32_t options);
    virtual bool undoEnvironmentVariable(const char* fieldText, InstallerUI* ui);
    virtual void broadcastEnvironmentChange();
    virtual bool setIniValue(const char* file, const char* section, const char* key, const char* value,
                             int32_t kind);
    // The INI record text for the action log, or null.
    virtual PString* writeIniEntry(const char* file, const char* section, const char* key, const char* value,
                                   int32_t kind);
    virtual bool undoIniEntry(const char* fieldText, InstallerUI* ui);
    virtual bool modifyFile(const char* target, const char* source, PString** recordOut, InstallerUI* ui);
    virtual bool undoFileModification(const char* fieldText, InstallerUI* ui);
    virtual bool createShortcut(int32_t kind, const char* path, const char* target, const char* description,
                                const char* arguments, const char* startPath, const char* iconPath, char* record,
                                int32_t recordSize, bool elevate, InstallerUI* ui);
    virtual bool removeShortcut(const char* fieldText, InstallerUI* ui);
    // Runs a program, or opens a document or URL, by the run flags (actions/RunProgramParams.h); `output`
    // receives the captured standard output under RunFlags::kCaptureOutput; a worker-thread run is polled
    // every `pollMs` milliseconds. Returns `error`, empty on success.
    virtual KUtils::ErrorRecord* runProgram(KUtils::ErrorRecord*& error, const char* file, const char* arguments,
                                            uint32_t flags, const char* workingDirectory, InstallerUI* ui,
                                            uint32_t pollMs, PString** output, const RunProgramExParams* extended);
    // Copies in blocks of 1,024 bytes; true only when both files opened and nothing failed.
    virtual bool copyFile(const char* from, const char* to);
    virtual bool setConfigFilePath(const char* path);
    virtual bool getConfigFilePath(char* out, int32_t size);
    virtual bool getUninstallCommandLine(const char* name, char* buffer, int32_t size);
    // 0 added, 1 the firewall service is off, 2 failed.
    virtual int32_t addFirewallApplication(const char* path, const char* ruleName);
    virtual bool removeFirewallApplication(const char* path);
    virtual int32_t addFirewallPort(const FirewallPortRule& rule);
    virtual bool removeFirewallPort(const FirewallPortRule& rule);
    virtual bool undoFirewallEntry(const char* fieldText, InstallerUI* ui);

    // ---- Registry reads of the default values and triggers, carried out by the Windows kind from the
    // machine's registry (RegistryReads.cpp holds the defaults, which find nothing). Places are
    // "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT" and "HKEY_USERS"; key paths take
    // either separator.
    // One value as text into `buffer` (REG_SZ, REG_EXPAND_SZ expanded, REG_BINARY as hex, REG_DWORD as
    // upper-case hex): 0; -1 for an invalid place or a type without a text form; otherwise the system's
    // code (2 key or value missing, 234 value larger than the buffer).
    virtual int32_t getWinRegStr(const char* place, const char* key, const char* valueName, char* buffer,
                                 int32_t size, bool view32);
    // The same where components of `keyPattern` may hold `wildcard` (callers pass '*'); a non-empty
    // `preferredKey` is tried first as an exact key.
    virtual int32_t getWinRegValue(const char* place, const char* keyPattern, const char* valueName, char* buffer,
                                   int32_t size, const char* preferredKey, char wildcard, bool view32);
    // Into `result`, the value `valueName` of the first subkey of `keyName` whose whole name matches the
    // regular expression `matchKey` and, when both are given, whose value `matchValueName` matches
    // `matchValue`. Returns `error`: empty on success; code 2 "Matching key does not exist".
    virtual KUtils::ErrorRecord* getWinRegStrMatch(KUtils::ErrorRecord*& error, PString*& result, const char* place,
                                                   const char* keyName, const char* matchKey, const char* valueName,
                                                   const char* matchValueName, const char* matchValue);

    // ---- Earlier installations (EarlierInstallations.cpp, UninstallOverrides.cpp), found through the
    // registry operations above.
    // Legacy applications and a registration of the product under its name: -1 when earlier installations
    // were uninstalled in this run already or the product name cannot be read; 0 in uninstall mode; else 1
    // when the product is registered. Sets LegacyInstallation and PreviousInstallation to "1".
    int32_t detectLegacyApplications(bool uninstallMode);
    // The product's own action log (when it is not registered), legacy log files and manual uninstallation
    // entries, listed in earlierInstallations(): 1 when the product was found by its log file only, else 0.
    int32_t detectPreviousInstallation(bool uninstallMode);
    // Other makers' applications this product replaces, found in the Uninstall key: their number.
    int32_t detectExternalLegacyApplications();
    // The text of Installation/GlobalSettings/<name> as a new PString; null for a null or empty name or an
    // element that is missing or has no text.
    PString* readGlobalSettings(const char* name) const;
    // Copies the variables that Installation/UninstallOverrides name from this installer into `target`.
    void applyUninstallOverrides(Installer& target, const char* applicationName) const;
    int32_t legacyInstallationCount() const { return legacyInstallationCount_; }
    int32_t earlierInstallationCount() const { return earlierInstallationCount_; }
    int32_t externalLegacyInstallationCount() const { return externalLegacyInstallationCount_; }
    const GrowableArray<EarlierInstallation>& earlierInstallations() const { return earlierInstallations_; }

    // ---- Dialog model: dialogs, fields, static elements, buttons, triggers, tasks, colours and the UI
    // configuration are read by the dialog readers, which add their members and the overrides of the
    // InstallExchangeInfo dialog and colour queries here.
    // Reading and running (InstallerDialogs.cpp). initInstallation calls initDialogModel after the file
    // sets and initColourTheme after the excluded variables.
    // The theme (graphical interface only), the UI configuration and the dialogs of the run's mode, with
    // the sequence's messages: 0, or -1 when the dialogs cannot be read.
    int32_t initDialogModel();
    // Graphical interface only: the theme's defaults into every dialog and the exit confirmation, or, without
    // a theme, the theme flag set when a dialog has colours of its own.
    void initColourTheme();
    // Every ColourTheme element whose condition holds: 0.
    int32_t readColourTheme();
    // A colour attribute's text: "Group:NAME" from the theme's custom groups, else parsed; null: not set.
    uint32_t resolveColour(const char* text) const { return colourTheme_.resolveColour(text); }
    // The UIConfiguration element: 0.
    int32_t readUIConfiguration();
    // UninstallDialogs when `uninstall` is non-zero, else Dialogs, and the exit confirmation: 0 or -1.
    int32_t readDialogs(int32_t uninstall);
    // Fills the unset colours of one dialog record (its sub-dialogs and elements too) from the theme.
    void applyThemeDefaults(DialogRecord& dialog) const;
    // Shows the description's splash screen through a graphical interface.
    void readSplashScreen(InstallerUI* ui);
    // Runs the triggers of a list that share a moment with `mask` (ui may be null).
    void executeTrigger(uint32_t mask, const GrowableArray<TriggerRecord>& triggers, InstallerUI* ui);
    // What the readers read from: the description, the variables, the log, the theme, the UI
    // configuration and the disk-space evaluator's observed variables.
    DescriptionContext descriptionContext() const;
    const DialogList& dialogs() const { return dialogs_; }
    const ColourTheme& colourTheme() const { return colourTheme_; }
    // The RunFiles actions of an installation tag, run by triggers and buttons; the actions layer
    // provides it. The default runs nothing and gives -1.
    virtual int32_t runFiles(InstallerUI* ui, const char* tag);

    // Queries (InstallerDialogQueries.cpp). Every index is checked: out of range gives null, 0, -1 or white.
    const DialogRecord* getExitConfirmationDialog() override;
    const DialogRecord* getSubDialog(int32_t dialog, int32_t subDialog) override;
    // The same record for the dialog flow, which keeps the task states and check objects in it.
    DialogRecord* editSubDialog(int32_t dialog, int32_t subDialog);
    int32_t getDialogCount() override { return dialogs_.count; }
    int32_t getDialogWidth(int32_t dialog) override;
    int32_t getDialogHeight(int32_t dialog) override;
    int32_t getSubDialogCount(int32_t dialog) override;
    int32_t getVariableUsage(const char* text, int32_t dialog, int32_t subDialog) override;
    const TriggerRecord* getTrigger(int32_t dialog, int32_t trigger, int32_t subDialog) override;
    int32_t getTriggerCount(int32_t dialog, int32_t subDialog) override;
    const ButtonRecord* getButton(int32_t dialog, int32_t button, int32_t subDialog) override;
    int32_t getButtonCount(int32_t dialog, int32_t subDialog) override;
    const FieldRecord* getField(int32_t dialog, int32_t field, int32_t subDialog) override;
    int32_t getStaticElementCount(int32_t dialog) override;
    const StaticElementRecord* getStaticElement(int32_t dialog, int32_t index) override;
    int32_t getFieldCount(int32_t dialog, int32_t subDialog) override;
    const ControlRecord* getControl(int32_t dialog, int32_t index, int32_t subDialog) override;
    int32_t getControlCount(int32_t dialog, int32_t subDialog) override;
    int32_t getTaskCount(int32_t dialog) override;
    const TaskRecord* getTask(int32_t dialog, int32_t index) override;
    bool hasColourTheme() override { return colourTheme_.hasTheme(); }
    uint32_t getColour(int32_t index) override { return colourTheme_.getColour(static_cast<uint32_t>(index)); }
    void getDialogColours(ColourPair& out, int32_t dialog, int32_t subDialog) override;
    const UIConfiguration* getUIConfiguration() override { return &uiConfiguration_; }

    // What the uninstallation could not delete because the system holds it in use (on Windows, the
    // uninstaller program of the process that waits for this one): files, and the folder records
    // ("levels", path) that they keep from being removed. The run removes them at its end.
    struct RemovalsAtEnd {
        std::vector<std::string> files;
        std::vector<std::pair<int32_t, std::string>> folders;
        bool empty() const { return files.empty() && folders.empty(); }
    };
    RemovalsAtEnd& removalsAtEnd() { return removalsAtEnd_; }

protected:
    // The dialog model's members.
    class TriggerHost;  // the triggers' services over this installer (InstallerDialogs.cpp)
    DialogList dialogs_{DialogRecord::kListStep};
    UIConfiguration uiConfiguration_;
    ExitConfirmation exitConfirmation_;  // record: 760 x 520, white, until the description has one
    ColourTheme colourTheme_;            // the colour table, its custom groups and the theme flag

    // A line for the log sink, when there is one; logVerbose only at verbosity 2 or more.
    [[gnu::format(printf, 2, 3)]] void logMessage(const char* format, ...) const;
    [[gnu::format(printf, 2, 3)]] void logVerbose(const char* format, ...) const;

    // ---- Steps of the default values (DefaultValuesInit.cpp, ControlVariables.cpp)
    // Reads the configuration file given on the command line, when there is one: 0, or -1 when it does
    // not parse (the message is logged and added to the error list).
    int32_t applyConfigFile();
    // At verbosity 2 or more, every variable with its value (and its default when that differs).
    void listVariables() const;
    // True for a variable that a password field binds: its value is never listed in the clear.
    bool isSecretVariable(const char* name) const;

    // ---- Steps of the initialisation sequence (InstallerInitialisation.cpp)
    // Sets the variable that the description names for a control-variable role, when it names one.
    void setControlVariable(int32_t role, const char* value);
    // The Track children of the first DiskSpaceInfo, handed to the disk-space evaluator.
    void readTrackedVariables();
    // False in unpack-only mode or when the global setting PreviousInstallationCheck says so.
    bool shouldSearchEarlierInstallations() const;
    // The maker's installations, legacy applications and the product's registration, before the
    // default values; the variables of a registered earlier installation.
    void searchEarlierInstallations();
    // The log files and external applications, after the default values.
    void checkEarlierInstallations();

    // ---- PredefinedVariableSource
    bool isGraphicalInstall() const override { return guiMode_ != 0; }
    const char* installerFilePath() const override { return installerFilePath_; }
    int32_t installerState() const override { return state_.load(); }
    const PXML* installationDescription() const override { return &description_; }
    PConsole* logSink() const override { return logSink_; }

    // Reads the package-path attributes and builds one file-set record (InstallerFileSets.cpp).
    void readFileSetRecord(int32_t fileSetTag, FileSetRecord& record) const;
    void readFileRecord(int32_t fileTag, int32_t fileSetIndex, bool lookUpSize, FileRecord& record) const;
    // For each of the given FileSet tags (in table order), its FN children with a text, last first.
    std::vector<std::vector<int32_t>> fileTagsOfSets(const std::vector<int32_t>& setTags) const;

    uint32_t fileManagerKind_ = kPackageFile;
    std::unique_ptr<FileManager> fileManager_;
    DiskSpaceEvaluator diskSpace_;
    PXML description_;
    VariableManager variables_;
    FileSetList fileSets_{-1};
    FileList files_{-1};
    char controlVariableNames_[kControlVariableCount][200] = {};
    uint32_t guiMode_ = 0;
    uint8_t initFlags_ = kBackupOnUninstall;
    CmdParamList* arguments_ = nullptr;
    uint8_t machineWide_ = 0;
    PString* unpackDirectory_ = nullptr;
    uint8_t unpackOnly_ = 0;
    char configFileDir_[kPathSize] = {};
    char configFilePath_[kPathSize] = {};
    char installerFilePath_[kPathSize] = {};
    int64_t packageOffset_ = 0;
    PString* installationName_ = nullptr;
    PtrArray<Installer> embedded_{100}; // owned
    ParsedInstallationLog parsedLog_;
    PFileConsole actionLog_;
    CleanupLog cleanupEntries_;
    ErrorTextList* errorList_ = nullptr;
    bool ownsErrorList_ = false;
    std::atomic<int32_t> state_{0};
    // Earlier installations.
    int32_t previousInstallationState_ = 0;
    int32_t legacyInstallationCount_ = 0;
    int32_t earlierInstallationCount_ = 0;
    int32_t externalLegacyInstallationCount_ = 0;
    GrowableArray<EarlierInstallation> earlierInstallations_{100};
    uint64_t earlierInstallationsUninstalled_ = 0;
    uint8_t preUninstallDone_ = 0;
    uint8_t uninstallDone_ = 0;
    GrowableArray<UninstallBackup> uninstallBackups_{100};
    RemovalsAtEnd removalsAtEnd_;
    PStringPairArray backupPairs_{100};
    GrowableArray<ExcludedVariable> excludedVariables_{100};
    PConsole* logSink_ = nullptr;
    int32_t logVerbosity_ = 0;
    AppXMLDataHandle appXmlData_;
    GrowableArray<TriggerRecord> defaultValueTriggers_{16};
    std::unique_ptr<MaterialLibraryServices> materialLibrary_;
    std::unique_ptr<MaterialLibraryDownloader> materialLibraryDownloader_;  // made by the first download
};
