#include "actions/FileModification.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Line ends the program writes itself, where a file has none to copy.
constexpr const char* kDefaultLineEnd = "\r\n";

// Cuts the source into its lines, ends removed.
class SourceReader {
public:
    explicit SourceReader(std::string_view source) : source_(source) {}

    bool readLine(std::string& line) {
        if (position_ >= source_.size())
            return false;
        size_t end = source_.find('\n', position_);
        if (end == std::string_view::npos)
            end = source_.size();
        line.assign(source_.substr(position_, end - position_));
        // A CR before the LF, or at the end of the source, belongs to the line end: a line that kept it would
        // turn the line end written after it into another one.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        position_ = end + 1;
        return true;
    }

    // A count line: leading blanks, then decimal digits; the rest of the line is ignored.
    std::optional<size_t> readCount() {
        std::string line;
        if (!readLine(line))
            return std::nullopt;
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] < '0' || line[at] > '9')
            return std::nullopt;
        size_t count = 0;
        for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
            if (count > (SIZE_MAX - 9) / 10)
                return std::nullopt;
            count = count * 10 + static_cast<size_t>(line[at] - '0');
        }
        return count;
    }

    // A count and that many lines.
    bool readBlock(std::vector<std::string>& block) {
        const std::optional<size_t> count = readCount();
        if (!count)
            return false;
        std::string line;
        for (size_t index = 0; index < *count; ++index) {
            if (!readLine(line))
                return false;
            block.push_back(line);
        }
        return true;
    }

private:
    std::string_view source_;
    size_t position_ = 0;
};

bool blockAt(const LineList& lines, size_t at, const std::vector<std::string>& block) {
    if (at > lines.size() || lines.size() - at < block.size())
        return false;
    for (size_t index = 0; index < block.size(); ++index) {
        if (lines[at + index].text != block[index])
            return false;
    }
    return true;
}

// The line end to write after a text: a text that ends in CR followed by a bare LF would read back as a
// shorter text with a CR LF, so it gets the CR LF itself.
std::string endAfter(const std::string& text, const std::string& end) {
    return end == "\n" && !text.empty() && text.back() == '\r' ? "\r\n" : end;
}

std::string fileLineEnd(const LineList& lines) {
    for (const TextLine& line : lines) {
        if (!line.end.empty())
            return line.end;
    }
    return kDefaultLineEnd;
}

} // namespace

bool readModificationSource(ModificationList& list, std::string_view source) {
    SourceReader reader(source);
    bool anyPair = false;
    for (;;) {
        ModificationPair pair;
        if (!reader.readBlock(pair.searchBlock) || !reader.readBlock(pair.addedBlock))
            return anyPair;
        list.pairs.push_back(std::move(pair));
        anyPair = true;
    }
}

LineList readLines(std::string_view bytes) {
    LineList lines;
    size_t position = 0;
    while (position < bytes.size()) {
        size_t end = bytes.find('\n', position);
        TextLine line;
        if (end == std::string_view::npos) {
            line.text.assign(bytes.substr(position));
            position = bytes.size();
        } else {
            line.text.assign(bytes.substr(position, end - position));
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            position = end + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string writeLines(const LineList& lines) {
    std::string bytes;
    for (const TextLine& line : lines)
        bytes.append(line.text).append(line.end);
    return bytes;
}

int32_t applyAddAfter(LineList& lines, const ModificationList& list) {
    const std::string defaultEnd = fileLineEnd(lines);
    size_t position = 0;
    int32_t result = kModificationDone;
    for (const ModificationPair& pair : list.pairs) {
        size_t found = position;
        while (found <= lines.size() && !blockAt(lines, found, pair.searchBlock))
            ++found;
        if (found > lines.size()) {
            result = kModificationNotFound;
            continue;
        }
        const size_t at = found + pair.searchBlock.size();
        if (pair.addedBlock.empty()) {
            position = at;
            continue;
        }
        const std::string end = at > 0 && !lines[at - 1].end.empty() ? lines[at - 1].end : defaultEnd;
        LineList added;
        for (const std::string& text : pair.addedBlock)
            added.push_back({text, endAfter(text, end)});
        // After a last line without an end, that line gets one and the last added line goes without.
        if (at == lines.size() && at > 0 && lines[at - 1].end.empty()) {
            lines[at - 1].end = endAfter(lines[at - 1].text, end);
            added.back().end.clear();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
        position = at + added.size();
    }
    return result;
}

namespace {

// How many of the added lines stand at `at`: all of them, or all but a last empty one when the file ends
// where it would begin (a last empty line added after a last line without an end leaves only that line's new
// end behind); 0 when they do not stand there.
std::optional<size_t> addedLinesAt(const LineList& lines, size_t at, const std::vector<std::string>& added) {
    if (blockAt(lines, at, added))
        return added.size();
    const size_t count = added.size();
    if (count > 0 && added.back().empty() && at + count - 1 == lines.size() && at > 0 &&
        !lines[at - 1].end.empty() && std::equal(added.begin(), added.end() - 1, lines.begin() + static_cast<std::ptrdiff_t>(at),
                                                [](const std::string& text, const TextLine& line) { return text == line.text; }))
        return count - 1;
    return std::nullopt;
}

} // namespace

int32_t undoAddAfter(LineList& lines, const ModificationList& list) {
    size_t position = 0;
    int32_t result = kModificationDone;
    for (const ModificationPair& pair : list.pairs) {
        size_t found = position;
        std::optional<size_t> count;
        for (; found <= lines.size(); ++found) {
            if (blockAt(lines, found, pair.searchBlock) &&
                (count = addedLinesAt(lines, found + pair.searchBlock.size(), pair.addedBlock)))
                break;
        }
        if (!count) {
            result = kModificationNotFound;
            continue;
        }
        const size_t at = found + pair.searchBlock.size();
        // Added lines that ended the file without a final line end took that end from the line before.
        const bool endWasTaken = !pair.addedBlock.empty() && at + *count == lines.size() &&
                                 (*count < pair.addedBlock.size() || lines.back().end.empty());
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at),
                    lines.begin() + static_cast<std::ptrdiff_t>(at + *count));
        if (endWasTaken && at > 0)
            lines[at - 1].end.clear();
        position = at;
    }
    return result;
}
