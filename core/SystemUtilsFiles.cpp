/*
 * Opens and reads C streams, lists folders by pattern and creates missing folders, all on top of
 * the platform layer. A listing owns copies of its pattern and of each path found, and refreshing
 * it frees the old paths before it looks again. Folder creation walks the path from left to right,
 * past the part that cannot be created, so that a parent is tried before its children.
 */
#include "core/SystemUtilsFiles.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Memory.h"
#include "core/Utf.h"
#include "platform/CFile.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"

namespace KUtils {

namespace {

constexpr size_t kPathCopyLimit = 1023;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// The copy belongs to the caller, who frees it with memFree; null when the allocation fails.
char* copyText(std::string_view text) {
    char* copy = static_cast<char*>(memAlloc(text.size() + 1));
    if (copy) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

// Where the components of a path that may be created start: after "X:\" (or "X:"), after
// "\\server\share\", or after a single leading separator.
size_t creatableStart(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':')
        return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
    // For "\\srv\share\a" the two searches stop at offsets 5 and 11, so the result is 12, where
    // "a" begins. A path that ends within the server or share name gives its full length, which
    // leaves nothing to create.
    if (path.rfind("\\\\", 0) == 0) {
        size_t end = 2;
        for (int part = 0; part < 2; ++part) {
            end = path.find('\\', end);
            if (end == std::string::npos)
                return path.size();
            ++end;
        }
        return end;
    }
    return !path.empty() && path[0] == '\\' ? 1 : 0;
}

// Creates one folder unless it is there; false when the walk must stop (a file in the way).
bool createOneFolder(ErrorRecord*& error, const std::string& folder, uint32_t& firstFailure) {
    Platform::FileInfo info;
    if (Platform::getFileInfo(folder, info) == Platform::kErrorSuccess) {
        if (info.attributes & Platform::kFileAttributeDirectory)
            return true;
        makeError(error, "createPathImpl", static_cast<int32_t>(Platform::kErrorAlreadyExists),
                  "%s already exists, but is not a valid directory", folder.c_str());
        return false;
    }
    const uint32_t code = Platform::createDirectory(folder);
    // Only the first code is kept, since later failures often just follow from it. "Already
    // exists" is no failure here: the folder may have appeared after the query above.
    if (code != Platform::kErrorSuccess && code != Platform::kErrorAlreadyExists && firstFailure == 0)
        firstFailure = code;
    return true;
}

} // namespace

std::FILE* fopenUtf8(const char* path, const char* mode) {
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    return Platform::openCFile(path, mode);
}

bool readWholeLine(std::FILE* file, std::string& line) {
    line.clear();
    if (!file)
        return false;
    // Byte by byte, so that a NUL inside a line is kept and never hides where the line ends.
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            return true;
    }
    // A last line without a line end still counts as a line; only a stream that yields no byte
    // gives false.
    return !line.empty();
}

bool fileExists(const char* path) {
    return path && *path && Platform::fileExists(path);
}

bool isDirectory(const char* path) {
    return path && *path && Platform::isDirectory(path);
}

DirectoryListing::DirectoryListing(const char* pattern) {
    if (pattern)
        pattern_ = copyText(pattern);
    refresh();
}

DirectoryListing::~DirectoryListing() {
    clear();
    memFree(pattern_);
}

void DirectoryListing::clear() {
    // Runs over paths.count, not count, because refresh sizes the array before it fills it. When a
    // copy fails halfway, the slots not yet filled pass through memFree as well, so they must hold
    // null by then.
    for (int32_t i = 0; i < paths.count; ++i) {
        memFree(paths[i]);
        paths[i] = nullptr;
    }
    paths.setCount(0);
    count = 0;
}

bool DirectoryListing::refresh() {
    clear();
    succeeded_ = false;
    if (!pattern_ || !*pattern_)
        return false;
    const std::string_view pattern(pattern_);
    const size_t separator = pattern.find_last_of("\\/");
    std::string_view prefix, directory, names;
    if (separator != std::string_view::npos) {
        // "C:\dir\*.txt" splits into prefix "C:\dir\", directory "C:\dir" and names "*.txt". The
        // prefix is put back in front of each name found, so the results keep the separators of
        // the pattern.
        prefix = pattern.substr(0, separator + 1);
        // The root of a drive or of drive Z: keeps its separator.
        const bool isRoot = separator == 0 || (separator == 2 && pattern[1] == ':');
        directory = pattern.substr(0, isRoot ? separator + 1 : separator);
        names = pattern.substr(separator + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        prefix = directory = pattern.substr(0, 2);
        names = pattern.substr(2);
    } else {
        // The prefix stays empty, so the results are bare names without "." in front.
        directory = ".";
        names = pattern;
    }
    std::vector<Platform::DirectoryEntry> entries;
    if (names.empty() || Platform::listDirectory(directory, names, entries) != Platform::kErrorSuccess)
        return false;
    if (!paths.setCount(static_cast<int32_t>(entries.size()), true))
        return false;
    for (const Platform::DirectoryEntry& entry : entries) {
        char* path = copyText(std::string(prefix) + entry.name);
        if (!path) {
            clear();
            return false;
        }
        paths[count++] = path;
    }
    paths.count = count;
    succeeded_ = count > 0;
    return succeeded_;
}

const char* DirectoryListing::get(int32_t index) const {
    return index >= 0 && index < count ? paths[index] : nullptr;
}

ErrorRecord* createPathImpl(ErrorRecord*& error, const char* path, bool lastIsDirectory) {
    if (!path || !*path)
        return makeError(error, "createPathImpl", -1, "Empty string argument");
    // Passing this check also bounds the copy below: 259 UTF-16 units come from at most 777 bytes
    // of valid UTF-8, well under kPathCopyLimit.
    if (utf8ToWide(path, nullptr, 0) >= kMaxPath)
        return makeError(error, "createPathImpl", -1, "Path length exceeds MAX_PATH");
    std::string copy(path, strnlen(path, kPathCopyLimit));
    for (char& c : copy)
        if (c == '/')
            c = '\\';
    const size_t start = creatableStart(copy);
    size_t end = copy.size();
    if (!lastIsDirectory) {
        const size_t lastSeparator = copy.rfind('\\');
        // For "C:\app.exe" the last separator (2) lies before start (3); end then equals start and
        // the walk creates nothing.
        end = lastSeparator == std::string::npos || lastSeparator < start ? start : lastSeparator;
    }
    uint32_t firstFailure = 0;
    // For "C:\a\b", start is 3 and end is 6: the walk tries "C:\a" at 4 and "C:\a\b" at 6. It
    // includes end so that the last folder needs no separator after it.
    for (size_t i = start; i <= end; ++i) {
        if (i < end && copy[i] != '\\')
            continue;
        // A prefix ending at a separator, then the whole remaining path.
        if (i == start || isSeparator(copy[i - 1]))
            continue;
        if (!createOneFolder(error, copy.substr(0, i), firstFailure))
            return error;
    }
    if (firstFailure != 0) {
        // The text must live until makeError has formatted it, so it is released only afterwards.
        PString* reason = getLastErrorText(firstFailure);
        makeError(error, "createPathImpl", static_cast<int32_t>(firstFailure), "%s %s", copy.c_str(),
                  PString::text(reason) ? PString::text(reason) : "");
        PString::release(reason);
        return error;
    }
    return nullptr;
}

ErrorRecord* createPath(ErrorRecord*& error, const char* path) {
    return createPathImpl(error, path, true);
}

ErrorRecord* createPathToFile(ErrorRecord*& error, const char* path) {
    return createPathImpl(error, path, false);
}

} // namespace KUtils
