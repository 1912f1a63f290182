// The description check of `installer-pack check` and `build`: reads an installation description with
// the installer's own code (its parser, its model and its initialisation sequence, in installation and in
// uninstallation mode, with the default values) and reports what the installer would refuse or fail on
// (errors) and what it reads differently from what it looks like (warnings), each with its line.
//
//   std::vector<Pack::CheckFinding> findings = Pack::checkDescription(xmlText, "C:\\project\\payload");
//   std::fputs(Pack::formatFindings("install.xml", findings).c_str(), stderr);
//   if (Pack::hasErrors(findings)) ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Pack {

enum class Severity { Error, Warning };

struct CheckFinding {
    int32_t line = 0;   // from 1; 0 when it belongs to no line
    Severity severity = Severity::Error;
    std::string text;
};

// `payloadFolder`: where the file sets' paths start; empty: the payload is not looked at. The findings
// come in the order of their lines.
std::vector<CheckFinding> checkDescription(const std::string& text, const std::string& payloadFolder);

bool hasErrors(const std::vector<CheckFinding>& findings);

// One line per finding: "FILE:LINE: error: text" (or "warning"); control characters of the texts shown
// escaped.
std::string formatFindings(const std::string& file, const std::vector<CheckFinding>& findings);

} // namespace Pack
