/*
 * Copies file-set records and turns the raw texts of file elements into log-mode bits, a package
 * alias and a bare file name. The three text functions are independent of one another, and each
 * accepts a null text.
 */
#include "description/FileSets.h"

#include <cstring>

#include "core/InstallerTexts.h"
#include "description/VariableText.h"

FileSetRecord::FileSetRecord(const FileSetRecord& other) {
    *this = other;
}

FileSetRecord& FileSetRecord::operator=(const FileSetRecord& other) {
    // A self-assignment would append to the very array the loop walks.
    if (this == &other)
        return *this;
    copyStringN(name, other.name, sizeof name);
    copyStringN(description, other.description, sizeof description);
    copyStringN(condition, other.condition, sizeof condition);
    zipSkip = other.zipSkip;
    installSkip = other.installSkip;
    for (const PStringPair& pair : other.pathVariables) {
        if (!pathVariables.setCount(pathVariables.count + 1))
            break;
        pathVariables[pathVariables.count - 1] = pair;
    }
    return *this;
}

uint8_t parseFileLogMode(const char* text) {
    if (!text || !*text)
        return kFileLogUninstall;
    // Starts from 0, not from the default, so a list of unknown words gives 0 and not 1.
    uint8_t mode = 0;
    const char* item = text;
    for (;;) {
        const char* end = std::strchr(item, ';');
        const size_t length = end ? static_cast<size_t>(end - item) : std::strlen(item);
        // The length test makes the match whole and exact: "Uninstall;Cleanup" gives 1 | 2 = 3,
        // while "Clean" or " Cleanup" adds nothing.
        auto is = [&](const char* word) { return length == std::strlen(word) && std::strncmp(item, word, length) == 0; };
        if (is("None"))
            return 0;
        if (is("Uninstall"))
            mode |= kFileLogUninstall;
        else if (is("Cleanup"))
            mode |= kFileLogCleanup;
        if (!end)
            return mode;
        item = end + 1;
    }
}

void deriveFileAlias(char* out, int64_t size, const char* text) {
    if (!out || size < 1)
        return;
    int64_t used = 0;
    for (const char* p = text ? text : ""; *p && used < size - 1; ++p) {
        // Dropped characters take no room: with size 5, "a/b/c/d" still yields "abcd".
        if (*p != '/' && *p != ':' && *p != '\\')
            out[used++] = *p;
    }
    out[used] = '\0';
}

void extractFileName(char* out, int64_t size, const char* text) {
    if (!text) {
        copyTextCut(out, size, "");
        return;
    }
    const char* name = text;
    for (const char* p = text; *p; ++p) {
        // A trailing separator leaves an empty name, and ':' does not split here: "C:app.exe"
        // stays whole.
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    copyTextCut(out, size, name);
}
