// Installer::getAppXMLData: a value from the installation description of another application on the
// machine, found through its uninstall registration (the action log named by its uninstall command) and
// the log's first line (the installed copy of its description), parsed once into the shared cache.
#include "description/Installer.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/InstallerFileUtils.h"
#include "core/Pxml.h"
#include "core/SystemUtilsFiles.h"

namespace {

constexpr const char* kSource = "Installer::getAppXMLData";
constexpr int32_t kLineSize = 1560;

bool isTrailingBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first line of the action log: the path of the installed description, without its line end and
// trailing blanks (leading ones stay).
KUtils::ErrorRecord* readDescriptionPath(KUtils::ErrorRecord*& error, const char* logPath, PString*& path) {
    std::FILE* log = InstallerFileUtils::openFile(logPath, "rb");
    if (!log) {
        const int errorNumber = errno;
        PString* text = KUtils::getErrnoText(errorNumber);
        KUtils::makeError(error, kSource, errorNumber, "Failed opening %s for reading: %s", logPath,
                          PString::text(text) ? PString::text(text) : "<Unknown>");
        PString::release(text);
        return error;
    }
    std::string line;
    if (!KUtils::readWholeLine(log, line)) {
        std::fclose(log);
        return KUtils::makeError(error, kSource, -1, "Could not read the installation log file");
    }
    while (!line.empty() && isTrailingBlank(line.back()))
        line.pop_back();
    PString::fromText(path, line.c_str());
    std::fclose(log);
    return error;
}

} // namespace

KUtils::ErrorRecord* Installer::getAppXMLData(KUtils::ErrorRecord*& error, const char* appName, const char* dataPath,
                                              PString*& valueOut) {
    PString::release(valueOut);
    if (!appName || !dataPath)
        return KUtils::makeError(error, kSource, -1, "Missing application name or data path");
    if (!appXmlData_.ensureCache())
        return KUtils::makeError(error, kSource, -1, "Failed to allocate memory for the application XML cache");
    AppXMLDataCache& cache = *appXmlData_.cache();

    PXML* document = cache.findDocument(appName);
    if (!document) {
        char logPath[kLineSize] = {};
        if (!getUninstallCommandLine(appName, logPath, sizeof logPath) || !*logPath)
            return error;
        PString* descriptionPath = nullptr;
        if (readDescriptionPath(error, logPath, descriptionPath))
            return error;
        KUtils::ErrorRecord* parseError = nullptr;
        if (cache.loadDocument(parseError, appName, PString::text(descriptionPath))) {
            PString::release(descriptionPath);
            const int32_t code = KUtils::getErrorCode(parseError, 0);
            return KUtils::wrapError(error, parseError, kSource, code, "Failed parsing installation XML file");
        }
        PString::release(descriptionPath);
        document = cache.findDocument(appName);
    }

    const int32_t tag = document ? document->findTag(dataPath, -1, nullptr) : -1;
    if (tag < 0)
        return KUtils::makeError(error, kSource, tag,
                                 "Could not find the requested data in the installation XML file (%s)", dataPath);
    PString::assign(valueOut, document->tags[tag].text);
    return error;
}
