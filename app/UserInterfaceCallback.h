// The procedure that the user interface runs before any dialog (userInterfaceCallback) and the main
// routine of an installation run (installationMain). The callback checks administrator rights (skipped for
// an unpack folder), tests that the unpack folder can be written, connects the installer to the run's
// log, arguments and variables, and runs the main routine; an error it gets back is logged and shown, and
// its first code becomes the run's result. installationMain finds the package, reads the description
// early, applies the description's command-line overrides, shows the usage on -help, checks the file for
// damage and hands over to the DialogManager.
//
// A returned chain means: empty = success; first code 1 = stop without error (the result was stored with
// setResult); a negative first code = error.
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"

struct CallbackContext;

// `context` is a CallbackContext. Returns the run's result.
int32_t userInterfaceCallback(void* context);

KUtils::ErrorRecord* installationMain(KUtils::ErrorRecord*& error, CallbackContext& context);
