// UIConfiguration: the description's choice of frameless dialogs and of the versions of the
// interface's own controls (0 selects the classic control; 1 also switches colour defaults of the
// theme, ColourThemeDefaults.h). Read once, before the dialogs, from the first UIConfiguration element.
//
//   UIConfiguration configuration;
//   readUIConfiguration(document, log, configuration);
//   if (configuration.frameless) ...
#pragma once

#include <cstdint>

class PXML;
class PConsole;

struct UIConfiguration {
    uint32_t frameless = 0;  // DialogsStyle is exactly "Frameless"
    int32_t dialogButtonsVersion = 0;
    int32_t linkButtonsVersion = 0;
    int32_t checkBoxVersion = 0;
    int32_t progressBarVersion = 0;
    int32_t radioButtonVersion = 0;
    int32_t directoryFieldVersion = 0;
    int32_t editBoxFieldVersion = 0;
};

// Without a UIConfiguration element nothing changes. Each version element sets its field to the strict
// decimal number of its text, or to 0 (logging "WARNING: Failed parsing value of %s (integer expected,
// got: %s)" for a text that does not read). Returns 0: the reader never fails.
int32_t readUIConfiguration(const PXML& document, PConsole* log, UIConfiguration& configuration);
