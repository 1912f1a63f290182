// The expansion of %NAME% references in a REG_EXPAND_SZ text by the process environment, by the rules
// Windows applies: a reference to a variable that is set becomes its value; a name that is not set (or is
// empty, as in "%%") stays as written, both '%' included, and the scan goes on after its closing '%'; a
// '%' without a closing one is kept with the rest of the text. Values are not expanded again.
//
//   PString* text = nullptr;
//   KUtils::expandEnvironmentReferences("%SystemRoot%\\system32;%UNSET%", text);
//   // "C:\Windows\system32;%UNSET%" where SystemRoot is C:\Windows
#pragma once

#include "core/PString.h"

namespace KUtils {

// The expanded text in `out` (what it held is released); a null text gives a null handle. False, with
// `out` untouched, when memory ran out.
bool expandEnvironmentReferences(const char* text, PString*& out);

} // namespace KUtils
