/*
 * Turns the Button children of a dialog element into records appended to dialog.buttons.
 * readButtons walks the children and hands each Button to readButton, which skips one without a
 * text or a coordinate, fills a local record and appends it only when it is complete. The flags
 * build up in readActionAndFlags: first from the attributes, then from a ready-made Name, which
 * comes last so that its shift and action win. Flags are only added, so what an attribute implied
 * stays set.
 */
#include "description/ButtonReader.h"

#include <bit>

#include "core/PString.h"
#include "core/Pxml.h"
#include "core/TextFunctions.h"
#include "description/DescriptionAttributes.h"
#include "description/DescriptionContext.h"
#include "description/DialogRecord.h"

namespace {

// Caps the Action attribute well below the record's 2048-byte buffer; the actions of the named
// buttons are copied without this limit.
constexpr size_t kActionAttributeLimit = 511;

// Ready-made buttons: what a Name sets over the Action and DialogShift attributes.
struct NamedButton {
    const char* name;
    // False leaves the shift read from DialogShift in place, and the shift member is then not
    // used.
    bool setsShift;
    int32_t shift;
    uint32_t flags;
    const char* action;  // null: unchanged
};

constexpr NamedButton kNamedButtons[] = {
    {"Next", true, 1, kButtonMovesFlow | kButtonDefault, nullptr},
    {"Back", true, -1, kButtonMovesFlow, nullptr},
    {"Cancel", false, 0, kButtonHasAction, "Cancel"},
    {"Help", false, 0, kButtonHasAction, "Help"},
    {"Customize", true, 1, kButtonMovesFlow | kButtonHasAction, "[CUSTOMIZE]='1'"},
    {"Express", true, -1, kButtonMovesFlow | kButtonHasAction, "[CUSTOMIZE]='0'"},
};

// Unknown words add no bit, and a null style gives 0. More than one bit is only logged:
// "Exit;Back" logs the error and still returns 2 | 8 = 10.
uint32_t styleBits(const char* style, PConsole* log) {
    if (!style)
        return 0;
    PStringArray words(16);
    KUtils::splitInto(style, ';', words, 0);
    uint32_t bits = 0;
    for (PString* word : words) {
        const char* text = PString::text(word);
        if (equalsNoCase(text, "Exit"))
            bits |= kButtonStyleExit;
        else if (equalsNoCase(text, "Iconize"))
            bits |= kButtonStyleIconize;
        else if (equalsNoCase(text, "Back"))
            bits |= kButtonStyleBack;
    }
    if (std::popcount(bits) > 1)
        logLine(log, "ERROR: A button's style can be only one of the following \"Exit\", \"Iconize\" or \"Back\"");
    return bits;
}

void readActionAndFlags(const PXML& document, int32_t node, ButtonRecord& button) {
    if (const char* action = findAttribute(document, node, "Action")) {
        button.flags |= kButtonHasAction;
        copyTextLimited(button.action, sizeof button.action, action, kActionAttributeLimit);
        // These two actions move the flow without a shift, so the flags become 2 | 1 = 3.
        if (equalsNoCase(action, "ExitConfirmed") || equalsNoCase(action, "ReturnFromExit"))
            button.flags |= kButtonMovesFlow;
    }
    button.dialogShift = integerAttribute(document, node, "DialogShift", 0);
    if (button.dialogShift != 0)
        button.flags |= kButtonMovesFlow;
    // Disableable and LinkStyle count only when exactly 1, while Default counts for any nonzero
    // number.
    if (integerAttribute(document, node, "Disableable", 0) == 1)
        button.flags |= kButtonDisableable;
    if (integerAttribute(document, node, "LinkStyle", 0) == 1)
        button.flags |= kButtonLinkStyle;
    if (integerAttribute(document, node, "Default", 0) != 0)
        button.flags |= kButtonDefault;

    // Runs after the attributes because it overwrites them. With DialogShift="2" and Action="X",
    // the Name "Back" makes the shift -1 and leaves X, since that entry has no action of its own;
    // the Name "Cancel" leaves the shift at 2 and makes the action Cancel.
    const char* name = findAttribute(document, node, "Name");
    for (const NamedButton& named : kNamedButtons) {
        if (!equalsNoCase(name, named.name))
            continue;
        if (named.setsShift)
            button.dialogShift = named.shift;
        button.flags |= named.flags;
        if (named.action)
            copyText(button.action, named.action);
        break;
    }
}

void readButton(const DescriptionContext& context, DialogRecord& dialog, int32_t node) {
    const PXML& document = context.document;
    const char* label = document.tags[node].text;
    if (!label || !*label)
        return;
    // Presence is tested separately, as a missing coordinate could not be told from a real 0 once
    // integerAttribute has put in its default.
    if (!findAttribute(document, node, "x") || !findAttribute(document, node, "y")) {
        logLine(context.log, "WARNING: Button tag with no specified coordinates");
        return;
    }
    ButtonRecord button;
    ElementLayout& layout = button.layout;
    layout.x = integerAttribute(document, node, "x", 0);
    layout.y = integerAttribute(document, node, "y", 0);
    layout.width = integerAttribute(document, node, "w", 80);
    layout.height = integerAttribute(document, node, "h", 30);
    layout.horizontalAlignment = parseHorizontalAlignment(findAttribute(document, node, "HAlign"), false);
    layout.verticalAlignment = parseVerticalAlignment(findAttribute(document, node, "VAlign"), false);
    readActionAndFlags(document, node, button);
    copyText(button.label, label);
    copyText(button.condition, findAttribute(document, node, "Condition"));
    copyText(button.enableCondition, findAttribute(document, node, "EnableCondition"));
    layout.colours[kButtonNormalColours] = {context.colourAttribute(node, "BkgColour"),
                                            context.colourAttribute(node, "FgColour")};
    layout.colours[kButtonActiveColours] = {context.colourAttribute(node, "ActiveBkgColour"),
                                            context.colourAttribute(node, "ActiveFgColour")};
    layout.style = styleBits(findAttribute(document, node, "Style"), context.log);
    layout.fontSize = readFontSize(document, node, context.log);
    layout.fontWeight = parseFontWeight(findAttribute(document, node, "FontWeight"));
    layout.extra = 0;
    appendRecord(dialog.buttons, button);
}

} // namespace

int32_t readButtons(const DescriptionContext& context, DialogRecord& dialog) {
    PIntArray children;
    // Without a usable element nothing is appended, and the count of records already there is
    // returned.
    if (!context.document.getTag(dialog.node) || context.document.getChildTags(dialog.node, children) < 0)
        return dialog.buttons.count;
    for (const int32_t child : children) {
        if (equalsNoCase(context.document.tags[child].name, "Button"))
            readButton(context, dialog, child);
    }
    return dialog.buttons.count;
}
