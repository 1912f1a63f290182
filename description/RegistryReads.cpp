// What the engine answers for the registry reads without its Windows kind: nothing is found.
#include "description/Installer.h"

// Ignores place, key and value name. The buffer is emptied where it can hold a NUL, so a caller
// that reads it despite the failure finds an empty text.
int32_t Installer::getWinRegStr(const char*, const char*, const char*, char* buffer, int32_t size, bool) {
    if (buffer && size > 0)
        buffer[0] = '\0';
    return -1;
}

int32_t Installer::getWinRegValue(const char*, const char*, const char*, char* buffer, int32_t size,
                                  const char*, char, bool) {
    if (buffer && size > 0)
        buffer[0] = '\0';
    return -1;
}

// Reports through the error record instead of a number and leaves the output text handle as the
// caller passed it.
KUtils::ErrorRecord* Installer::getWinRegStrMatch(KUtils::ErrorRecord*& error, PString*&, const char*,
                                                  const char*, const char*, const char*, const char*,
                                                  const char*) {
    return KUtils::makeError(error, "Installer::getWinRegStrMatch", -1,
                             "Not available in the installation engine without its system layer");
}
