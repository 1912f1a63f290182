// InstallExchangeInfo: the queries that the user interfaces and application control ask the installer
// (product description, paths, dialogs, fields, buttons, triggers, colours, state, the variables). Every
// query has a harmless default here, so that an interface can run against this class alone; Installer
// answers them from its description and model.
//
//   char title[512];
//   if (info.getProductTitle(title, sizeof title) == 0) frame.setTitle(title);
//   const ButtonRecord* next = info.getButton(dialog, 0, -1);   // null when the dialog does not exist
//
// Text queries copy into the caller's buffer: 0 on success, -1 when the element or text is missing (1
// when a variable expansion failed); the text is cut to fit.
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"
#include "core/InstallerFileUtils.h"
#include "core/PString.h"
#include "description/ElementLayout.h"
#include "description/InstallerState.h"

class DiskSpaceEvaluator;
class VariableManager;
// Records of the dialog model (dialogs, fields, static elements, buttons, triggers, tasks, UI
// configuration), defined by its readers.
struct ButtonRecord;
struct DialogRecord;
struct FieldRecord;
struct StaticElementRecord;
struct TaskRecord;
struct TriggerRecord;
struct UIConfiguration;
// The upper layers' name for a static element.
using ControlRecord = StaticElementRecord;

// The bytes of a package entry as GetAliasData gives them: `size` bytes followed by a NUL, owned here,
// and the entry's MD5 digest.
struct AliasData {
    int64_t size = 0;
    InstallerFileUtils::FileData data;
    uint8_t digest[16] = {};
};

class InstallExchangeInfo {
public:
    virtual ~InstallExchangeInfo() = default;

    // ---- Product description
    virtual int32_t getProductName(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getProductTitle(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getMajorVersion(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getFullVersion(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getWebsite(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getSupportEmail(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getInstallLogFile(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getInstallBackupFile(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getUninstallCmd(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getUninstallXmlFile(char* buffer, int32_t size) { return unanswered(buffer, size); }
    // A new temporary file name.
    virtual int32_t getTempFileName(char* buffer, int32_t size) { return unanswered(buffer, size); }
    virtual int32_t getInstallHelpURL(char* buffer, int32_t size) { return unanswered(buffer, size); }
    // 0 none, 1 registered under the product name, 2 found by its log file.
    virtual int32_t getPreviousInstallationState() { return 0; }
    // True when the run uses an installed copy of the description (an uninstallation).
    virtual bool isInstalledCopy() { return false; }
    // The text of an abort confirmation (kind 5 busy, 1 installing, else cancel), variables expanded,
    // and whether it is to be skipped; a new PString or null.
    virtual PString* getAbortMessage(int32_t kind, int32_t& skip) {
        (void)kind;
        skip = 0;
        return nullptr;
    }
    // The bytes and digest of a package entry ("installation/alias" reaches an embedded installation).
    // Returns `error`, empty on success.
    virtual KUtils::ErrorRecord* GetAliasData(KUtils::ErrorRecord*& error, const char* alias, AliasData& data);
    // The installed path of a file given its alias.
    virtual int32_t getFileDestination(const char* alias, char* buffer, int32_t size) {
        (void)alias;
        return unanswered(buffer, size);
    }

    // ---- Dialog model (answered by the dialog readers' part of Installer)
    virtual const DialogRecord* getExitConfirmationDialog() { return nullptr; }
    // The dialog, or with subDialog >= 0 that sub-dialog of it; null when an index is out of range.
    virtual const DialogRecord* getSubDialog(int32_t dialog, int32_t subDialog) {
        (void)dialog;
        (void)subDialog;
        return nullptr;
    }
    virtual int32_t getDialogCount() { return 0; }
    virtual int32_t getDialogWidth(int32_t dialog) { return (void)dialog, 0; }
    virtual int32_t getDialogHeight(int32_t dialog) { return (void)dialog, 0; }
    virtual int32_t getSubDialogCount(int32_t dialog) { return (void)dialog, 0; }
    // Bits of the dialog's elements that mention the text: 1 triggers, 2 fields, 4 static elements, 8 buttons.
    virtual int32_t getVariableUsage(const char* text, int32_t dialog, int32_t subDialog) {
        (void)text;
        (void)dialog;
        (void)subDialog;
        return 0;
    }
    virtual const TriggerRecord* getTrigger(int32_t dialog, int32_t trigger, int32_t subDialog) {
        (void)dialog;
        (void)trigger;
        (void)subDialog;
        return nullptr;
    }
    virtual int32_t getTriggerCount(int32_t dialog, int32_t subDialog) {
        (void)dialog;
        (void)subDialog;
        return 0;
    }
    // Null when the dialog, the sub-dialog or the button index is out of range.
    virtual const ButtonRecord* getButton(int32_t dialog, int32_t button, int32_t subDialog) {
        (void)dialog;
        (void)button;
        (void)subDialog;
        return nullptr;
    }
    virtual int32_t getButtonCount(int32_t dialog, int32_t subDialog) {
        (void)dialog;
        (void)subDialog;
        return 0;
    }
    virtual const FieldRecord* getField(int32_t dialog, int32_t field, int32_t subDialog) {
        (void)dialog;
        (void)field;
        (void)subDialog;
        return nullptr;
    }
    virtual int32_t getStaticElementCount(int32_t dialog) { return (void)dialog, 0; }
    virtual const StaticElementRecord* getStaticElement(int32_t dialog, int32_t index) {
        (void)dialog;
        (void)index;
        return nullptr;
    }
    virtual int32_t getFieldCount(int32_t dialog, int32_t subDialog) {
        (void)dialog;
        (void)subDialog;
        return 0;
    }
    // The upper layers' queries of static elements ("controls", also of sub-dialogs) and of task lists.
    virtual const ControlRecord* getControl(int32_t dialog, int32_t index, int32_t subDialog) {
        (void)dialog;
        (void)index;
        (void)subDialog;
        return nullptr;
    }
    virtual int32_t getControlCount(int32_t dialog, int32_t subDialog) {
        (void)dialog;
        (void)subDialog;
        return 0;
    }
    virtual int32_t getTaskCount(int32_t dialog) { return (void)dialog, 0; }
    virtual const TaskRecord* getTask(int32_t dialog, int32_t index) {
        (void)dialog;
        (void)index;
        return nullptr;
    }

    // ---- Paths and state
    // Copies at most 1,559 characters; 1 for a null path, else 0.
    virtual int32_t setConfigFileDir(const char* path) { return (void)path, 1; }
    // The stored directory, or the running executable's when none is stored; 1 for a null buffer or a
    // size below 1, else 0.
    virtual int32_t getConfigFileDir(char* buffer, int32_t size) {
        (void)buffer;
        (void)size;
        return 1;
    }
    virtual DiskSpaceEvaluator* getDiskSpaceEvaluator() { return nullptr; }
    virtual int32_t setState(int32_t value) { return (void)value, -1; }
    virtual int32_t getState() { return -1; }

    // ---- Colours and UI configuration (answered by the theme readers' part of Installer)
    virtual bool hasColourTheme() { return false; }
    // 0xffffff for an index outside 0 .. 29.
    virtual uint32_t getColour(int32_t index) { return (void)index, kColourNotSet; }
    // The dialog's (or sub-dialog's) two colours; white and white when an index is out of range.
    virtual void getDialogColours(ColourPair& out, int32_t dialog, int32_t subDialog) {
        (void)dialog;
        (void)subDialog;
        out = ColourPair{};
    }
    virtual const UIConfiguration* getUIConfiguration() { return nullptr; }

    virtual VariableManager* getVariableManager() { return nullptr; }

    // ---- The names the upper layers use for some of the queries above
    int32_t getProductFullName(char* buffer, int32_t size) { return getProductName(buffer, size); }
    int32_t getTitle(char* buffer, int32_t size) { return getProductTitle(buffer, size); }
    int32_t getHelpURL(char* buffer, int32_t size) { return getInstallHelpURL(buffer, size); }
    void getAbortMessage(PString*& out, int32_t state, int32_t& skip) {
        PString::release(out);
        out = getAbortMessage(state, skip);
    }
    int32_t getInstallerState() { return getState(); }
    int32_t setInstallerState(int32_t value) { return setState(value); }
    InstallerState currentState() { return static_cast<InstallerState>(getState()); }
    int32_t setInstallerState(InstallerState state) { return setState(stateValue(state)); }
    uint32_t getThemeColour(int32_t index) { return getColour(index); }
    bool isColourThemeUsed() { return hasColourTheme(); }
    int32_t getVariableDependents(const char* name, int32_t dialog, int32_t subDialog) {
        return getVariableUsage(name, dialog, subDialog);
    }

protected:
    InstallExchangeInfo() = default;
    InstallExchangeInfo(const InstallExchangeInfo&) = default;
    InstallExchangeInfo& operator=(const InstallExchangeInfo&) = default;

private:
    // The default of a text query: nothing known, the buffer left as it is.
    static int32_t unanswered(char* buffer, int32_t size) {
        (void)buffer;
        (void)size;
        return -1;
    }
};
