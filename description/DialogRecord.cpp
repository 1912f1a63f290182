#include "description/DialogRecord.h"

#include <utility>

#include "description/DescriptionAttributes.h"

void TaskRecord::set(const char* nameText, const char* currentLabelText, const char* finishLabelText,
                     const char* unreachedLabelText, const char* showConditionText,
                     const char* enableConditionText) {
    copyText(name, nameText);
    copyText(currentLabel, currentLabelText);
    copyText(finishLabel, finishLabelText);
    copyText(unreachedLabel, unreachedLabelText);
    copyText(showCondition, showConditionText);
    copyText(enableCondition, enableConditionText);
}

DialogRecord::DialogRecord() = default;

DialogRecord::DialogRecord(const DialogRecord& other) {
    *this = other;
}

DialogRecord& DialogRecord::operator=(const DialogRecord& other) {
    if (this == &other)
        return *this;
    node = other.node;
    width = other.width;
    height = other.height;
    backgroundColour = other.backgroundColour;
    foregroundColour = other.foregroundColour;
    flags = other.flags;
    useMainProgress = other.useMainProgress;
    conditionObject = other.conditionObject;
    PString::copyHandle(autoCondition, other.autoCondition);
    PString::copyHandle(installerAlias, other.installerAlias);
    // GrowableArray copies element by element: records through their own copies, sub-dialogs
    // recursively, retained names with their counts raised.
    fields = other.fields;
    staticElements = other.staticElements;
    buttons = other.buttons;
    tasks = other.tasks;
    subDialogs = other.subDialogs;
    triggers = other.triggers;
    retainedNames = other.retainedNames;
    setNameAndCondition(other.name, other.condition);
    return *this;
}

DialogRecord::DialogRecord(DialogRecord&& other) noexcept {
    *this = std::move(other);
}

DialogRecord& DialogRecord::operator=(DialogRecord&& other) noexcept {
    if (this == &other)
        return *this;
    node = other.node;
    width = other.width;
    height = other.height;
    backgroundColour = other.backgroundColour;
    foregroundColour = other.foregroundColour;
    flags = other.flags;
    useMainProgress = other.useMainProgress;
    conditionObject = std::move(other.conditionObject);
    PString::moveAssign(autoCondition, other.autoCondition);
    PString::moveAssign(installerAlias, other.installerAlias);
    fields = std::move(other.fields);
    staticElements = std::move(other.staticElements);
    buttons = std::move(other.buttons);
    tasks = std::move(other.tasks);
    subDialogs = std::move(other.subDialogs);
    triggers = std::move(other.triggers);
    retainedNames = std::move(other.retainedNames);
    setNameAndCondition(other.name, other.condition);
    return *this;
}

DialogRecord::~DialogRecord() {
    clearLists();
    PString::release(autoCondition);
    PString::release(installerAlias);
}

void DialogRecord::setNameAndCondition(const char* nameText, const char* conditionText) {
    copyText(name, nameText);
    copyText(condition, conditionText);
}

void DialogRecord::clearLists() {
    retainedNames.destroyItems();
    triggers.destroyItems();
    subDialogs.destroyItems();
    tasks.destroyItems();
    buttons.destroyItems();
    staticElements.destroyItems();
    fields.destroyItems();
}
