// The temporary folder of the machine and new files with random names in it.
//
//   PString* log = nullptr;
//   if (!KUtils::createUniqueFile(log, KUtils::getTempDirPath(), "kelpuninst_", ".log")) ... // no file
#pragma once

#include "core/PString.h"

namespace KUtils {

// The temporary folder as UTF-8 with its trailing "\" (the user's Temp folder, "C:\Temp\" when the system
// gives none). Read once per machine and kept; the text stays valid for the life of the process.
const char* getTempDirPath();

// Creates a new empty file named `directory` + `prefix` + a random part (a-z, 0-9) + `extension` (the texts
// are joined as they are: a directory ends with its separator) and gives its path. A name that exists
// already is drawn again; any other failure ends at once. Null in `out` when no file was created.
PString*& createUniqueFile(PString*& out, const char* directory, const char* prefix, const char* extension);
PString*& createUniqueFile(PString*& out, const char* directory, const char* prefix);

} // namespace KUtils
