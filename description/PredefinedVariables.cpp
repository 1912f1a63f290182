/*
 * Resolves a variable name to a value computed on the spot. The lookup compares the name with the
 * fixed names first, then tries the XML and SHELL prefixes, then INSTALLER_STATE, and the first
 * match decides the result. Helpers write the value into the caller's buffer and return the result
 * code that the lookup passes on unchanged. Nothing is kept between calls except a constant
 * separator set; what depends on the installer is asked of the source each time.
 */
#include "description/PredefinedVariables.h"

#include <cstdio>
#include <cstring>

#include "core/CharSet.h"
#include "core/InstallerFileUtils.h"
#include "core/PConsole.h"
#include "core/PString.h"
#include "core/Pxml.h"
#include "core/SystemUtilsPaths.h"
#include "core/SystemUtilsProcess.h"
#include "description/PredefinedSystemValues.h"
#include "description/VariableText.h"

namespace {

constexpr int32_t kAnswered = 1;
constexpr int32_t kNotPredefined = 2;
constexpr size_t kPathSize = 1560;

// Folds only a-z of the first argument, so the second must be given in upper case: "Temp_Dir"
// matches "TEMP_DIR", but nothing would match "Temp_Dir" as the second argument.
bool equalsIgnoringCase(const char* name, const char* predefined) {
    for (; *name && *predefined; ++name, ++predefined) {
        char a = *name;
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (a != *predefined)
            return false;
    }
    // Equal only if both texts ended together; "WX" against "WX_PORT" stops at NUL versus '_' and
    // fails.
    return *name == *predefined;
}

// The text after "PREFIX" and one separator, or null when the name has no such form (case-sensitive).
const char* afterPrefix(const char* name, const char* prefix) {
    static const KUtils::CharSet separators = KUtils::CharSet::of("/\\");
    const size_t length = std::strlen(prefix);
    // The prefix comparison comes first because it proves that name[length] lies within the text,
    // at worst on its NUL. "XML/a/b" gives "a/b"; "XMLa" gives null.
    if (std::strncmp(name, prefix, length) != 0 || !separators.contains(static_cast<unsigned char>(name[length])))
        return nullptr;
    return name + length + 1;
}

int32_t answer(char* out, int32_t outSize, const char* value) {
    copyTextCut(out, outSize, value);
    return kAnswered;
}

// A null or empty path is still answered, with an empty text, so the name does not fall through to
// a stored variable.
int32_t answerFileName(char* out, int32_t outSize, const char* path) {
    if (!path || !*path)
        return answer(out, outSize, "");
    PString* fileName = KUtils::getFileName(path);
    // The copy must precede the release, since the text belongs to the fileName handle.
    answer(out, outSize, PString::text(fileName));
    PString::release(fileName);
    return kAnswered;
}

// The folder of the running program with its trailing backslash.
int32_t answerInstallerDirectory(char* out, int32_t outSize) {
    PString* directory = nullptr;
    KUtils::getProcessImageDir(directory);
    if (!PString::text(directory))
        return kNotPredefined;  // the value cannot be had
    PString::append(directory, "\\");
    answer(out, outSize, PString::text(directory));
    PString::release(directory);
    return kAnswered;
}

int32_t answerInstallerFileName(char* out, int32_t outSize) {
    char path[kPathSize];
    // A result of 0 is taken as failure; the path is emptied so that the buffer is not read
    // uninitialised.
    if (KUtils::getProcessImagePath(path, sizeof path, 0) == 0)
        path[0] = '\0';
    return answerFileName(out, outSize, path);
}

int32_t answerTempDirectory(char* out, int32_t outSize, PConsole* log) {
    char directory[kPathSize];
    // Here 0 means success, the reverse of getProcessImagePath above.
    if (getTempDirectory(directory, sizeof directory) != 0) {
        if (log)
            log->print("WARNING: Failed to obtain temp directory for variable usage!");
        return kNotPredefined;
    }
    return answer(out, outSize, directory);
}

// Tells an element without text (answered, empty) from a path that leads to no element (2). A null
// description takes the second way too.
int32_t answerDescriptionText(const PXML* description, const char* path, char* out, int32_t outSize) {
    const int32_t tag = description ? description->findTag(path, -1, nullptr) : -1;
    const PXMLTag* found = description ? description->getTag(tag) : nullptr;
    if (!found)
        return kNotPredefined;
    return answer(out, outSize, found->text ? found->text : "");
}

} // namespace

int32_t getPredefinedVariable(const PredefinedVariableSource& source, const char* name, char* out, int32_t outSize) {
    if (!name || !*name)
        return kNotPredefined;
    // Fixed names are matched in any letter case; the prefixes and INSTALLER_STATE below need
    // exact upper case.
    if (equalsIgnoringCase(name, "GUI_INSTALL"))
        return answer(out, outSize, source.isGraphicalInstall() ? "1" : "0");
    if (equalsIgnoringCase(name, "INSTALLER_DIR"))
        return answerInstallerDirectory(out, outSize);
    if (equalsIgnoringCase(name, "INSTALLER_FILE_NAME"))
        return answerInstallerFileName(out, outSize);
    if (equalsIgnoringCase(name, "INSTALLER_BINARY_NAME"))
        return answerFileName(out, outSize, source.installerFilePath());
    if (equalsIgnoringCase(name, "TEMP_DIR"))
        return answerTempDirectory(out, outSize, source.logSink());
    if (equalsIgnoringCase(name, "WX_PORT") || equalsIgnoringCase(name, "OPERATING_SYSTEM"))
        return answer(out, outSize, "win");
    if (equalsIgnoringCase(name, "OS_HTTP_PROXY"))
        return answerProxy(ProxyKind::Http, out, outSize, source.logSink());
    if (equalsIgnoringCase(name, "OS_HTTPS_PROXY"))
        return answerProxy(ProxyKind::Https, out, outSize, source.logSink());
    // The path points into name and keeps its letter case, because only the prefix is cut off.
    if (const char* path = afterPrefix(name, "XML"))
        return answerDescriptionText(source.installationDescription(), path, out, outSize);
    if (const char* folder = afterPrefix(name, "SHELL"))
        return answerShellFolder(folder, out, outSize, source.logSink());
    if (std::strcmp(name, "INSTALLER_STATE") == 0) {
        // Room for the longest int32_t, "-2147483648", which takes 11 characters and a NUL.
        char state[16];
        std::snprintf(state, sizeof state, "%d", source.installerState());
        return answer(out, outSize, state);
    }
    return kNotPredefined;
}
