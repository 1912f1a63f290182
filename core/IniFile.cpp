#include "core/IniFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/Memory.h"
#include "core/SystemUtilsFiles.h"

namespace KUtils {

bool LineList::insert(int32_t index, const char* text, size_t length) {
    if (index < 0 || index > lines_.count || length > INT32_MAX || lines_.count == INT32_MAX)
        return false;
    PString* handle = nullptr;
    PString::fromBytes(handle, text, length);
    if (!handle || !handle->buffer) {
        PString::release(handle);
        return false;
    }
    if (!lines_.setCount(lines_.count + 1)) {
        PString::release(handle);
        return false;
    }
    for (int32_t i = lines_.count - 1; i > index; --i)
        lines_[i] = std::move(lines_[i - 1]);
    PString::moveAssign(lines_[index].text, handle);
    lines_[index].length = static_cast<int32_t>(length);
    return true;
}

void LineList::remove(int32_t index) {
    if (index < 0 || index >= lines_.count)
        return;
    for (int32_t i = index; i + 1 < lines_.count; ++i)
        lines_[i] = std::move(lines_[i + 1]);
    PString::release(lines_[lines_.count - 1].text);
    lines_[lines_.count - 1].length = 0;
    lines_.setCount(lines_.count - 1);
}

namespace {

// Adds one line without the CRs at its end: a text-mode read has already turned CR LF into LF, so a CR
// left there stems from a doubled or a last line end and belongs to no key or value.
bool appendLine(LineList& list, const char* text, size_t length) {
    while (length > 0 && text[length - 1] == '\r')
        --length;
    return list.append(text, length);
}

} // namespace

bool readLines(LineList& list, std::FILE* file) {
    list.clear();
    if (!file)
        return false;
    // The whole file, read in blocks; a line may be of any length.
    size_t capacity = 4096;
    size_t used = 0;
    char* data = static_cast<char*>(memAlloc(capacity));
    if (!data)
        return false;
    for (;;) {
        if (used == capacity) {
            char* grown = capacity > SIZE_MAX / 2 ? nullptr : static_cast<char*>(memRealloc(data, capacity * 2));
            if (!grown) {
                memFree(data);
                return false;
            }
            data = grown;
            capacity *= 2;
        }
        const size_t got = std::fread(data + used, 1, capacity - used, file);
        used += got;
        if (got == 0)
            break;
    }
    bool ok = !std::ferror(file);
    size_t start = 0;
    for (size_t i = 0; ok && i < used; ++i) {
        if (data[i] != '\n')
            continue;
        ok = appendLine(list, data + start, i - start);
        start = i + 1;
    }
    if (ok && start < used)
        ok = appendLine(list, data + start, used - start);
    memFree(data);
    if (!ok)
        list.clear();
    return ok;
}

namespace {

enum class LineKind { Comment, Header, Entry, Other };

// What a line is, with its section name (header) or key (entry).
struct IniLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
};

IniLine classify(std::string_view line) {
    if (!line.empty() && line[0] == ';')
        return {LineKind::Comment, {}};
    if (!line.empty() && line[0] == '[') {
        const size_t close = line.find(']');
        if (close == std::string_view::npos)
            return {LineKind::Other, {}};
        return {LineKind::Header, line.substr(1, close - 1)};
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {LineKind::Other, {}};
    return {LineKind::Entry, line.substr(0, equals)};
}

std::string_view lineAt(const LineList& lines, int32_t index) {
    return {lines.text(index), lines.length(index)};
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"; // UTF-8, as editors put it before the text

// Reads the file; false when it cannot be opened or read. With `missingIsEmpty`, a file or folder that
// does not exist reads as an empty file. A byte-order mark is taken off the first line and reported in
// `byteOrderMark`, so that the first section's header is one like any other.
bool loadLines(const char* fileName, LineList& lines, bool missingIsEmpty, bool& byteOrderMark) {
    byteOrderMark = false;
    std::FILE* file = fopenUtf8(fileName, "rt");
    if (!file)
        return missingIsEmpty && errno == ENOENT;
    bool ok = readLines(lines, file);
    std::fclose(file);
    if (ok && lines.count() > 0 && lineAt(lines, 0).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        const std::string_view rest = lineAt(lines, 0).substr(kByteOrderMark.size());
        ok = lines.insert(1, rest.data(), rest.size());
        if (ok)
            lines.remove(0);
        byteOrderMark = ok;
    }
    return ok;
}

// The value form: at most size - 2 bytes and a NUL.
void copyValue(char* buffer, size_t size, std::string_view value) {
    if (size < 1)
        return;
    const size_t room = size >= 2 ? size - 2 : 0;
    const size_t length = value.size() < room ? value.size() : room;
    if (length > 0)
        std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
}

// The list form: names each followed by a NUL, and a final NUL, within `size` bytes.
class NameList {
public:
    NameList(char* buffer, size_t size) : buffer_(buffer), size_(size) {}

    void add(std::string_view name) {
        // A name needs its NUL and leaves room for the final one.
        if (size_ < 2 || used_ > size_ - 2)
            return;
        const size_t room = size_ - 2 - used_;
        if (room == 0 && !name.empty())
            return;
        const size_t length = name.size() < room ? name.size() : room;
        if (length > 0)
            std::memcpy(buffer_ + used_, name.data(), length);
        used_ += length;
        buffer_[used_++] = '\0';
    }

    int32_t finish() {
        if (size_ >= 1)
            buffer_[used_] = '\0';
        return static_cast<int32_t>(used_ > INT32_MAX ? INT32_MAX : used_);
    }

private:
    char* buffer_;
    size_t size_;
    size_t used_ = 0;
};

int32_t resultLength(size_t length) { return length >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(length) + 1; }

} // namespace

int32_t readIniValue(const char* fileName, const char* section, const char* key, const char* defaultValue,
                     char* buffer, size_t size) {
    if (!fileName || !buffer)
        return 0;
    LineList lines;
    bool byteOrderMark = false;
    if (!loadLines(fileName, lines, false, byteOrderMark))
        return 0;

    std::string_view current;
    if (!section) {
        NameList names(buffer, size);
        for (int32_t i = 0; i < lines.count(); ++i) {
            const IniLine line = classify(lineAt(lines, i));
            if (line.kind == LineKind::Header)
                names.add(line.name);
        }
        return names.finish();
    }
    if (!key) {
        NameList keys(buffer, size);
        for (int32_t i = 0; i < lines.count(); ++i) {
            const IniLine line = classify(lineAt(lines, i));
            if (line.kind == LineKind::Header)
                current = line.name;
            else if (line.kind == LineKind::Entry && current == section)
                keys.add(line.name);
        }
        return keys.finish();
    }
    for (int32_t i = 0; i < lines.count(); ++i) {
        const std::string_view text = lineAt(lines, i);
        const IniLine line = classify(text);
        if (line.kind == LineKind::Header) {
            current = line.name;
        } else if (line.kind == LineKind::Entry && current == section && line.name == key) {
            const std::string_view value = text.substr(line.name.size() + 1);
            copyValue(buffer, size, value);
            return resultLength(value.size());
        }
    }
    if (defaultValue) {
        copyValue(buffer, size, defaultValue);
        return resultLength(std::strlen(defaultValue));
    }
    copyValue(buffer, size, {});
    return 0;
}

namespace {

// The changes of writeIniValue over the lines of a file; see the header for what they do.
class IniEdit {
public:
    IniEdit(LineList& lines, const char* section, const char* key, const char* value, const char* beforeKey)
        : lines_(lines), section_(section), key_(key), value_(value), beforeKey_(beforeKey) {}

    // False when memory ran out.
    bool apply();

private:
    bool insertEntry(int32_t atIndex);

    LineList& lines_;
    std::string_view section_;
    const char* key_;
    const char* value_;
    const char* beforeKey_;
    int32_t lastEntry_ = -1;  // the last line of the target section seen so far (its header included)
    int32_t beforeEntry_ = -1;
};

bool IniEdit::insertEntry(int32_t atIndex) {
    const size_t keyLength = std::strlen(key_);
    const size_t valueLength = std::strlen(value_);
    char* line = static_cast<char*>(memAlloc(keyLength + valueLength + 2));
    if (!line)
        return false;
    std::memcpy(line, key_, keyLength);
    line[keyLength] = '=';
    std::memcpy(line + keyLength + 1, value_, valueLength);
    line[keyLength + 1 + valueLength] = '\0';
    const bool ok = lines_.insert(atIndex, line, keyLength + 1 + valueLength);
    memFree(line);
    return ok;
}

bool IniEdit::apply() {
    const bool writing = key_ && value_;
    // Whether the lines seen last belong to the target section; those before the first header belong to
    // the section with the empty name.
    bool inTarget = section_.empty();
    int32_t i = 0;
    while (i < lines_.count()) {
        const IniLine line = classify(lineAt(lines_, i));
        if (line.kind == LineKind::Header) {
            if (writing && inTarget)
                return insertEntry(beforeEntry_ >= 0 ? beforeEntry_ : lastEntry_ + 1);
            inTarget = line.name == section_;
            if (inTarget) {
                if (!key_) {
                    lines_.remove(i);
                    continue;
                }
                lastEntry_ = i;
            }
        } else if (line.kind == LineKind::Entry && inTarget) {
            if (!key_) {
                lines_.remove(i);
                continue;
            }
            if (beforeKey_ && line.name == beforeKey_) {
                if (beforeEntry_ < 0)
                    beforeEntry_ = i;
                lastEntry_ = i;
            } else if (line.name == key_) {
                lines_.remove(i);
                if (value_ && !beforeKey_)
                    return insertEntry(i);
                if (!beforeKey_)
                    return true;
                continue;
            } else {
                lastEntry_ = i;
            }
        }
        ++i;
    }
    if (!writing)
        return true;
    if (!inTarget) {
        const size_t nameLength = section_.size();
        char* header = static_cast<char*>(memAlloc(nameLength + 3));
        if (!header)
            return false;
        header[0] = '[';
        std::memcpy(header + 1, section_.data(), nameLength);
        header[nameLength + 1] = ']';
        header[nameLength + 2] = '\0';
        const bool added = lines_.append(header, nameLength + 2);
        memFree(header);
        if (!added)
            return false;
    }
    return insertEntry(beforeEntry_ >= 0 ? beforeEntry_ : lines_.count());
}

bool writeLines(const char* fileName, const LineList& lines, bool byteOrderMark) {
    std::FILE* file = fopenUtf8(fileName, "wt");
    if (!file)
        return false;
    bool ok = !byteOrderMark ||
              std::fwrite(kByteOrderMark.data(), 1, kByteOrderMark.size(), file) == kByteOrderMark.size();
    for (int32_t i = 0; ok && i < lines.count(); ++i) {
        const size_t length = lines.length(i);
        ok = (length == 0 || std::fwrite(lines.text(i), 1, length, file) == length) && std::fputc('\n', file) != EOF;
    }
    if (std::fclose(file) != 0)
        ok = false;
    return ok;
}

} // namespace

int32_t writeIniValue(const char* fileName, const char* section, const char* key, const char* value,
                      const char* beforeKey) {
    if (!fileName || !section)
        return 0;
    LineList lines;
    bool byteOrderMark = false;
    if (!loadLines(fileName, lines, true, byteOrderMark))
        return 0;
    IniEdit edit(lines, section, key, value, beforeKey);
    if (!edit.apply())
        return 0;
    return writeLines(fileName, lines, byteOrderMark) ? 1 : 0;
}

} // namespace KUtils
