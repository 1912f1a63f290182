#include "description/FieldReader.h"

#include <string>

#include "core/PConsole.h"
#include "core/Pxml.h"
#include "description/DescriptionAttributes.h"
#include "description/DescriptionContext.h"
#include "description/DialogRecord.h"

namespace {

// The trigger that keeps the disk-space evaluator informed of a tracked variable: run when the dialog
// is entered, while it is shown and when it is left.
bool appendDiskSpaceTrigger(DialogRecord& dialog, const char* variable) {
    TriggerRecord* trigger = appendRecord(dialog.triggers);
    if (!trigger)
        return false;
    const std::string reference = std::string("[") + variable + "]";
    trigger->evaluateOn = kTriggerOnStart | kTriggerOnDynamic | kTriggerOnEnd;
    trigger->type = kTriggerDiskSpace;
    trigger->set(variable, reference.c_str(), nullptr);
    return true;
}

void readField(const DescriptionContext& context, DialogRecord& dialog, int32_t node) {
    const PXML& document = context.document;
    const char* variable = document.tags[node].text;

    FieldRecord* field = appendRecord(dialog.fields);
    if (!field)
        return;
    field->set(findAttribute(document, node, "Label"), variable, findAttribute(document, node, "Content"),
               findAttribute(document, node, "Condition"), findAttribute(document, node, "Description"),
               findAttribute(document, node, "Enable"), findAttribute(document, node, "ValidationVariable"),
               findAttribute(document, node, "Tooltip"), findAttribute(document, node, "Style"));
    field->type = fieldTypeCode(findAttribute(document, node, "Type"));

    ElementLayout& layout = field->layout;
    layout.x = integerAttribute(document, node, "x", -1);
    layout.y = integerAttribute(document, node, "y", -1);
    layout.width = integerAttribute(document, node, "w", -1);
    layout.height = integerAttribute(document, node, "h", -1);
    layout.style = 0;
    layout.horizontalAlignment = parseHorizontalAlignment(findAttribute(document, node, "HAlign"), true);
    layout.verticalAlignment = parseVerticalAlignment(findAttribute(document, node, "VAlign"), true);
    layout.fontSize = readFontSize(document, node, context.log);
    layout.fontWeight = parseFontWeight(findAttribute(document, node, "FontWeight"));
    layout.colours[kFieldLabelColours].foreground = context.colourAttribute(node, "LabelColour");
    layout.colours[kFieldInputColours] = {context.colourAttribute(node, "InputBkgColour"),
                                          context.colourAttribute(node, "InputFgColour")};
    layout.colours[kFieldButtonColours] = {context.colourAttribute(node, "ButtonBkgColour"),
                                           context.colourAttribute(node, "ButtonFgColour")};
    layout.colours[kFieldInvalidColours] = {context.colourAttribute(node, "InvalidBkgColour"),
                                            context.colourAttribute(node, "InvalidFgColour")};
    layout.extra = static_cast<uint32_t>(integerAttribute(document, node, "AlignPositionX", 0));

    // Appending the trigger may move nothing the field points to: fields and triggers are two lists.
    if (variable && *variable && context.isVariableObserved && context.isVariableObserved(variable))
        appendDiskSpaceTrigger(dialog, variable);
}

} // namespace

uint32_t fieldTypeCode(const char* type) {
    static constexpr struct {
        const char* name;
        uint32_t code;
    } kTypes[] = {
        {"Directory", kFieldDirectory},   {"CheckBox", kFieldCheckBox}, {"RadioButtons", kFieldRadioButtons},
        {"InstallParameter", kFieldInstallParameter}, {"EditBox", kFieldEditBox},
        {"Password", kFieldPassword},     {"DiskSpace", kFieldDiskSpace},
        {"TextWithLinks", kFieldTextWithLinks},
    };
    for (const auto& entry : kTypes) {
        if (equalsNoCase(type, entry.name))
            return entry.code;
    }
    return kFieldUnknown;
}

int32_t readFields(const DescriptionContext& context, DialogRecord& dialog) {
    PIntArray children;
    if (!context.document.getTag(dialog.node) || context.document.getChildTags(dialog.node, children) < 0)
        return 0;
    for (const int32_t child : children) {
        if (equalsNoCase(context.document.tags[child].name, "Field"))
            readField(context, dialog, child);
    }
    return 0;
}
