// The rules behind the typed fields' validity and the page's validation result, which need no toolkit:
// a required text is valid when it is not empty (after trimming, for the kinds that trim); a page with an
// invalid field reports installer state 4, else the installer's state with 4 given back as 0; a commit
// of typed text re-lays out the page's fields when the value turns empty or stops being empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "description/InstallerState.h"

// The parts bit of updateDialog that re-lays out the page's fields.
inline constexpr uint32_t kDialogPartFields = 2;
// The dependency bit of a variable that the page's triggers mention.
inline constexpr uint32_t kDependentTriggers = 1;

// "Free space: 1.5 GB, Required space: 2.0 KB": what a disk-space row shows of its destination.
std::string diskSpaceText(int64_t freeBytes, int64_t requiredBytes);
// The parts of a field's list text (options, destinations, tips) between separators; a null text has one
// empty part when empty parts are kept, none otherwise.
std::vector<std::string> splitFieldText(const char* text, char separator, bool keepEmpty);
// A text-with-links Content cut at every "{" and "}" (empty pieces kept): even pieces are text, odd
// ones links.
std::vector<std::string> linkTextPieces(const char* content);
// Whitespace stripped from both ends.
std::string trimmedText(const std::string& text);
bool isRequiredTextValid(const std::string& text, bool trim);
int32_t pageValidationResult(bool anyInvalid, int32_t installerState);
// Whether a commit from `before` (when it could be read) to `after` makes or ends an empty value.
bool emptinessChanged(bool beforeRead, const std::string& before, const std::string& after);
// The parts a typed commit updates: those that mention the variable, and the fields as well when its
// emptiness changed or a trigger mentions it (a tracked destination's disk-space update, whose new
// figures only a layout of the fields shows).
uint32_t committedParts(uint32_t dependents, bool emptiness);
