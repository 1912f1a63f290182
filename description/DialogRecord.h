// DialogRecord: one dialog (or sub-dialog) of the wizard as the installation description defines it,
// with its fields, static elements, buttons, tasks, sub-dialogs and triggers; TaskRecord: one step of a
// dialog's task list. The installer owns the list of dialogs; the dialog flow walks it and changes only
// the task states and the condition object, the user interfaces draw the records.
//
//   DialogRecord dialog;
//   dialog.setNameAndCondition("Welcome", nullptr);
//   ButtonRecord* next = appendRecord(dialog.buttons);   // null when memory ran out
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/GrowableArray.h"
#include "core/PString.h"
#include "description/ButtonRecord.h"
#include "description/FieldRecord.h"
#include "description/StaticElementRecord.h"
#include "description/TriggerRecord.h"

// A check of the machine that the dialog flow attaches to a dialog (running applications, attached USB
// devices, external installations); application control defines the kinds.
class DlgCondition;

// Special bits of a dialog (Special attribute keywords).
inline constexpr uint32_t kDialogBadFinish = 1;       // "BadFinish" or "1"
inline constexpr uint32_t kDialogHasSubDialogs = 2;   // "HasSubDialogs"
inline constexpr uint32_t kDialogAutoNext = 4;        // "AutoNext"
inline constexpr uint32_t kDialogFinish = 8;          // "Finish"
inline constexpr uint32_t kDialogWeakCondition = 16;  // "WeakCondition"
inline constexpr uint32_t kDialogBusy = 32;           // "Busy"
inline constexpr uint32_t kDialogAutomated = 64;      // "Automated"
inline constexpr uint32_t kDialogNoCaption = 128;     // "NoCaption"; every dialog when frameless

inline constexpr int32_t kDefaultDialogWidth = 760;
inline constexpr int32_t kDefaultDialogHeight = 520;

struct TaskRecord {
    static constexpr size_t kNameSize = 200;
    static constexpr size_t kTextSize = 512;

    uint32_t state = 0;  // set by the dialog flow
    char name[kNameSize] = {};
    char currentLabel[kTextSize] = {};
    char finishLabel[kTextSize] = {};
    char unreachedLabel[kTextSize] = {};
    char showCondition[kTextSize] = {};    // the task is listed only when it holds
    char enableCondition[kTextSize] = {};  // the task is shown inactive when it does not hold

    // Null arguments empty their texts.
    void set(const char* nameText, const char* currentLabelText, const char* finishLabelText,
             const char* unreachedLabelText, const char* showConditionText, const char* enableConditionText);
};

struct DialogRecord {
    static constexpr size_t kNameSize = 200;
    static constexpr size_t kConditionSize = 512;
    static constexpr int32_t kListStep = 16;
    static constexpr int32_t kRetainedNamesStep = 100;

    char name[kNameSize] = {};
    int32_t node = -1;  // the dialog's element in the parsed description
    int32_t width = kDefaultDialogWidth;
    int32_t height = kDefaultDialogHeight;
    uint32_t backgroundColour = kColourNotSet;
    uint32_t foregroundColour = kColourNotSet;
    uint32_t flags = 0;
    std::shared_ptr<DlgCondition> conditionObject;  // filled by the dialog flow; shared by copies
    char condition[kConditionSize] = {};
    PString* autoCondition = nullptr;
    PString* installerAlias = nullptr;
    uint32_t useMainProgress = 0;
    GrowableArray<FieldRecord> fields{kListStep};
    GrowableArray<StaticElementRecord> staticElements{kListStep};
    GrowableArray<ButtonRecord> buttons{kListStep};
    GrowableArray<TaskRecord> tasks{kListStep};
    GrowableArray<DialogRecord> subDialogs{kListStep};
    GrowableArray<TriggerRecord> triggers{kListStep};
    PStringArray retainedNames{kRetainedNamesStep};  // Retain: controls kept when the dialog is left

    DialogRecord();
    // Copies every scalar, shares the condition object and the PStrings, rebuilds every list.
    DialogRecord(const DialogRecord& other);
    DialogRecord& operator=(const DialogRecord& other);
    DialogRecord(DialogRecord&& other) noexcept;
    DialogRecord& operator=(DialogRecord&& other) noexcept;
    ~DialogRecord();

    // Null arguments empty their texts.
    void setNameAndCondition(const char* nameText, const char* conditionText);
    bool hasSubDialogs() const { return (flags & kDialogHasSubDialogs) != 0; }
    // Empties every list, in the order retained names, triggers, sub-dialogs, tasks, buttons, static
    // elements, fields.
    void clearLists();
};

using DialogList = GrowableArray<DialogRecord>;

// Appends a value-initialised element to a list and returns it; null when memory ran out (the list is
// then unchanged).
template <class T>
T* appendRecord(GrowableArray<T>& list) {
    if (!list.setCount(list.count + 1))
        return nullptr;
    T& slot = list[list.count - 1];
    slot = T();
    return &slot;
}

// Appends a copy of a record; false when memory ran out.
template <class T>
bool appendRecord(GrowableArray<T>& list, const T& record) {
    T* slot = appendRecord(list);
    if (!slot)
        return false;
    *slot = record;
    return true;
}
