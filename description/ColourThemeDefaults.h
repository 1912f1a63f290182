// Fills the colours that the description left unset in the dialog records from the colour theme: the
// dialogs' own colours, then their sub-dialogs, static elements (by kind), fields (check boxes and
// radio buttons of the newer look apart) and buttons (default buttons of the newer look apart). Only a
// colour that is still "not set" (0xffffff) is replaced.
//
//   applyColourTheme(theme, configuration, dialogs, exitConfirmation.record);
#pragma once

#include "description/DialogRecord.h"

class ColourTheme;
struct UIConfiguration;

// One dialog record, its sub-dialogs (when it has them), static elements, fields and buttons.
void applyThemeDefaults(const ColourTheme& theme, const UIConfiguration& configuration, DialogRecord& dialog);

// The step of the initialisation sequence: with a theme, the defaults go into every dialog in order and
// then into the exit-confirmation record. Without one, the theme flag is set when some dialog has a
// colour of its own.
void applyColourTheme(ColourTheme& theme, const UIConfiguration& configuration, DialogList& dialogs,
                      DialogRecord& exitConfirmation);
