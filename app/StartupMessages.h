// How the start-up tells a person what went wrong before (and while) a user interface shows messages:
// an error chain as lines, and a line for standard error.
//
//   std::string text = formatErrorMessage(error, arguments.debugLevel >= 2);
//   showStartupError(text.c_str(), arguments.gui != 0);
#pragma once

#include <string>

#include "core/ErrorChain.h"

// One line per record of the chain, its message, preceded with `withSources` by "[source] (code): "
// ("<unknown>" for a record without a source); lines separated by CR LF.
std::string formatErrorMessage(const KUtils::ErrorRecord* chain, bool withSources);

// Prints the text and a line break to standard error. `useMessageBox` asks for a message box, which this
// system shows only once a graphical interface runs: before that the text goes to standard error as well,
// so that no message is lost.
void showStartupError(const char* text, bool useMessageBox);
