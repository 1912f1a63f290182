// Reading a DefValues element into the variables: the first pass declares every listed variable with
// its default, the second takes each value from its source (DefaultValueSources.cpp) and collects the
// Trigger children, which run once at the end with every moment at once.
#include "description/Installer.h"

#include <cstdio>
#include <cstring>

#include "core/Pxml.h"
#include "core/TextFunctions.h"
#include "description/DefaultValueSources.h"
#include "description/DescriptionAttributes.h"

namespace {

constexpr uint32_t kEveryMoment = kTriggerOnStart | kTriggerOnDynamic | kTriggerOnEnd | kTriggerOnDlgEval | kTriggerOnButton;

bool conditionHolds(const VariableManager& variables, const char* condition) {
    return variables.evaluateCondition(condition) != 0;
}

DefaultValueElement valueElement(const PXML& document, int32_t tag) {
    DefaultValueElement element{document};
    element.tag = tag;
    element.name = document.getAttribute(tag, "Name");
    element.dataType = document.getAttribute(tag, "DataType");
    element.text = document.tags[tag].text;
    return element;
}

bool isValueTag(const PXML& document, int32_t tag) {
    return std::strcmp(document.tags[tag].name, "Value") == 0;
}

// First pass: every variable that will be read exists, empty, with its default.
void declareVariables(VariableManager& variables, const PXML& document, const PIntArray& children) {
    for (int32_t tag : children) {
        if (!isValueTag(document, tag))
            continue;
        const char* useOld = document.getAttribute(tag, "UseOld");
        if (useOld && conditionHolds(variables, useOld))
            continue;
        if (!conditionHolds(variables, document.getAttribute(tag, "Condition")))
            continue;
        const DefaultValueElement element = valueElement(document, tag);
        const char* defaultText = declaredDefaultText(element);
        if (defaultText && element.name)
            variables.setVariable(element.name, "", "", 0, defaultText);
    }
}

uint32_t valueFlags(const VariableManager& variables, const DefaultValueElement& element) {
    uint32_t flags =
        static_cast<uint32_t>(KUtils::findItemsInList(element.attribute("Flags"), "recalculate;verbatim;temporary", ';'));
    flags &= kVariableRecalculate | kVariableVerbatim | kVariableTemporary;
    const char* recalculate = element.attribute("Recalculate");
    if (recalculate && *recalculate && conditionHolds(variables, recalculate))
        flags |= kVariableRecalculate;
    return flags;
}

void storeOutcome(VariableManager& variables, const DefaultValueElement& element, uint32_t flags,
                  const DefaultValueOutcome& outcome) {
    if (!outcome.hasValue)
        return;
    if (!outcome.keepsRecalculate)
        flags &= ~kVariableRecalculate;
    const char* formula = outcome.hasFormula ? outcome.formula.c_str() : nullptr;
    if (element.keepsOldValue) {
        // The old value stays; what the source found becomes the default.
        variables.setVariable(element.name, nullptr, formula, outcome.hasFormula ? flags : kVariableKeepStoredFlags,
                              outcome.defaultValue.c_str());
        return;
    }
    variables.setVariable(element.name, outcome.value.c_str(), formula, flags, outcome.defaultValue.c_str());
}

void warnMissingAttributes(PConsole* log, const DefaultValueElement& element, int32_t index) {
    const bool typeMissing = !element.dataType;
    const bool nameMissing = !element.name;
    char suffix[kVariableNameSize + 16] = "";
    if (element.name)
        std::snprintf(suffix, sizeof suffix, " with name: %s", element.name);
    logLine(log, "WARNING: A variable in <DefValues> is missing %s%s%s attribute! (Value index: %d%s)",
            typeMissing ? "\"Type\"" : "", typeMissing && nameMissing ? " and " : "", nameMissing ? "\"Name\"" : "",
            index, suffix);
}

void readValue(const DefaultValueContext& context, const PXML& document, int32_t tag, int32_t index) {
    DefaultValueElement element = valueElement(document, tag);
    const bool holds = conditionHolds(context.variables, element.attribute("Condition"));
    if (!element.dataType || !element.name) {
        if (holds)
            warnMissingAttributes(context.log, element, index);
        return;
    }
    if (!holds)
        return;
    const uint32_t flags = valueFlags(context.variables, element);
    const char* useOld = element.attribute("UseOld");
    element.keepsOldValue = useOld && context.variables.getValue(element.name, nullptr, 0) == kVariableFoundStored &&
                            conditionHolds(context.variables, useOld);
    const DefaultValueSource source = findDefaultValueSource(element.dataType);
    if (!source) {
        logLine(context.log, "WARNING: Unknown DataType \"%s\" of variable %s in <DefValues> tag!", element.dataType,
                element.name);
        return;
    }
    DefaultValueOutcome outcome;
    source(context, element, outcome);
    storeOutcome(context.variables, element, flags, outcome);
}

// The trigger of a Trigger child, or false (with the Part's message) when it cannot be one.
bool readTrigger(PConsole* log, const PXML& document, int32_t tag, TriggerRecord& trigger) {
    const char* type = document.getAttribute(tag, "Type");
    const char* variable = document.getAttribute(tag, "Variable");
    const char* value = document.getAttribute(tag, "Value");
    if (equalsNoCase(type, "VarChange")) {
        trigger.type = kTriggerVarChange;
    } else if (equalsNoCase(type, "VarReset")) {
        trigger.type = kTriggerVarReset;
    } else if (equalsNoCase(type, "ReadRegistry")) {
        trigger.type = kTriggerReadRegistry;
    } else {
        logLine(log, "WARNING: Unrecognized trigger type in DefValues: %s", type ? type : "");
        return false;
    }
    const bool needsValue = trigger.type != kTriggerVarReset;
    if (!variable || !*variable || (needsValue && !value)) {
        logLine(log, "ERROR: Insufficient trigger attributes in DefValues!");
        return false;
    }
    trigger.evaluateOn = kEveryMoment;
    trigger.set(variable, value, document.getAttribute(tag, "Condition"));
    PString::assign(trigger.text, document.tags[tag].text);
    return true;
}

} // namespace

int32_t Installer::readDefValues(const PXML& document) {
    const int32_t element = document.findNextTagByName("DefValues", -1);
    if (element < 0)
        return -1;
    PIntArray children(16);
    document.getChildTags(element, children);

    variables_.setRecalculationEnabled(false);
    declareVariables(variables_, document, children);
    const DefaultValueContext context{*this, variables_, arguments_, logSink_};
    GrowableArray<TriggerRecord> triggers(16);
    for (int32_t index = 0; index < children.count; ++index) {
        const int32_t tag = children[index];
        const char* name = document.tags[tag].name;
        if (isValueTag(document, tag)) {
            readValue(context, document, tag, index);
        } else if (std::strcmp(name, "Trigger") == 0) {
            TriggerRecord trigger;
            if (readTrigger(logSink_, document, tag, trigger) && triggers.setCount(triggers.count + 1))
                triggers[triggers.count - 1] = trigger;
        } else {
            logMessage("WARNING: Unrecognized tag type \"%s\" in <DefValues> tag!", name);
        }
    }
    executeTrigger(kEveryMoment, triggers, nullptr);
    for (const TriggerRecord& trigger : triggers) {
        if (defaultValueTriggers_.setCount(defaultValueTriggers_.count + 1))
            defaultValueTriggers_[defaultValueTriggers_.count - 1] = trigger;
    }
    variables_.setRecalculationEnabled(true);
    return 0;
}
