#include "tools/downloader/Manifest.h"

#include <cctype>
#include <charconv>

namespace {

bool isHexDigest(std::string_view text) {
    if (text.size() != 64)
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool isSafeComponent(std::string_view component) {
    if (component.empty() || component == "." || component == "..")
        return false;
    for (char c : component) {
        if (static_cast<unsigned char>(c) < 32 || c == '\\' || c == ':' || c == 127)
            return false;
    }
    return true;
}

// The next field up to a blank; `line` keeps what follows the blanks after it.
std::string_view takeField(std::string_view& line) {
    const size_t end = line.find_first_of(" \t");
    std::string_view field = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    const size_t next = line.find_first_not_of(" \t");
    line = next == std::string_view::npos ? std::string_view{} : line.substr(next);
    return field;
}

} // namespace

bool isSafeRelativePath(std::string_view path) {
    if (path.empty())
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        if (!isSafeComponent(path.substr(start, slash == std::string_view::npos ? slash : slash - start)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

bool parseManifest(std::string_view text, std::vector<ManifestEntry>& entriesOut, std::string& errorOut) {
    entriesOut.clear();
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        line.remove_prefix(first);
        ManifestEntry entry;
        const std::string_view digest = takeField(line);
        const std::string_view size = takeField(line);
        const auto parsed = std::from_chars(size.data(), size.data() + size.size(), entry.size);
        if (!isHexDigest(digest) || size.empty() || parsed.ec != std::errc() ||
            parsed.ptr != size.data() + size.size() || !isSafeRelativePath(line)) {
            errorOut = "Malformed manifest line " + std::to_string(lineNumber);
            return false;
        }
        entry.sha256 = lowerCase(digest);
        entry.path = std::string(line);
        entriesOut.push_back(std::move(entry));
    }
    return true;
}
