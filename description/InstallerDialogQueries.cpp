// The installer's answers to the dialog, task and colour queries of InstallExchangeInfo, from the
// dialog records it read. Every index is checked; out of range gives the query's failure value.
#include "description/Installer.h"

#include "description/DialogQueries.h"

const DialogRecord* Installer::getExitConfirmationDialog() {
    return exitConfirmation_.present ? &exitConfirmation_.record : nullptr;
}

const DialogRecord* Installer::getSubDialog(int32_t dialog, int32_t subDialog) {
    return findDialog(dialogs_, dialog, subDialog);
}

DialogRecord* Installer::editSubDialog(int32_t dialog, int32_t subDialog) {
    return findDialog(dialogs_, dialog, subDialog);
}

int32_t Installer::getDialogWidth(int32_t dialog) {
    const DialogRecord* record = elementAt(dialogs_, dialog);
    return record ? record->width : -1;
}

int32_t Installer::getDialogHeight(int32_t dialog) {
    const DialogRecord* record = elementAt(dialogs_, dialog);
    return record ? record->height : -1;
}

int32_t Installer::getSubDialogCount(int32_t dialog) {
    const DialogRecord* record = elementAt(dialogs_, dialog);
    return record ? record->subDialogs.count : 0;
}

int32_t Installer::getVariableUsage(const char* text, int32_t dialog, int32_t subDialog) {
    const DialogRecord* record = elementAt(dialogs_, dialog);
    if (!text || !record)
        return 0;
    if (subDialog >= 0 && record->hasSubDialogs())
        record = elementAt(record->subDialogs, subDialog);
    return record ? variableUsage(*record, text) : 0;
}

const TriggerRecord* Installer::getTrigger(int32_t dialog, int32_t trigger, int32_t subDialog) {
    const DialogRecord* record = findDialog(dialogs_, dialog, subDialog);
    return record ? elementAt(record->triggers, trigger) : nullptr;
}

int32_t Installer::getTriggerCount(int32_t dialog, int32_t subDialog) {
    const DialogRecord* record = findDialog(dialogs_, dialog, subDialog);
    return record ? record->triggers.count : 0;
}

const ButtonRecord* Installer::getButton(int32_t dialog, int32_t button, int32_t subDialog) {
    const DialogRecord* record = findDialog(dialogs_, dialog, subDialog);
    return record ? elementAt(record->buttons, button) : nullptr;
}

int32_t Installer::getButtonCount(int32_t dialog, int32_t subDialog) {
    const DialogRecord* record = findDialog(dialogs_, dialog, subDialog);
    return record ? record->buttons.count : 0;
}

const FieldRecord* Installer::getField(int32_t dialog, int32_t field, int32_t subDialog) {
    const DialogRecord* record = findDialog(dialogs_, dialog, subDialog);
    return record ? elementAt(record->fields, field) : nullptr;
}

int32_t Installer::getFieldCount(int32_t dialog, int32_t subDialog) {
    const DialogRecord* record = findDialog(dialogs_, dialog, subDialog);
    return record ? record->fields.count : 0;
}

int32_t Installer::getStaticElementCount(int32_t dialog) {
    const DialogRecord* record = elementAt(dialogs_, dialog);
    return record ? record->staticElements.count : -1;
}

const StaticElementRecord* Installer::getStaticElement(int32_t dialog, int32_t index) {
    const DialogRecord* record = elementAt(dialogs_, dialog);
    return record ? elementAt(record->staticElements, index) : nullptr;
}

const ControlRecord* Installer::getControl(int32_t dialog, int32_t index, int32_t subDialog) {
    const DialogRecord* record = findDialog(dialogs_, dialog, subDialog);
    return record ? elementAt(record->staticElements, index) : nullptr;
}

int32_t Installer::getControlCount(int32_t dialog, int32_t subDialog) {
    const DialogRecord* record = findDialog(dialogs_, dialog, subDialog);
    return record ? record->staticElements.count : 0;
}

int32_t Installer::getTaskCount(int32_t dialog) {
    const DialogRecord* record = elementAt(dialogs_, dialog);
    return record ? record->tasks.count : 0;
}

const TaskRecord* Installer::getTask(int32_t dialog, int32_t index) {
    const DialogRecord* record = elementAt(dialogs_, dialog);
    return record ? elementAt(record->tasks, index) : nullptr;
}

void Installer::getDialogColours(ColourPair& out, int32_t dialog, int32_t subDialog) {
    out = ColourPair{};
    if (const DialogRecord* record = findDialog(dialogs_, dialog, subDialog))
        out = {record->backgroundColour, record->foregroundColour};
}
