#include "description/DialogQueries.h"

#include <cstring>
#include <initializer_list>

const DialogRecord* findDialog(const DialogList& dialogs, int32_t dialog, int32_t subDialog) {
    const DialogRecord* found = elementAt(dialogs, dialog);
    if (!found || subDialog < 0)
        return found;
    return elementAt(found->subDialogs, subDialog);
}

DialogRecord* findDialog(DialogList& dialogs, int32_t dialog, int32_t subDialog) {
    return const_cast<DialogRecord*>(findDialog(static_cast<const DialogList&>(dialogs), dialog, subDialog));
}

bool mentionsVariable(const char* text, const char* name) {
    if (!text || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(text, name); at; at = std::strstr(at + 1, name)) {
        const char* before = at;
        if (before > text && before[-1] == '?')
            --before;
        const bool opens = before > text && before[-1] == '[';
        const char after = at[length];
        if (opens && (after == ']' || after == ':'))
            return true;
    }
    return false;
}

namespace {

bool anyMentions(const char* name, std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        if (mentionsVariable(text, name))
            return true;
    }
    return false;
}

} // namespace

int32_t variableUsage(const DialogRecord& dialog, const char* name) {
    if (!name || !*name)
        return 0;
    int32_t usage = 0;
    for (const TriggerRecord& trigger : dialog.triggers) {
        if (anyMentions(name, {trigger.value, trigger.condition, PString::text(trigger.text)}))
            usage |= kUsageTriggers;
    }
    for (const FieldRecord& field : dialog.fields) {
        if (anyMentions(name, {field.label, field.content, field.condition, field.description, field.enable}))
            usage |= kUsageFields;
    }
    for (const StaticElementRecord& element : dialog.staticElements) {
        if (anyMentions(name, {element.condition, element.details, element.text}))
            usage |= kUsageStaticElements;
    }
    for (const ButtonRecord& button : dialog.buttons) {
        if (anyMentions(name, {button.label, button.condition, button.enableCondition}))
            usage |= kUsageButtons;
    }
    return usage;
}
