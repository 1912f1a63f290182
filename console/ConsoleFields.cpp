#include "console/ConsoleFields.h"

#include <cstdio>
#include <string>

#include "core/ErrorChain.h"
#include "core/InstallerTexts.h"
#include "core/PStringBuilder.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/DiskSpaceEvaluator.h"
#include "description/VariableManager.h"

namespace ConsoleInterface {

namespace {

constexpr size_t kTextAnswerSize = 1560;
constexpr int32_t kCheckboxValueSize = 16;
constexpr int32_t kRadioValueSize = 512;

enum class TextKind { Directory, Plain, Password };

// The variable's value read as "%d"; `fallback` when it is no number.
int32_t readNumber(const VariableManager& variables, const char* name, int32_t size, int32_t fallback) {
    std::string value(static_cast<size_t>(size), '\0');
    variables.getValue(name, value.data(), size);
    int number = 0;
    return std::sscanf(value.c_str(), "%d", &number) == 1 ? number : fallback;
}

void storeNumber(VariableManager& variables, const char* name, int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    variables.setValue(name, text);
}

// Null when the field's condition does not hold (or the installer has no variables).
VariableManager* variablesOfAskedField(const FieldRecord& field, InstallExchangeInfo& installer) {
    VariableManager* variables = installer.getVariableManager();
    if (!variables || variables->evaluateCondition(field.condition) == 0)
        return nullptr;
    return variables;
}

int32_t askText(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer, TextKind kind) {
    VariableManager* variables = variablesOfAskedField(field, installer);
    if (!variables)
        return 0;
    char current[kTextAnswerSize] = "";
    char raw[kTextAnswerSize] = "";
    variables->getValue(field.variable, current, sizeof current);
    variables->getValueCopy(field.variable, raw, sizeof raw);
    char answer[kTextAnswerSize] = "";
    if (!provider.getText(field.label, answer, sizeof answer, current, raw, kind != TextKind::Password))
        std::snprintf(answer, sizeof answer, "%s", raw);
    if (kind == TextKind::Directory)
        KUtils::normalizePath(answer);
    else if (kind == TextKind::Plain)
        KUtils::trim(answer);
    variables->setValue(field.variable, answer);
    return 1;
}

// The option labels of a RadioButtons field, each with its description when every label has one.
PStringArray radioLabels(const FieldRecord& field) {
    PStringArray labels;
    PStringArray descriptions;
    KUtils::splitInto(field.content, ';', labels);
    KUtils::splitInto(field.description, ';', descriptions);
    if (labels.count >= descriptions.count) {
        for (int32_t i = 0; i < descriptions.count; ++i) {
            PString* joined = PString::concat3(PString::text(labels[i]), ": ", PString::text(descriptions[i]));
            PString::moveAssign(labels[i], joined);
        }
    }
    return labels;
}

} // namespace

int32_t DirectoryField::ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) {
    return askText(field, provider, installer, TextKind::Directory);
}

int32_t PlainTextField::ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) {
    return askText(field, provider, installer, TextKind::Plain);
}

int32_t PasswordField::ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) {
    return askText(field, provider, installer, TextKind::Password);
}

int32_t CheckboxField::ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) {
    VariableManager* variables = variablesOfAskedField(field, installer);
    if (!variables)
        return 0;
    int32_t defaultIndex = readNumber(*variables, field.variable, kCheckboxValueSize, -1);
    if (defaultIndex != 0 && defaultIndex != 1)
        defaultIndex = -1;
    storeNumber(*variables, field.variable, provider.askChoice(field.label, defaultIndex, "no", "yes", 0, 1));
    return 1;
}

int32_t RadioField::ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) {
    VariableManager* variables = variablesOfAskedField(field, installer);
    if (!variables)
        return 0;
    const PStringArray labels = radioLabels(field);
    std::string enabled(static_cast<size_t>(labels.count), '\1');
    if (field.enable[0] != '\0') {
        PStringArray conditions;
        KUtils::splitInto(field.enable, '|', conditions);
        for (int32_t i = 0; i < labels.count && i < conditions.count; ++i)
            enabled[static_cast<size_t>(i)] = variables->evaluateCondition(PString::text(conditions[i])) != 0;
    }
    int32_t defaultIndex = readNumber(*variables, field.variable, kRadioValueSize, -1);
    if (defaultIndex < 0 || defaultIndex >= labels.count)
        defaultIndex = -1;
    const int32_t choice = provider.askList(field.label, defaultIndex, labels,
                                            reinterpret_cast<const uint8_t*>(enabled.data()));
    storeNumber(*variables, field.variable, choice);
    return 1;
}

int32_t DiskSpaceField::ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) {
    PStringArray destinations;
    KUtils::splitInto(field.content, ';', destinations);
    DiskSpaceEvaluator* evaluator = installer.getDiskSpaceEvaluator();
    if (destinations.count == 0 || !evaluator || !variablesOfAskedField(field, installer))
        return 0;
    DiskSpaceResultList results;
    KUtils::ErrorRecord* error = nullptr;
    PStringBuilder text;
    // A failed evaluation is shown instead of the sizes, so that the person knows why there are none.
    if (evaluator->evaluateDiskSpace(error, destinations, results))
        text.append(KUtils::getErrorString(error).c_str());
    KUtils::releaseError(error);
    for (int32_t i = 0; i < results.count; ++i) {
        PString* free = formatByteSize(results[i].free);
        PString* required = formatByteSize(results[i].required);
        if (i > 0)
            text.append("\n");
        text.appendFormat("%s : Free space %s, Required space %s", PString::text(results[i].directory),
                          PString::text(free), PString::text(required));
        PString::release(free);
        PString::release(required);
    }
    provider.showInformation(text.getText() ? text.getText() : "");
    return 1;
}

std::unique_ptr<ConsoleField> makeConsoleField(uint32_t type) {
    switch (type) {
    case kFieldDirectory:
        return std::make_unique<DirectoryField>();
    case kFieldCheckBox:
        return std::make_unique<CheckboxField>();
    case kFieldRadioButtons:
        return std::make_unique<RadioField>();
    case kFieldEditBox:
        return std::make_unique<PlainTextField>();
    case kFieldPassword:
        return std::make_unique<PasswordField>();
    case kFieldDiskSpace:
        return std::make_unique<DiskSpaceField>();
    default:
        return nullptr;
    }
}

} // namespace ConsoleInterface
