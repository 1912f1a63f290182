/*
 * Reads the description's colour theme into one colour for each standard group and a table of
 * custom groups, and answers colour lookups from both. read applies each ColourTheme element whose
 * condition holds through applyElement and applyChild; a later element overwrites only the groups
 * it names. Nothing is reset by read, so a second document adds to the first. Colour texts
 * beginning with "Group:" go to customGroup and others to the parser, and kColourNotSet stands for
 * a missing colour.
 */
#include "description/ColourTheme.h"

#include <cstring>

#include "core/ColorWithAlpha.h"
#include "core/Pxml.h"
#include "description/DescriptionAttributes.h"
#include "description/ElementLayout.h"
#include "description/VariableManager.h"

namespace {

// Indexed by ThemeGroup, so the order must match that enumeration; a name out of place would send
// its colours to another group.
constexpr const char* kGroupNames[kThemeGroupCount] = {
    "DialogBackground",
    "DialogForeground",
    "ListBackground",
    "InputBoxBackground",
    "InputBoxText",
    "LinkButtons",
    "ButtonsBackground",
    "ButtonsText",
    "ActiveButtonsBackground",
    "ActiveButtonsText",
    "ActiveText",
    "InactiveText",
    "HighlightedText",
    "ProgressBarForeground",
    "ProgressBarBackground",
    "FieldForeground",
    "FieldBackground",
    "InvalidFieldForeground",
    "InvalidFieldBackground",
    "StaticElements",
    "DefaultButtonBackground",
    "DefaultButtonText",
    "DefaultActiveButtonBackground",
    "DefaultActiveButtonText",
    "CheckBoxTextOff",
    "CheckBoxTextOn",
    "CheckBoxPadOff",
    "CheckBoxPadOn",
    "CheckBoxPadHovered",
    "CheckBoxCheckMark",
};

// An array rather than a pointer, so that sizeof counts the closing zero: 7 - 1 = 6 characters are
// skipped, and "Group:Accent" leaves "Accent".
constexpr const char kGroupPrefix[] = "Group:";
constexpr const char kCustomGroupElement[] = "CustomGroup";

// Only a condition that plainly holds applies a theme element: one with errors (-1) does not.
bool conditionApplies(const VariableManager& variables, const char* condition) {
    return variables.evaluateCondition(condition) == 1;
}

} // namespace

const char* themeGroupName(uint32_t group) {
    return group < kThemeGroupCount ? kGroupNames[group] : nullptr;
}

ColourTheme::ColourTheme() : customGroups_(10, 0.8f, 0.25f) {
    for (uint32_t& colour : colours_)
        colour = kColourNotSet;
}

int32_t ColourTheme::read(const PXML& document, const VariableManager& variables, PConsole* log) {
    for (int32_t element = document.findNextTagByName("ColourTheme", -1); element >= 0;
         element = document.findNextTagByName("ColourTheme", element)) {
        if (!conditionApplies(variables, findAttribute(document, element, "Condition")))
            continue;
        // Set as soon as the condition holds, even when no child of the element gives a colour.
        themeApplied_ = 1;
        applyElement(document, element, variables, log);
    }
    return 0;
}

void ColourTheme::applyElement(const PXML& document, int32_t element, const VariableManager& variables,
                               PConsole* log) {
    PIntArray children;
    if (document.getChildTags(element, children) < 0)
        return;
    // Standard groups first, then the custom groups, each in document order.
    for (const int32_t child : children) {
        // With this order a standard group naming "Group:Accent" sees the Accent of an earlier
        // ColourTheme element, not one set in its own.
        if (std::strcmp(document.tags[child].name, kCustomGroupElement) != 0)
            applyChild(document, child, variables, log);
    }
    for (const int32_t child : children) {
        if (std::strcmp(document.tags[child].name, kCustomGroupElement) == 0)
            applyChild(document, child, variables, log);
    }
}

void ColourTheme::applyChild(const PXML& document, int32_t child, const VariableManager& variables, PConsole* log) {
    const PXMLTag& tag = document.tags[child];
    if (!conditionApplies(variables, findAttribute(document, child, "Condition")) || !tag.text || !*tag.text)
        return;
    // Opacity applies only to a parsed colour; a group reference takes the stored colour as it is.
    // A reference to an unknown group yields kColourNotSet, which then overwrites the colour an
    // earlier element gave.
    const uint32_t colour = startsWithNoCase(tag.text, kGroupPrefix)
                                ? customGroup(tag.text + sizeof kGroupPrefix - 1)
                                : KUtils::parseColorWithAlpha(tag.text, findAttribute(document, child, "Opacity"));
    if (std::strcmp(tag.name, kCustomGroupElement) == 0) {
        const char* name = findAttribute(document, child, "Name");
        if (!name || !*name) {
            logLine(log, "WARNING: Theme custom group tag is missing 'Name' attribute!");
            return;
        }
        setCustomGroup(name, colour);
        return;
    }
    for (uint32_t group = 0; group < kThemeGroupCount; ++group) {
        if (equalsNoCase(tag.name, kGroupNames[group])) {
            colours_[group] = colour;
            return;
        }
    }
    logLine(log, "WARNING: Colour theme tag is not supported by installer: \"%s\"", tag.name);
}

void ColourTheme::setCustomGroup(const char* name, uint32_t colour) {
    const uint32_t slot = customGroups_.find(name);
    // find returns the capacity when the name is absent. A name already present gets its value
    // overwritten in place, so the last definition counts.
    if (slot != customGroups_.capacity) {
        customGroups_.slots[slot].value = colour;
        return;
    }
    customGroups_.insert(name, colour);
}

uint32_t ColourTheme::customGroup(const char* name) const {
    const uint32_t slot = customGroups_.find(name);
    return slot != customGroups_.capacity ? customGroups_.slots[slot].value : kColourNotSet;
}

uint32_t ColourTheme::resolveColour(const char* text) const {
    if (!text)
        return kColourNotSet;
    if (startsWithNoCase(text, kGroupPrefix))
        return customGroup(text + sizeof kGroupPrefix - 1);
    return KUtils::parseColorWithAlpha(text, nullptr);
}

bool ColourTheme::isSet(uint32_t group) const {
    return getColour(group) != kColourNotSet;
}
