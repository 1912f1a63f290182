/*
 * Keeps one list of texts for each group and converts the lists to and from the log's line format.
 * Adding only appends and clears sorted_; normalize sorts and drops repeats when that flag is
 * down, and merge and format call it first because they rely on sorted lists. Reading goes from
 * read through readFrom to readText, which adds to what the log already holds; writing goes from
 * write through writeTo to format.
 */
#include "description/CleanupLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/InstallerFileUtils.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/CleanupLogPath.h"

namespace {

// Indexed by group number. The unknown group has no word, so code that uses an entry as text must
// leave out index 0.
constexpr const char* kKindWords[CleanupLog::kGroupCount] = {nullptr, "FILE", "DIR", "ENV"};

// One order for sorting and merging: bytes as unsigned numbers, a shorter text before its extensions.
bool textBefore(const PString* a, const PString* b) {
    return std::strcmp(PString::text(a), PString::text(b)) < 0;
}

// The item of a line that begins with a kind word directly followed by TABs and a text; null otherwise.
const char* itemAfterKind(const char* line, const char* word) {
    const size_t length = std::strlen(word);
    // The TAB check keeps a longer word from matching: "FILES" followed by a TAB fails at the S.
    // After a match further TABs are skipped, and a word with nothing behind them is no item.
    if (std::strncmp(line, word, length) != 0 || line[length] != '\t')
        return nullptr;
    const char* item = line + length;
    while (*item == '\t')
        ++item;
    return *item ? item : nullptr;
}

// Sorts a list and drops repeats in place.
void normalizeList(PStringArray& list) {
    std::sort(list.items, list.items + list.count, textBefore);
    int32_t kept = 0;
    for (int32_t index = 0; index < list.count; ++index) {
        if (kept > 0 && std::strcmp(PString::text(list[kept - 1]), PString::text(list[index])) == 0)
            continue;
        // Swapping instead of assigning keeps each handle in exactly one slot, with the repeats
        // gathered behind the kept ones: a, a, b becomes a, b, a, then the last slot is released
        // and the count is 2.
        if (kept != index)
            std::swap(list[kept], list[index]);
        ++kept;
    }
    for (int32_t index = kept; index < list.count; ++index)
        PString::release(list[index]);
    list.count = kept;
}

} // namespace

CleanupLog::CleanupLog() {
    for (PStringArray& list : lists_)
        list.growthStep = kListStep;
}

const char* CleanupLog::kindWord(int32_t group) {
    return group > kUnknown && group < kGroupCount ? kKindWords[group] : nullptr;
}

void CleanupLog::clear() {
    for (PStringArray& list : lists_) {
        for (int32_t index = 0; index < list.count; ++index)
            PString::release(list[index]);
        list.count = 0;
    }
    sorted_ = true;
}

const PStringArray& CleanupLog::getGroup(int32_t group) const {
    return lists_[group > kUnknown && group < kGroupCount ? group : kUnknown];
}

void CleanupLog::addItem(int32_t group, const char* text) {
    if (!text || group < kUnknown || group >= kGroupCount)
        return;
    PStringArray& list = lists_[group];
    if (!list.setCount(list.count + 1))
        return;
    PString::fromText(list[list.count - 1], text);
    sorted_ = false;
}

void CleanupLog::removeItem(int32_t group, const char* text) {
    if (!text || group <= kUnknown || group >= kGroupCount)
        return;
    PStringArray& list = lists_[group];
    for (int32_t index = 0; index < list.count; ++index) {
        if (std::strcmp(PString::text(list[index]), text) != 0)
            continue;
        PString::release(list[index]);
        // Moves the released slot to the end step by step, so the order of the others holds and
        // sorted_ needs no change. A text added twice and not yet normalised keeps its other copy.
        for (int32_t later = index + 1; later < list.count; ++later)
            std::swap(list[later - 1], list[later]);
        --list.count;
        return;
    }
}

void CleanupLog::normalize() {
    if (sorted_)
        return;
    for (PStringArray& list : lists_)
        normalizeList(list);
    sorted_ = true;
}

void CleanupLog::merge(CleanupLog& other) {
    normalize();
    other.normalize();
    for (int32_t group = 0; group < kGroupCount; ++group) {
        const PStringArray& mine = lists_[group];
        const PStringArray& theirs = other.lists_[group];
        // The union is built apart, because mine and theirs are still being read; if it cannot be
        // sized, this group keeps its own list unmerged.
        PStringArray merged(kListStep);
        if (!merged.setCount(mine.count + theirs.count))
            continue;
        int32_t used = 0;
        int32_t a = 0;
        int32_t b = 0;
        while (a < mine.count || b < theirs.count) {
            // An exhausted list counts as the greater one, so the other is copied to its end.
            // Equal texts give 0: one handle is taken and both sides advance. From a, c and b, c
            // come a, b, c, using 3 of the 4 slots.
            int order = a >= mine.count ? 1 : b >= theirs.count ? -1
                                                                 : std::strcmp(PString::text(mine[a]),
                                                                               PString::text(theirs[b]));
            PString* next = order <= 0 ? mine[a] : theirs[b];
            PString::copyHandle(merged[used++], next);
            if (order <= 0)
                ++a;
            if (order >= 0)
                ++b;
        }
        for (int32_t index = used; index < merged.count; ++index)
            PString::release(merged[index]);
        merged.count = used;
        lists_[group] = std::move(merged);
    }
    sorted_ = true;
}

int32_t CleanupLog::read() {
    PString* path = getCleanupLogPath();
    const int32_t result = readFrom(PString::text(path));
    PString::release(path);
    return result;
}

int32_t CleanupLog::readFrom(const char* path) {
    std::string content;
    if (!path || !*path || !InstallerFileUtils::readFileContent(path, content))
        return -1;
    // The log is touched only after the whole file was read, which is why a failure leaves it
    // unchanged.
    readText(content);
    return 0;
}

void CleanupLog::readText(std::string_view content) {
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos)
            end = content.size();
        std::string line(content.substr(start, end - start));
        start = end + 1;
        KUtils::trim(line.data());
        // trim shortens the text in the buffer but not the string's own length, so the length is
        // set again before empty() is asked.
        line.resize(std::strlen(line.c_str()));
        if (line.empty())
            continue;
        int32_t group = kUnknown;
        const char* item = line.c_str();
        for (int32_t kind = kFile; kind < kGroupCount && group == kUnknown; ++kind) {
            if (const char* found = itemAfterKind(line.c_str(), kKindWords[kind])) {
                group = kind;
                item = found;
            }
        }
        addItem(group, item);
    }
    normalize();
}

std::string CleanupLog::format() {
    normalize();
    std::string text;
    for (int32_t group : {kFile, kDirectory, kEnvironment, kUnknown}) {
        const PStringArray& list = lists_[group];
        for (int32_t index = 0; index < list.count; ++index) {
            // Unknown lines get no prefix, so that they are written just as they were read.
            if (group != kUnknown)
                text.append(kKindWords[group]).append(1, '\t');
            text.append(PString::text(list[index])).append(1, '\n');
        }
    }
    return text;
}

int32_t CleanupLog::write() {
    PString* path = getCleanupLogPath();
    const int32_t result = writeTo(PString::text(path));
    PString::release(path);
    return result;
}

int32_t CleanupLog::writeTo(const char* path) {
    if (!path || !*path)
        return -1;
    PString* folder = KUtils::getPathDirectory(path);
    const bool folderMissing = PString::text(folder) && !KUtils::fileExists(PString::text(folder));
    PString::release(folder);
    if (folderMissing && InstallerFileUtils::createDirectories(path) != 0)
        return -1;
    const std::string text = format();
    return InstallerFileUtils::replaceFileContent(path, text.data(), text.size()) == 0 ? 0 : -1;
}
