// What the engine answers for the registry reads without its Windows kind: nothing is found.
#include "description/Installer.h"

int32_t Installer::getWinRegStr(const char* place, const char* key, const char* valueName, char* buffer,
                                int32_t size, bool view32) {
    (void)place;
    (void)key;
    (void)valueName;
    (void)view32;
    if (buffer && size > 0)
        buffer[0] = '\0';
    return -1;
}

int32_t Installer::getWinRegValue(const char* place, const char* keyPattern, const char* valueName,
                                  char* buffer, int32_t size, const char* preferredKey, char wildcard,
                                  bool view32) {
    (void)place;
    (void)keyPattern;
    (void)valueName;
    (void)preferredKey;
    (void)wildcard;
    (void)view32;
    if (buffer && size > 0)
        buffer[0] = '\0';
    return -1;
}

KUtils::ErrorRecord* Installer::getWinRegStrMatch(KUtils::ErrorRecord*& error, PString*& result,
                                                  const char* place, const char* keyName,
                                                  const char* matchKey, const char* valueName,
                                                  const char* matchValueName, const char* matchValue) {
    (void)result;
    (void)place;
    (void)keyName;
    (void)matchKey;
    (void)valueName;
    (void)matchValueName;
    (void)matchValue;
    return KUtils::makeError(error, "Installer::getWinRegStrMatch", -1,
                             "Not available in the installation engine without its system layer");
}
