/*
 * Answers the base class's package-entry query with a -1 "Not implemented" error, leaving the
 * caller's data untouched.
 */
#include "description/InstallExchangeInfo.h"

KUtils::ErrorRecord* InstallExchangeInfo::GetAliasData(KUtils::ErrorRecord*& error, const char* alias,
                                                       AliasData& data) {
    (void)alias;
    (void)data;
    return KUtils::makeError(error, "InstallExchangeInfo::GetAliasData", -1, "Not implemented");
}
