/*
 * Gives dialogs and their elements the theme's colours wherever the description set none.
 * applyColourTheme needs the theme and the dialogs already read; with a theme it runs
 * applyThemeDefaults on each dialog and on the exit confirmation, and that goes on to sub-dialogs,
 * static elements, fields and buttons. The colours pass through fill, which leaves set values
 * alone, so explicit colours win and among several fills the first set source counts. Without a
 * theme no colour changes, and only the theme flag may be raised.
 */
#include "description/ColourThemeDefaults.h"

#include "description/ColourTheme.h"
#include "description/UiConfiguration.h"

namespace {

// A source that is itself kColourNotSet changes nothing, so a later fill can still supply the
// colour.
void fill(uint32_t& colour, uint32_t source) {
    if (colour == kColourNotSet)
        colour = source;
}

// Only the first colour pair is used. The dialog's background must already be filled, because
// texts, images and slide shows take it over.
void applyToStaticElement(const ColourTheme& theme, const DialogRecord& dialog, StaticElementRecord& element) {
    ColourPair& pair = element.layout.colours[0];
    switch (element.kind) {
    case kStaticText:
        fill(pair.background, dialog.backgroundColour);
        fill(pair.foreground, theme.getColour(kThemeActiveText));
        break;
    case kStaticImage:
    case kStaticSlideShow:
        fill(pair.background, dialog.backgroundColour);
        break;
    case kStaticHLine:
    case kStaticBorder:
        fill(pair.foreground, theme.getColour(kThemeStaticElements));
        break;
    case kStaticRichEditText:
    case kStaticTaskList:
    case kStaticHtmlEditText:
    case kStaticPlainEditText:
        fill(pair.background, theme.getColour(kThemeListBackground));
        break;
    case kStaticProgress:
        fill(pair.background, theme.getColour(kThemeProgressBarBackground));
        fill(pair.foreground, theme.getColour(kThemeProgressBarForeground));
        break;
    case kStaticList:
        fill(pair.background, theme.getColour(kThemeListBackground));
        fill(pair.foreground, theme.getColour(kThemeActiveText));
        break;
    default:
        break;
    }
}

// Each of the two field types is switched by its own version number, so check boxes can have this
// look while radio buttons do not.
bool hasNewerCheckLook(const FieldRecord& field, const UIConfiguration& configuration) {
    return (field.type == kFieldCheckBox && configuration.checkBoxVersion == 1) ||
           (field.type == kFieldRadioButtons && configuration.radioButtonVersion == 1);
}

void applyToField(const ColourTheme& theme, const UIConfiguration& configuration, const DialogRecord& dialog,
                  FieldRecord& field) {
    ColourPair& label = field.layout.colours[kFieldLabelColours];
    ColourPair& input = field.layout.colours[kFieldInputColours];
    ColourPair& button = field.layout.colours[kFieldButtonColours];
    ColourPair& invalid = field.layout.colours[kFieldInvalidColours];
    if (hasNewerCheckLook(field, configuration)) {
        // Here the three pairs stand for states: label for off, input for on, and button for the
        // hovered pad (foreground) and the check mark (background). The return keeps the ordinary
        // groups from filling what the theme left unset.
        fill(label.foreground, theme.getColour(kThemeCheckBoxTextOff));
        fill(label.background, theme.getColour(kThemeCheckBoxPadOff));
        fill(input.foreground, theme.getColour(kThemeCheckBoxTextOn));
        fill(input.background, theme.getColour(kThemeCheckBoxPadOn));
        fill(button.foreground, theme.getColour(kThemeCheckBoxPadHovered));
        fill(button.background, theme.getColour(kThemeCheckBoxCheckMark));
        return;
    }
    // A theme that names a field foreground gives labels the dialog's foreground.
    fill(label.foreground,
         theme.isSet(kThemeFieldForeground) ? dialog.foregroundColour : theme.getColour(kThemeActiveText));
    fill(label.background,
         theme.isSet(kThemeFieldBackground) ? theme.getColour(kThemeFieldBackground) : dialog.backgroundColour);
    fill(input.background, theme.getColour(kThemeInputBoxBackground));
    fill(input.foreground, theme.getColour(kThemeInputBoxText));
    fill(button.background, theme.getColour(kThemeButtonsBackground));
    fill(button.foreground, theme.getColour(kThemeButtonsText));
    fill(invalid.background, theme.getColour(kThemeInvalidFieldBackground));
    fill(invalid.foreground, theme.getColour(kThemeInvalidFieldForeground));
}

// The first group when the theme sets it, else the fallback colour.
uint32_t groupOr(const ColourTheme& theme, uint32_t group, uint32_t fallback) {
    return theme.isSet(group) ? theme.getColour(group) : fallback;
}

void applyToButton(const ColourTheme& theme, const UIConfiguration& configuration, ButtonRecord& button) {
    ColourPair& normal = button.layout.colours[kButtonNormalColours];
    ColourPair& active = button.layout.colours[kButtonActiveColours];
    if (configuration.dialogButtonsVersion == 1) {
        // A default button reads its own four groups, with no fallback to the ordinary button
        // groups when one is unset.
        const bool isDefault = (button.flags & kButtonDefault) != 0;
        fill(normal.foreground, theme.getColour(isDefault ? kThemeDefaultButtonText : kThemeButtonsText));
        fill(normal.background, theme.getColour(isDefault ? kThemeDefaultButtonBackground : kThemeButtonsBackground));
        fill(active.foreground,
             theme.getColour(isDefault ? kThemeDefaultActiveButtonText : kThemeActiveButtonsText));
        fill(active.background,
             theme.getColour(isDefault ? kThemeDefaultActiveButtonBackground : kThemeActiveButtonsBackground));
        const uint32_t titleBarStyles = kButtonStyleExit | kButtonStyleIconize | kButtonStyleBack;
        // Comes after the background fill above, so InactiveText reaches a title-bar button only
        // when that fill left the background unset.
        if ((button.layout.style & titleBarStyles) != 0)
            fill(normal.background, theme.getColour(kThemeInactiveText));
        return;
    }
    const bool isLink = (button.flags & kButtonLinkStyle) != 0;
    fill(normal.foreground, theme.getColour(isLink ? kThemeLinkButtons : kThemeButtonsText));
    fill(normal.background, theme.getColour(kThemeButtonsBackground));
    // Must follow the two fills of normal, which it falls back on: a button with its own FgColour,
    // no ActiveFgColour and no ActiveButtonsText in the theme keeps that FgColour while active.
    fill(active.foreground, groupOr(theme, kThemeActiveButtonsText, normal.foreground));
    fill(active.background, groupOr(theme, kThemeActiveButtonsBackground, normal.background));
}

bool hasOwnColour(const DialogRecord& dialog) {
    return dialog.backgroundColour != kColourNotSet || dialog.foregroundColour != kColourNotSet;
}

} // namespace

void applyThemeDefaults(const ColourTheme& theme, const UIConfiguration& configuration, DialogRecord& dialog) {
    // The dialog's own colours come first, since its static elements and fields read them below.
    fill(dialog.backgroundColour, theme.getColour(kThemeDialogBackground));
    fill(dialog.foregroundColour, theme.getColour(kThemeDialogForeground));
    if (dialog.hasSubDialogs()) {
        // A sub-dialog is filled from the theme, not from its parent: a background set on the
        // parent alone does not carry over.
        for (DialogRecord& subDialog : dialog.subDialogs)
            applyThemeDefaults(theme, configuration, subDialog);
    }
    for (StaticElementRecord& element : dialog.staticElements)
        applyToStaticElement(theme, dialog, element);
    for (FieldRecord& field : dialog.fields)
        applyToField(theme, configuration, dialog, field);
    for (ButtonRecord& button : dialog.buttons)
        applyToButton(theme, configuration, button);
}

void applyColourTheme(ColourTheme& theme, const UIConfiguration& configuration, DialogList& dialogs,
                      DialogRecord& exitConfirmation) {
    if (theme.hasTheme()) {
        for (DialogRecord& dialog : dialogs)
            applyThemeDefaults(theme, configuration, dialog);
        applyThemeDefaults(theme, configuration, exitConfirmation);
        return;
    }
    // One listed dialog with a colour of its own is enough to raise the flag; sub-dialogs and the
    // exit confirmation are not looked at. A further call would then take the branch above.
    for (const DialogRecord& dialog : dialogs) {
        if (hasOwnColour(dialog)) {
            theme.setThemeFlag(true);
            return;
        }
    }
}
