#include "description/TriggerReader.h"

#include "core/PString.h"
#include "core/Pxml.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "description/DescriptionContext.h"
#include "description/DialogRecord.h"

namespace {

uint32_t momentsOf(const char* evaluateOn, const DialogRecord& dialog, PConsole* log) {
    if (!evaluateOn)
        return 0;
    static constexpr struct {
        const char* word;
        uint32_t bit;
    } kMoments[] = {
        {"Start", kTriggerOnStart}, {"Set", kTriggerOnStart},       {"Dynamic", kTriggerOnDynamic},
        {"End", kTriggerOnEnd},     {"DlgEval", kTriggerOnDlgEval}, {"EvalDlg", kTriggerOnDlgEval},
        {"Button", kTriggerOnButton},
    };
    PStringArray words(16);
    KUtils::splitInto(evaluateOn, ';', words, 0);
    uint32_t mask = 0;
    for (PString* word : words) {
        const char* text = PString::text(word);
        bool known = false;
        for (const auto& moment : kMoments) {
            if (equalsNoCase(text, moment.word)) {
                mask |= moment.bit;
                known = true;
                break;
            }
        }
        if (!known)
            logLine(log, "WARNING: Unrecognized trigger evaluation: %s (Parent dlg name: %s)", text, dialog.name);
    }
    return mask;
}

uint32_t updateMaskOf(const char* updateList) {
    // Bit i for the i-th word of the list that occurs in the attribute.
    return updateList ? static_cast<uint32_t>(KUtils::findItemsInList(updateList, "Controls;Fields;Tasks;Buttons", ';'))
                      : 0;
}

void readTrigger(const DescriptionContext& context, DialogRecord& dialog, int32_t node) {
    const PXML& document = context.document;
    const uint32_t mask = momentsOf(findAttribute(document, node, "EvaluateOn"), dialog, context.log);
    const char* typeText = findAttribute(document, node, "Type");
    bool known = true;
    const uint32_t type = triggerTypeCode(typeText, known);
    if (!known)
        logLine(context.log, "WARNING: Unrecognized trigger type = %s (Parent dlg name: %s)", typeText, dialog.name);
    const char* value = findAttribute(document, node, "Value");
    if (mask == 0 || (triggerTypeNeedsValue(type) && !value)) {
        logLine(context.log, "WARNING: Extracted a trigger with no type nor specified value (Parent dlg name: %s)",
                dialog.name);
        return;
    }
    TriggerRecord* trigger = appendRecord(dialog.triggers);
    if (!trigger)
        return;
    trigger->evaluateOn = mask;
    trigger->type = type;
    trigger->set(findAttribute(document, node, "Variable"), value, findAttribute(document, node, "Condition"));
    PString::assign(trigger->text, document.tags[node].text);
    trigger->updateMask = updateMaskOf(findAttribute(document, node, "UpdateList"));
}

} // namespace

uint32_t triggerTypeCode(const char* type, bool& known) {
    static constexpr struct {
        const char* name;
        uint32_t code;
    } kTypes[] = {
        {"VarChange", kTriggerVarChange},
        {"RunActions", kTriggerRunActions},
        {"VarReset", kTriggerVarReset},
        {"VarRecalculation", kTriggerVarRecalculation},
        {"StringReplace", kTriggerStringReplace},
        {"FileCheck", kTriggerFileCheck},
        {"UI", kTriggerUI},
        {"FreeMemory", kTriggerFreeMemory},
        {"DebugExpression", kTriggerDebugExpression},
        {"ReadRegistry", kTriggerReadRegistry},
    };
    known = true;
    if (!type)
        return kTriggerVarChange;
    for (const auto& entry : kTypes) {
        if (equalsNoCase(type, entry.name))
            return entry.code;
    }
    known = false;
    return kTriggerVarChange;
}

bool triggerTypeNeedsValue(uint32_t type) {
    return type != kTriggerVarReset && type != kTriggerVarRecalculation && type != kTriggerFreeMemory;
}

int32_t readTriggers(const DescriptionContext& context, DialogRecord& dialog) {
    PIntArray children;
    if (!context.document.getTag(dialog.node) || context.document.getChildTags(dialog.node, children) < 0)
        return dialog.triggers.count;
    for (const int32_t child : children) {
        if (equalsNoCase(context.document.tags[child].name, "Trigger"))
            readTrigger(context, dialog, child);
    }
    return dialog.triggers.count;
}
