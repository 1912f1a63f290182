/*
 * Tests, joins and cuts Windows-form paths. The in-place functions share one routine that
 * collapses separators, while those that return a PString first work on a normalised std::string,
 * so that they need to look only for "\". Joining a relative path to a base goes on through the
 * resolver, which splits the result into components and rebuilds it without dot segments.
 */
#include "core/SystemUtilsPaths.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextFunctions.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"

namespace KUtils {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Collapses runs of separators into one, keeping a leading pair (a network path) as a pair. With a
// replacement every separator kept becomes it. Returns the number of bytes changed or removed.
int collapseSeparators(char* path, char replacement) {
    if (!path || !*path)
        return 0;
    int changes = 0;
    size_t write = 0;
    size_t read = 0;
    auto keep = [&](char c) {
        if (replacement && isSeparator(c) && c != replacement) {
            c = replacement;
            ++changes;
        }
        path[write++] = c;
    };
    // Only the first two bytes are exempt; a third separator meets the pair already written and is
    // dropped.
    if (isSeparator(path[0]) && isSeparator(path[1])) {
        keep(path[0]);
        keep(path[1]);
        read = 2;
    }
    for (; path[read]; ++read) {
        const char c = path[read];
        if (isSeparator(c) && write > 0 && isSeparator(path[write - 1])) {
            ++changes;
            continue;
        }
        keep(c);
    }
    path[write] = '\0';
    return changes;
}

PString*& assignText(PString*& out, std::string_view text) {
    return PString::fromBytes(out, text.data(), text.size());
}

// The root of a path: "C:\" or "C:" of a drive, "\\server\share\" of a network path, a single leading
// separator; its length, and whether ".." may climb above it (only a relative path lets it).
size_t rootLength(std::string_view path, bool& hasRoot) {
    hasRoot = true;
    if (path.size() >= 2 && path[1] == ':')
        return path.size() >= 3 && isSeparator(path[2]) ? 3 : 2;
    // In "\\srv\share\x" the first round ends at 6 and the second at 12, so the root includes the
    // separator after the share. A shorter network path is all root.
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        size_t end = 2;
        for (int part = 0; part < 2 && end < path.size(); ++part) {
            while (end < path.size() && !isSeparator(path[end]))
                ++end;
            if (end < path.size())
                ++end;
        }
        return end;
    }
    if (!path.empty() && isSeparator(path[0]))
        return 1;
    hasRoot = false;
    return 0;
}

std::string resolvedText(std::string_view path) {
    bool hasRoot = false;
    const size_t rootEnd = rootLength(path, hasRoot);
    std::string root(path.substr(0, rootEnd));
    for (char& c : root)
        if (c == '/')
            c = '\\';
    const bool trailingSeparator = path.size() > rootEnd && isSeparator(path.back());

    // The views point into path, which must stay unchanged until the result is built.
    std::vector<std::string_view> kept;
    size_t leadingParents = 0; // ".." of a relative path that climb above its start
    size_t start = rootEnd;
    // Runs one step past the last byte so that the final component is handled like the others.
    for (size_t i = rootEnd; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i]))
            continue;
        std::string_view component = path.substr(start, i - start);
        start = i + 1;
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            // "a\..\..\b" drops "a", then counts one leading parent and gives "..\b". Parents are
            // counted only while nothing is kept, so they belong in front of all kept components.
            if (!kept.empty())
                kept.pop_back();
            else if (!hasRoot)
                ++leadingParents;
            continue;
        }
        kept.push_back(component);
    }

    std::string result = root;
    auto add = [&](std::string_view component) {
        // A bare drive gets no separator, because "C:x" is relative to the drive's current
        // directory and "C:\x" is not.
        if (!result.empty() && !isSeparator(result.back()) && !(result.size() == 2 && result[1] == ':'))
            result += '\\';
        result.append(component);
    };
    for (size_t i = 0; i < leadingParents; ++i)
        add("..");
    for (std::string_view component : kept)
        add(component);
    // The test for an empty result keeps a relative path such as "a\..\" from turning into "\",
    // the root.
    if (trailingSeparator && !result.empty() && !isSeparator(result.back()))
        result += '\\';
    return result;
}

// The normalised form of a path as a string.
std::string normalizedText(const char* path) {
    std::string text(path);
    normalizePath(text.data());
    // Normalising may shorten the text inside the string without changing its size; without this,
    // later searches and appends would take in the leftover bytes.
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

bool isAbsolutePath(const char* path) {
    if (!path || !path[0])
        return false;
    if (path[1] == ':')
        return true;
    // Both separators must be the same, so a mixed pair such as "\/" does not count as absolute.
    return isSeparator(path[0]) && path[1] == path[0];
}

bool appendPathComponent(char* buffer, size_t size, const char* component) {
    if (!buffer || size == 0)
        return false;
    const size_t present = strnlen(buffer, size);
    // No terminator within size: the last byte is sacrificed to make one, and nothing is appended.
    if (present >= size) {
        buffer[size - 1] = '\0';
        return false;
    }
    if (!component)
        return true;
    const size_t length = present;
    const std::string_view name(component);
    size_t leading = 0;
    while (leading < name.size() && isSeparator(name[leading]))
        ++leading;
    std::string added;
    // An empty buffer takes the component unchanged, so the leading pair of a network path
    // survives. Otherwise "C:\a" with "b", "C:\a" with "\\b" and "C:\a\" with "\b" all give
    // "C:\a\b".
    if (length == 0)
        added = name;
    else if (isSeparator(buffer[length - 1]))
        added = name.substr(leading);
    else if (leading > 0)
        added = name.substr(leading - 1); // one of its own separators stays
    else if (!name.empty())
        added = std::string("\\").append(name);
    // Cannot wrap below zero, since length is less than size here. With size 8 and "C:\a" in the
    // buffer, room is 3: appending "bcd" needs 4 bytes, so the buffer ends as "C:\a\bc" and the
    // result is false.
    const size_t room = size - 1 - length;
    const bool fits = added.size() <= room;
    const size_t copied = fits ? added.size() : room;
    std::memcpy(buffer + length, added.data(), copied);
    buffer[length + copied] = '\0';
    return fits;
}

int removeTrailingSeparators(char* buffer, size_t size) {
    if (!buffer)
        return 0;
    size_t length = strnlen(buffer, size);
    // Also covers a size of 0, where no byte may be touched.
    if (length >= size)
        return 0;
    int removed = 0;
    while (length > 1 && isSeparator(buffer[length - 1])) {
        buffer[--length] = '\0';
        ++removed;
    }
    return removed;
}

int removeDuplicateSeparators(char* path) {
    // NUL means no replacement, so the first separator of each run keeps its own form.
    return collapseSeparators(path, '\0');
}

int normalizePath(char* path) {
    if (!path || !*path)
        return 0;
    // Trimming comes first, as a leading space would hide the pair that starts a network path.
    const int trimmed = trim(path);
    return trimmed + collapseSeparators(path, '\\');
}

int setPathSeparators(char* path, char separator) {
    return collapseSeparators(path, separator ? separator : '\\');
}

PString*& normalizePathString(PString*& out, const char* path) {
    if (!path) {
        out = nullptr;
        return out;
    }
    return assignText(out, normalizedText(path));
}

void resolveDotSegments(PString*& path) {
    const char* text = PString::text(path);
    if (!text)
        return;
    // Built before makeUnique, which may replace the text that the pointer refers to.
    const std::string resolved = resolvedText(text);
    char* target = PString::makeUnique(path, static_cast<int64_t>(resolved.size()), false);
    if (!target)
        return;
    std::memcpy(target, resolved.c_str(), resolved.size() + 1);
}

PString*& makeAbsolutePath(PString*& out, const char* path, const char* base) {
    // The old value is overwritten, not released, so out must not hold the only handle to a text.
    // The other functions here that begin this way share this rule.
    out = nullptr;
    if (!path)
        return out;
    // An absolute path is only normalised: "." and ".." components stay in it.
    if (isAbsolutePath(path))
        return normalizePathString(out, path);
    std::string joined;
    if (base && *base) {
        joined = normalizedText(base);
    } else {
        PString* current = nullptr;
        getCurrentDirectory(current);
        // When the current directory cannot be read, the join starts from nothing and the result
        // stays relative.
        joined = PString::text(current) ? PString::text(current) : "";
        PString::release(current);
    }
    std::string relative = normalizedText(path);
    // Base "C:\" shrinks to "C:" and gets its separator back below; a base of "\" keeps its one
    // byte. Separators leading the path are skipped, so "\b" on base "C:\a" gives "C:\a\b" and not
    // a path from the drive's root.
    while (!joined.empty() && isSeparator(joined.back()) && joined.size() > 1)
        joined.pop_back();
    size_t skip = 0;
    while (skip < relative.size() && isSeparator(relative[skip]))
        ++skip;
    if (!joined.empty() && !isSeparator(joined.back()))
        joined += '\\';
    joined.append(relative, skip, std::string::npos);
    return assignText(out, resolvedText(joined));
}

PString*& getCurrentDirectory(PString*& out) {
    out = nullptr;
    std::string directory;
    if (Platform::getCurrentDirectory(directory) != Platform::kErrorSuccess)
        return out;
    return assignText(out, directory);
}

PString*& getPathDirectory(PString*& out, const char* path) {
    out = nullptr;
    if (!path)
        return out;
    const std::string text = normalizedText(path);
    // Searching for "\" alone is enough, as normalising has replaced each "/".
    const size_t separator = text.rfind('\\');
    if (separator == std::string::npos)
        return out;
    return assignText(out, std::string_view(text).substr(0, separator));
}

PString*& getFileName(PString*& out, const char* path) {
    out = nullptr;
    if (!path)
        return out;
    const std::string text = normalizedText(path);
    const size_t separator = text.rfind('\\');
    return assignText(out, separator == std::string::npos ? std::string_view(text)
                                                          : std::string_view(text).substr(separator + 1));
}

PString*& getFileExtension(PString*& out, const char* path) {
    out = nullptr;
    if (!path)
        return out;
    const std::string text = normalizedText(path);
    const size_t separator = text.rfind('\\');
    const std::string_view name = separator == std::string::npos
                                      ? std::string_view(text)
                                      : std::string_view(text).substr(separator + 1);
    // Looks only in the file name, so the dot in "C:\v1.2\readme" does not count. "a.tar.gz" gives
    // "gz", and ".profile" gives "profile".
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return out;
    return assignText(out, name.substr(dot + 1));
}

// Starts from a null handle, as the overload it calls requires; the caller owns the result and
// releases it. The next two work the same way.
PString* getPathDirectory(const char* path) {
    PString* out = nullptr;
    return getPathDirectory(out, path);
}

PString* getFileName(const char* path) {
    PString* out = nullptr;
    return getFileName(out, path);
}

PString* getFileExtension(const char* path) {
    PString* out = nullptr;
    return getFileExtension(out, path);
}

} // namespace KUtils
