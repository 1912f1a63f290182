#include "description/DialogReader.h"

#include <cstring>

#include "core/PString.h"
#include "core/Pxml.h"
#include "core/TextFunctions.h"
#include "description/ButtonReader.h"
#include "description/DescriptionAttributes.h"
#include "description/DescriptionContext.h"
#include "description/FieldReader.h"
#include "description/StaticElementReader.h"
#include "description/TriggerReader.h"
#include "description/VariableManager.h"

namespace {

// The condition given to the stand-in of a missing sub-dialog: the dialog flow skips it and shows its
// task inactive.
constexpr const char* kNeverHolds = "0";

uint32_t specialFlags(const char* special, PConsole* log) {
    if (!special)
        return 0;
    static constexpr struct {
        const char* word;
        uint32_t bit;
    } kKeywords[] = {
        {"BadFinish", kDialogBadFinish}, {"1", kDialogBadFinish},         {"HasSubDialogs", kDialogHasSubDialogs},
        {"AutoNext", kDialogAutoNext},   {"Finish", kDialogFinish},       {"WeakCondition", kDialogWeakCondition},
        {"Busy", kDialogBusy},           {"Automated", kDialogAutomated}, {"NoCaption", kDialogNoCaption},
    };
    PStringArray words(16);
    KUtils::splitInto(special, ';', words, 0);
    uint32_t flags = 0;
    for (PString* word : words) {
        const char* text = PString::text(word);
        bool known = false;
        for (const auto& keyword : kKeywords) {
            if (equalsNoCase(text, keyword.word)) {
                flags |= keyword.bit;
                known = true;
                break;
            }
        }
        if (!known)
            logLine(log, "WARNING: Unknown dialog special attribute encontered: %s", text);
    }
    return flags;
}

void readRetainedNames(const DescriptionContext& context, DialogRecord& record) {
    const char* retain = findAttribute(context.document, record.node, "Retain");
    if (retain)
        KUtils::splitInto(retain, ';', record.retainedNames, 0);
}

// A dialog's own elements, in the reading order of a dialog; the number of buttons read.
int32_t readDialogElements(const DescriptionContext& context, DialogRecord& record) {
    readRetainedNames(context, record);
    readFields(context, record);
    readStaticElements(context, record);
    const int32_t buttons = readButtons(context, record);
    readTriggers(context, record);
    return buttons;
}

void addDefaultButton(DialogRecord& dialog, const char* label, int32_t shift, uint32_t flags, int32_t x,
                      uint32_t horizontalAlignment, const char* action) {
    ButtonRecord button;
    button.set(label, nullptr, nullptr, action);
    button.dialogShift = shift;
    button.flags = flags;
    button.layout.x = x;
    button.layout.y = 50;
    button.layout.width = 80;
    button.layout.height = 30;
    button.layout.horizontalAlignment = horizontalAlignment;
    button.layout.verticalAlignment = kAlignBottom;
    appendRecord(dialog.buttons, button);
}

// The layout of a dialog in a description that declares no button before it: a line above the
// navigation and the Next, Cancel and (but on the first and last dialogs) Back buttons.
void applyDefaultLayout(DialogRecord& dialog) {
    dialog.width = 500;
    dialog.height = 390;
    if (StaticElementRecord* line = appendRecord(dialog.staticElements)) {
        line->kind = kStaticHLine;
        line->set(nullptr, nullptr, nullptr, nullptr);
        line->layout.x = 1;
        line->layout.y = 70;
        line->layout.width = -1;
        line->layout.height = 1;
        line->layout.horizontalAlignment = kAlignLeft;
        line->layout.verticalAlignment = kAlignBottom;
    }
    addDefaultButton(dialog, "&Next", 1, kButtonMovesFlow, 100, kAlignRight, nullptr);
    addDefaultButton(dialog, "&Cancel", 0, kButtonHasAction, 20, kAlignLeft, "Cancel");
    const bool endsTheWizard = std::strcmp(dialog.name, "Welcome") == 0 || std::strcmp(dialog.name, "Finish") == 0 ||
                               std::strcmp(dialog.name, "BadFinish") == 0;
    if (!endsTheWizard)
        addDefaultButton(dialog, "&Back", -1, kButtonMovesFlow, 190, kAlignRight, nullptr);
}

// Stands in for the sub-dialog of a task that has none, keeping the task at its index.
bool appendMissingSubDialog(DialogRecord& dialog, TaskRecord& task) {
    DialogRecord* placeholder = appendRecord(dialog.subDialogs);
    if (!placeholder)
        return false;
    placeholder->setNameAndCondition(task.name, kNeverHolds);
    copyText(task.enableCondition, kNeverHolds);
    return true;
}

void readExitConfirmation(const DescriptionContext& context, ExitConfirmation& exit) {
    const int32_t node = context.document.findNextTagByName("ExitConfirmation", -1);
    if (node < 0)
        return;
    exit.present = true;
    exit.record.node = node;
    readStaticElements(context, exit.record);
    readButtons(context, exit.record);
}

} // namespace

void readDialogAttributes(const DescriptionContext& context, DialogRecord& record, int32_t node) {
    record = DialogRecord();
    const PXMLTag* tag = context.document.getTag(node);
    if (!tag)
        return;
    const PXML& document = context.document;
    uint32_t flags = specialFlags(findAttribute(document, node, "Special"), context.log);
    const char* useMainProgress = findAttribute(document, node, "UseMainProgress");
    if (context.isFrameless())
        flags |= kDialogNoCaption;

    record.setNameAndCondition(tag->name, findAttribute(document, node, "Condition"));
    record.node = node;
    record.width = integerAttribute(document, node, "w", kDefaultDialogWidth);
    record.height = integerAttribute(document, node, "h", kDefaultDialogHeight);
    record.backgroundColour = context.colourAttribute(node, "BkgColour");
    record.foregroundColour = context.colourAttribute(node, "FgColour");
    record.flags = flags;
    PString::assign(record.autoCondition, findAttribute(document, node, "AutoCondition"));
    PString::assign(record.installerAlias, findAttribute(document, node, "InstallerAlias"));
    record.useMainProgress = useMainProgress && context.variables.evaluateCondition(useMainProgress) != 0 ? 1 : 0;
}

int32_t readTaskList(const DescriptionContext& context, DialogRecord& record, bool& fromTaskList) {
    fromTaskList = false;
    if (!record.hasSubDialogs() || !context.document.getTag(record.node))
        return -1;
    const PXML& document = context.document;
    int32_t list = document.findNextChildTag(record.node, "TaskList", -1);
    fromTaskList = list >= 0;
    if (list < 0)
        list = document.findNextChildTag(record.node, "SubDialogs", -1);
    if (list < 0) {
        logLine(context.log, "ERROR: Could NOT find <TaskList> nor <SubDialogs> tag! (parent: %s)", record.name);
        return -1;
    }
    PIntArray children;
    if (document.getChildTags(list, children) < 0)
        return -1;
    for (const int32_t child : children) {
        TaskRecord* task = appendRecord(record.tasks);
        if (!task)
            return -1;
        task->set(document.tags[child].name, findAttribute(document, child, "CurrentLabel"),
                  findAttribute(document, child, "FinishLabel"), findAttribute(document, child, "UnreachedLabel"),
                  findAttribute(document, child, "ShowCondition"), findAttribute(document, child, "EnableCondition"));
    }
    return 0;
}

int32_t readSubDialogs(const DescriptionContext& context, DialogRecord& record) {
    bool fromTaskList = false;
    const int32_t tasksRead = readTaskList(context, record, fromTaskList);
    if (tasksRead != 0)
        return tasksRead;
    const PXML& document = context.document;
    const int32_t list = document.findNextChildTag(record.node, "SubDialogs", -1);
    if (list < 0) {
        logLine(context.log, "ERROR: Could NOT find <SubDialogs> tag! (parent: %s)", record.name);
        return -1;
    }
    PIntArray children;
    if (document.getChildTags(list, children) < 0)
        return -1;
    if (children.count != record.tasks.count)
        logLine(context.log, "ERROR: Tasks count is not the same as subdialogs count");

    int32_t buttons = 0;
    for (int32_t i = 0; i < record.tasks.count; ++i) {
        TaskRecord& task = record.tasks[i];
        int32_t node = -1;
        if (fromTaskList)
            node = document.findNextChildTag(list, task.name, -1);
        else if (i < children.count)
            node = children[i];
        if (node < 0) {
            if (!appendMissingSubDialog(record, task))
                return -1;
            continue;
        }
        DialogRecord subDialog;
        readDialogAttributes(context, subDialog, node);
        buttons += readDialogElements(context, subDialog);
        if (!appendRecord(record.subDialogs, subDialog))
            return -1;
    }
    return buttons;
}

int32_t readDialogs(const DescriptionContext& context, bool uninstall, DialogList& dialogs, ExitConfirmation& exit) {
    const PXML& document = context.document;
    const int32_t list = document.findNextTagByName(uninstall ? "UninstallDialogs" : "Dialogs", -1);
    if (list < 0)
        return -1;
    PIntArray children;
    if (document.getChildTags(list, children) < 0)
        return -1;

    dialogs.destroyItems();
    int32_t error = 0;
    int32_t buttonCount = 0;  // across the whole list: only dialogs before the first button get defaults
    for (const int32_t child : children) {
        if (error != 0)
            break;
        DialogRecord dialog;
        readDialogAttributes(context, dialog, child);
        buttonCount += readDialogElements(context, dialog);
        if (dialog.hasSubDialogs()) {
            const int32_t subDialogButtons = readSubDialogs(context, dialog);
            if (subDialogButtons < 0)
                error = subDialogButtons;
            else
                buttonCount += subDialogButtons;
        }
        if (buttonCount == 0)
            applyDefaultLayout(dialog);
        if (!appendRecord(dialogs, dialog))
            return -1;
    }
    readExitConfirmation(context, exit);
    return error;
}
