// The debug log of a run: its level (the command line's -debug and the environment variable
// TARVO_INSTALLER_DEBUG, the larger wins, at most 4) and its file "installer_debug[...].log" in the
// temporary folder, dated to the minute from level 2 on and to the second from level 3 on, so that
// verbose runs keep their logs apart. Without a level the sink stays closed and every line is dropped.
//
//   const int32_t level = openDebugLog(&log, commandLineLevel);   // prints where the log went
#pragma once

#include <cstdint>
#include <string>

#include "platform/LocalTime.h"

class PConsole;

// The name of the environment variable that switches the debug log on ("true", or a level).
inline constexpr char kDebugEnvironmentVariable[] = "TARVO_INSTALLER_DEBUG";

// The level the environment asks for: 0 when the variable is unset, 1 for "true" (any case), else the
// value's leading decimal integer.
int32_t environmentDebugLevel();

// "installer_debug" + the time part of the level + ".log".
std::string debugLogFileName(int32_t level, const Platform::LocalTime& time);

// Opens the debug log on `log` when the level (the larger of `commandLineLevel` and the environment's)
// is 1 or more, telling on standard output where it went or that it could not be made. Returns the
// level, cut to 0..4.
int32_t openDebugLog(PConsole* log, int32_t commandLineLevel);
