// The usage text of the installer: the options a person may give, the basic ones always and the advanced
// ones from help level 2 on, shown as an information message of the user interface.
//
//   printUsage(ui, arguments.help);
#pragma once

#include <cstdint>
#include <string>

class InstallerUI;

// The text for a help level; `program` names the executable in the head line.
std::string usageText(const char* program, int32_t helpLevel);

// Shows usageText for the installer's own file name (no title, information, no flags).
void printUsage(InstallerUI* ui, int32_t helpLevel);
