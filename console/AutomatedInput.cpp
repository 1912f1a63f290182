#include "console/AutomatedInput.h"

#include <cstdio>

#include "core/ErrorChain.h"
#include "core/Pxml.h"
#include "core/SystemUtilsFiles.h"

namespace ConsoleInterface {

Automated::Automated(const char* configFile, bool uninstall, ConsoleStreams& console)
    : uninstall_(uninstall), console_(console) {
    std::snprintf(fileName_, sizeof fileName_, "%s", configFile ? configFile : "");
}

bool Automated::init() {
    if (fileName_[0] == '\0')
        return true;
    if (!KUtils::fileExists(fileName_)) {
        console_.print("The file \"%s\" does not exist! Please specify existing file!\n", fileName_);
        return false;
    }
    PXML document;
    KUtils::ErrorRecord* error = nullptr;
    document.ParseFileStrict(error, fileName_, PXML::kAllChecks);
    const bool parsed = error == nullptr;
    if (!parsed) {
        console_.print("Error parsing %s: %s\n", fileName_, KUtils::getErrorString(error).c_str());
        KUtils::releaseError(error);
    }
    if (!parsed || document.findNextTagByName("DefValues", -1) < 0) {
        console_.print("The file \"%s\" is not a propper XML installation config file. The installation can not "
                       "continue!\n",
                       fileName_);
        return false;
    }
    return true;
}

bool Automated::getText(const char*, char* buffer, size_t size, const char* defaultText, const char*, bool) {
    if (buffer && size > 0)
        std::snprintf(buffer, size, "%s", defaultText ? defaultText : "");
    return true;
}

int32_t Automated::askChoice(const char*, int32_t defaultIndex, const char*, const char*, int32_t, int32_t) {
    return defaultIndex;
}

int32_t Automated::askList(const char*, int32_t defaultIndex, const PStringArray&, const uint8_t*) {
    return defaultIndex;
}

void Automated::showInformation(const char* text) {
    console_.print("%s\n", text ? text : "");
}

bool Automated::finish(bool hasErrors) {
    const char* un = uninstall_ ? "un" : "";
    if (hasErrors)
        console_.print("The automatic %sinstaller has encountered an ERROR!\n", un);
    else
        console_.print("Automatic %sinstallation was successful!\n", un);
    return true;
}

} // namespace ConsoleInterface
