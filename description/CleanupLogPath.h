// Where the per-machine cleanup log lies: tarvo_installs_cleanup.log in the maker's folder under the
// common program-files folder. The initialisation tells the description about it (CleanupLogFile); the
// cleanup reads and writes it.
//
//   PString* path = getCleanupLogPath();   // "C:\Program Files\Common Files\TarvoGroup\tarvo_installs_cleanup.log"
#pragma once

#include "core/PString.h"

// A new text with the path, built at each call; null when the common program-files folder cannot be had.
PString* getCleanupLogPath();
