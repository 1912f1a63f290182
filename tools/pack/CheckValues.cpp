// The value rules of the description check: each default value has a name and a source the installer
// knows; conditions parse in the installer's condition language; formulas name variables that exist;
// every variable a text refers to is given a value somewhere; and the control variables through which the
// installer reports its state are named.
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "core/Pxml.h"
#include "description/ConditionEvaluator.h"
#include "description/ControlVariables.h"
#include "description/DefaultValueSources.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"
#include "tools/pack/CapturedLog.h"
#include "tools/pack/CheckReport.h"
#include "tools/pack/ShownText.h"

namespace Pack {

namespace {

// Attributes that the installer evaluates as conditions, wherever they stand (names compared without
// regard to case, as the dialog readers compare them).
constexpr const char* kConditionAttributes[] = {"Condition",        "AutoCondition", "ShowCondition",
                                                "EnableCondition",  "UseOld",        "Recalculate",
                                                "StripExeExt",      "Skip",          "UseMainProgress"};

// Attributes whose value names a variable that the installer sets.
constexpr const char* kVariableSetters[] = {"Variable", "ResultVariable", "VarName"};

// The condition with every reference replaced by a number, so that only its own syntax is judged: the
// values substituted at run time are not known here.
std::string withNeutralReferences(const char* condition) {
    std::string text;
    for (const char* at = condition; *at;) {
        if (at[0] != '[' || !startsReference(at[1])) {
            text += *at++;
            continue;
        }
        text += '1';
        const char* end = std::strchr(at + 1, ']');
        if (!end)
            break;
        at = end + 1;
    }
    return text;
}

// The names a formula refers to with "$", by the installer's formula rules; an empty name for a "$"
// that names nothing.
std::vector<std::string> formulaNames(const char* formula) {
    std::vector<std::string> names;
    for (const char* at = formula ? std::strchr(formula, '$') : nullptr; at; at = std::strchr(at, '$')) {
        const char* end = at + 1;
        while (*end == '$' || *end == '_' || (*end >= '0' && *end <= '9') || (*end >= 'A' && *end <= 'Z') ||
               (*end >= 'a' && *end <= 'z'))
            ++end;
        names.emplace_back(at + 1, end);
        at = end;
    }
    return names;
}

class ValueRules {
public:
    explicit ValueRules(CheckReport& report)
        : report_(report), document_(report.document()), installer_(report.install().installer()) {}

    void run() {
        checkDefaultValues();
        checkConditions();
        checkControlVariables();
        checkReferences();
    }

private:
    int32_t lookUp(const std::string& name) {
        return installer_.getVariableManager()->getValue(name.c_str(), nullptr, 0);
    }

    void checkDefaultValues() {
        const int32_t element = document_.findNextTagByName("DefValues", -1);
        PIntArray children;
        if (element < 0 || document_.getChildTags(element, children) != 0)
            return;
        for (int32_t child : children) {
            if (!tagNamed(document_, child, "Value"))
                continue;
            const char* name = attributeOf(document_, child, "Name");
            const char* dataType = attributeOf(document_, child, "DataType");
            if (!name || !dataType) {
                report_.error(child, std::string("a Value without ") + (!name ? "a Name" : "a DataType") +
                                         ": the installer skips it");
                continue;
            }
            if (!findDefaultValueSource(dataType)) {
                report_.error(child, "the variable " + std::string(name) + " has the unknown DataType " +
                                         quoted(dataType) + ": the installer skips it");
                continue;
            }
            if (std::strcmp(dataType, "value") == 0 || std::strcmp(dataType, "checkfile") == 0)
                checkFormula(child, name, document_.tags[child].text);
        }
    }

    void checkFormula(int32_t tag, const char* variable, const char* formula) {
        for (const std::string& name : formulaNames(formula)) {
            if (name.empty()) {
                report_.error(tag, "the formula of " + std::string(variable) + " holds a \"$\" that names no "
                                   "variable: the installer cannot expand it");
            } else if (name[0] != '$' && lookUp(name) == kVariableNotFound) {
                report_.error(tag, "the formula of " + std::string(variable) + " refers to $" + name +
                                       ", which is no variable: the installer cannot expand it");
            }
        }
    }

    void checkCondition(int32_t tag, const char* what, const char* condition) {
        if (!condition || !*condition)
            return;
        if (evaluateExpandedCondition(withNeutralReferences(condition).c_str()) < 0) {
            report_.error(tag, std::string("the ") + what + " " + quoted(condition) +
                                   " does not parse: the installer counts it as true");
        }
    }

    void checkConditions() {
        for (int32_t tag = 0; tag < document_.getTagCount(); ++tag) {
            const PXMLAttributeList* attributes = document_.tags[tag].attributes;
            for (int32_t i = 0; attributes && i < attributes->count(); ++i) {
                const PXMLAttribute& attribute = (*attributes)[i];
                for (const char* name : kConditionAttributes) {
                    if (equalsNoCase(attribute.name, name))
                        checkCondition(tag, attribute.name, attribute.value);
                }
                if (equalsNoCase(attribute.name, "Enable") && equalsNoCase(document_.tags[tag].name, "Field"))
                    checkCondition(tag, "Enable", attribute.value);
            }
        }
        const int32_t check = document_.findTag("TarvoGroupInstallation/Installation/GlobalSettings/PreviousInstallationCheck", -1,
                                                nullptr);
        if (check >= 0)
            checkCondition(check, "PreviousInstallationCheck", document_.tags[check].text);
    }

    void checkControlVariables() {
        CapturedLog log;
        PConsole* previous = installer_.getLogSink();
        installer_.setLogSink(&log, 1);
        const bool missing = installer_.readControlVariables();
        installer_.setLogSink(previous, 1);
        const int32_t element = document_.findNextTagByName("InstallerControlVariables", -1);
        if (missing) {
            report_.warning(report_.root(), "the description has no InstallerControlVariables: the installer "
                                            "reports none of its states (an earlier installation, an error, ...)");
            return;
        }
        for (const std::string& line : log.takeLines()) {
            if (line.rfind("WARNING: ", 0) == 0)
                report_.warning(element, line.substr(9));
        }
    }

    // Every name that something gives a value: a default value, a field, a trigger, a button's
    // assignment, a control variable, an action that stores its result.
    std::set<std::string> namesGivenAValue() {
        std::set<std::string> names;
        for (int32_t tag = 0; tag < document_.getTagCount(); ++tag) {
            const PXMLTag& element = document_.tags[tag];
            if (equalsNoCase(element.name, "Field") && element.text)
                names.insert(element.text);
            for (const char* setter : kVariableSetters) {
                if (const char* name = findAttribute(document_, tag, setter))
                    names.insert(name);
            }
            if (const char* action = findAttribute(document_, tag, "Action")) {
                for (const std::string& assigned : referencedNames(action))
                    names.insert(assigned);
            }
        }
        for (int32_t role = kFirstControlVariable; role <= kLastControlVariable; ++role)
            names.insert(installer_.getControlVariableName(role));
        return names;
    }

    // The stored variable a reference names, or "" for one the installer answers itself (a predefined
    // name, an environment variable, a path into the description, an embedded installation's variable).
    std::string storedName(std::string reference) {
        if (!reference.empty() && reference[0] == '?')
            reference.erase(0, 1);
        reference = reference.substr(0, reference.find(':'));
        if (reference.empty() || reference[0] == '$' || reference.find('/') != std::string::npos ||
            installer_.getPredefinedValue(reference.c_str(), nullptr, 0) != kVariableNotFound)
            return "";
        return reference;
    }

    void checkText(int32_t tag, const char* text, const std::set<std::string>& given, std::set<std::string>& warned) {
        for (const std::string& reference : referencedNames(text)) {
            const std::string name = storedName(reference);
            if (name.empty() || given.contains(name) || lookUp(name) != kVariableNotFound ||
                !warned.insert(name).second)
                continue;
            report_.warning(tag, "the variable [" + name + "] is used but never given a value (no default value, "
                                 "field, trigger or button sets it)");
        }
    }

    void checkReferences() {
        const std::set<std::string> given = namesGivenAValue();
        std::set<std::string> warned;
        for (int32_t tag = 0; tag < document_.getTagCount(); ++tag) {
            const PXMLTag& element = document_.tags[tag];
            checkText(tag, element.text, given, warned);
            for (int32_t i = 0; element.attributes && i < element.attributes->count(); ++i)
                checkText(tag, (*element.attributes)[i].value, given, warned);
        }
    }

    CheckReport& report_;
    const PXML& document_;
    Installer& installer_;
};

} // namespace

void checkValues(CheckReport& report) {
    ValueRules(report).run();
}

} // namespace Pack
