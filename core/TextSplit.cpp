// The split family of the text functions, name=value parsing and multi-pattern replacement.
#include "core/TextFunctions.h"

#include <cstring>

#include "core/PStringBuilder.h"
#include "core/QuickSort.h"

namespace KUtils {

namespace {

// Separator positions of a text, and where the text ends (for a NUL separator: at the double NUL).
struct SeparatorScan {
    PIntArray positions{32};
    int32_t end = 0;
    bool ok = true;
};

template <class IsSeparator>
SeparatorScan scanSeparators(const char* text, bool nulSeparated, IsSeparator isSeparator) {
    SeparatorScan scan;
    size_t i = 0;
    for (;; ++i) {
        if (i > static_cast<size_t>(INT32_MAX - 1)) {
            scan.ok = false;
            return scan;
        }
        const char ch = text[i];
        if (ch == '\0' && (!nulSeparated || text[i + 1] == '\0'))
            break;
        if (nulSeparated ? ch == '\0' : isSeparator(ch)) {
            if (!scan.positions.setCount(scan.positions.count + 1)) {
                scan.ok = false;
                return scan;
            }
            scan.positions[scan.positions.count - 1] = static_cast<int32_t>(i);
        }
    }
    scan.end = static_cast<int32_t>(i);
    return scan;
}

// The split core: sizes the target once through prepare(most items), then hands every item to put as
// (start, length, isNull). Returns the items added.
template <class IsSeparator, class Prepare, class Put>
int splitCore(const char* text, bool nulSeparated, uint32_t flags, IsSeparator isSeparator, Prepare prepare, Put put) {
    if (!text || !*text)
        return 0;
    const SeparatorScan scan = scanSeparators(text, nulSeparated, isSeparator);
    if (!scan.ok || !prepare(scan.positions.count + 1))
        return 0;
    const bool keepEmpty = (flags & kSplitKeepEmpty) != 0;
    const bool emptyAsText = keepEmpty && (flags & kSplitEmptyAsText) != 0;
    int added = 0;
    for (int32_t k = 0; k <= scan.positions.count; ++k) {
        const int32_t start = k == 0 ? 0 : scan.positions[k - 1] + 1;
        const int32_t end = k == scan.positions.count ? scan.end : scan.positions[k];
        if (end == start && !keepEmpty)
            continue;
        put(text + start, end - start, end == start && !emptyAsText);
        ++added;
    }
    return added;
}

// Splits into a handle array (and the lengths alongside): prepare sizes once, the count is set at the end.
template <class IsSeparator>
int splitIntoArray(const char* text, bool nulSeparated, PStringArray& items, uint32_t flags, PIntArray* lengths,
                   IsSeparator isSeparator) {
    const bool append = (flags & kSplitAppend) != 0;
    if (!append) {
        items.setCount(0);
        if (lengths)
            lengths->setCount(0);
    }
    const int32_t itemBase = items.count;
    const int32_t lengthBase = lengths ? lengths->count : 0;
    int32_t next = 0;
    auto prepare = [&](int32_t most) {
        return items.setCount(itemBase + most) && (!lengths || lengths->setCount(lengthBase + most));
    };
    auto put = [&](const char* start, int32_t length, bool isNull) {
        PString*& slot = items[itemBase + next];
        PString::release(slot);
        if (!isNull)
            PString::fromBytes(slot, start, static_cast<size_t>(length));
        if (lengths)
            (*lengths)[lengthBase + next] = length;
        ++next;
    };
    const int added = splitCore(text, nulSeparated, flags, isSeparator, prepare, put);
    // The arrays were sized for the most items there could be; they keep the ones added.
    items.setCount(itemBase + next);
    if (lengths)
        lengths->setCount(lengthBase + next);
    return added;
}

PStringPair& splitAtFirstMatching(PStringPair& out, const char* text, const CharSet& separators, bool anySeparator) {
    out.clear();
    if (!text || !*text || !anySeparator)
        return out;
    const char* at = text;
    while (*at && !separators.contains(static_cast<unsigned char>(*at)))
        ++at;
    if (!*at) {
        PString::fromText(out.first, text);
        return out;
    }
    if (at > text)
        PString::fromBytes(out.first, text, static_cast<size_t>(at - text));
    if (at[1] != '\0')
        PString::fromText(out.second, at + 1);
    return out;
}

} // namespace

int splitInto(const char* text, char separator, PStringArray& items, uint32_t flags, PIntArray* lengths) {
    return splitIntoArray(text, separator == '\0', items, flags, lengths, [separator](char ch) { return ch == separator; });
}

int splitAnyInto(const char* text, const char* separators, PStringArray& items, uint32_t flags, PIntArray* lengths) {
    const CharSet set = CharSet::of(separators);
    return splitIntoArray(text, false, items, flags, lengths,
                          [&set](char ch) { return set.contains(static_cast<unsigned char>(ch)); });
}

int splitIntoStrings(const char* text, char separator, TextItemArray& items, uint32_t flags) {
    if (!(flags & kSplitAppend))
        items.setCount(0);
    const int32_t base = items.count;
    int32_t next = 0;
    auto prepare = [&](int32_t most) { return items.setCount(base + most); };
    auto put = [&](const char* start, int32_t length, bool isNull) {
        TextItem& item = items[base + next++];
        PString::release(item.text);
        if (!isNull)
            PString::fromBytes(item.text, start, static_cast<size_t>(length));
        item.length = length;
    };
    const int added = splitCore(text, separator == '\0', flags, [separator](char ch) { return ch == separator; },
                                prepare, put);
    items.setCount(base + next);
    return added;
}

PStringPair& splitAtFirst(PStringPair& out, const char* text, char separator) {
    CharSet set;
    set.add(static_cast<unsigned char>(separator));
    return splitAtFirstMatching(out, text, set, separator != '\0');
}

PStringPair& split(PStringPair& out, const char* text, char separator) {
    return splitAtFirst(out, text, separator);
}

PStringPair& splitAtFirstOf(PStringPair& out, const char* text, const char* separators) {
    return splitAtFirstMatching(out, text, CharSet::of(separators), separators && *separators);
}

int tokenizeInto(const char* text, PStringPairArray& pairs, const char* separators, char assignment, uint32_t flags) {
    if (!(flags & kSplitAppend))
        pairs.setCount(0);
    PStringArray items(16);
    const int found = splitAnyInto(text, separators, items, flags & ~kSplitAppend);
    const int32_t base = pairs.count;
    if (found < 1 || !pairs.setCount(base + found))
        return 0;
    for (int32_t i = 0; i < found; ++i)
        splitAtFirst(pairs[base + i], PString::text(items[i]), assignment);
    return found;
}

int parseKeyValuesInto(const char* text, StringHashMap& map, const char* separators, char assignment, uint32_t flags) {
    PStringPairArray pairs(16);
    tokenizeInto(text, pairs, separators, assignment, flags & ~kSplitAppend);
    int inserted = 0;
    for (const PStringPair& pair : pairs) {
        if (pair.first && map.insert(PString::text(pair.first), pair.second).inserted)
            ++inserted;
    }
    return inserted;
}

int parseKeyValuesInto(const char* text, const char* separators, char assignment, uint32_t flags, StringHashMap& map) {
    return parseKeyValuesInto(text, map, separators, assignment, flags);
}

PStringArray splitQuoted(const char* text, char separator, char quote) {
    PStringArray result(16);
    if (!text || !*text)
        return result;
    PStringBuilder item(64);
    bool inQuote = false;
    bool quoted = false;
    auto finishItem = [&] {
        if (item.getLength() > 0 || quoted) {
            if (result.setCount(result.count + 1)) {
                PString*& slot = result[result.count - 1];
                PString::release(slot);
                PString::fromText(slot, item.getText() ? item.getText() : "");
            }
        }
        item.clear();
        quoted = false;
    };
    for (const char* p = text; *p; ++p) {
        if (*p == quote && quote != '\0') {
            inQuote = !inQuote;
            quoted = true;
        } else if (*p == separator && !inQuote) {
            finishItem();
        } else {
            item.appendChar(*p);
        }
    }
    finishItem();
    return result;
}

PString*& replaceStrings(PString*& out, const char* text, const PStringPairArray& pairs) {
    out = nullptr;
    if (!text)
        return out;
    const auto textLength = std::strlen(text);
    GrowableArray<SortPair> hits(32);
    for (int32_t index = 0; index < pairs.count; ++index) {
        const char* search = PString::text(pairs[index].first);
        if (!search || !*search)
            continue;
        const size_t searchLength = std::strlen(search);
        for (const char* at = std::strstr(text, search); at; at = std::strstr(at + searchLength, search)) {
            if (!hits.setCount(hits.count + 1))
                return PString::fromText(out, text);
            // Ties at one position go to the earlier pair.
            hits[hits.count - 1] = {static_cast<int64_t>(at - text) * pairs.count + index, index};
        }
    }
    if (hits.count == 0)
        return PString::fromText(out, text);
    quickSort(hits.items, 0, hits.count - 1);

    PStringBuilder result(static_cast<int64_t>(textLength) + 1);
    size_t copiedUpTo = 0;
    for (const SortPair& hit : hits) {
        const auto position = static_cast<size_t>(hit.key / pairs.count);
        if (position < copiedUpTo)
            continue;  // starts inside the occurrence replaced before it
        const PStringPair& pair = pairs[static_cast<int32_t>(hit.value)];
        result.appendN(text + copiedUpTo, static_cast<int64_t>(position - copiedUpTo));
        result.append(PString::text(pair.second));
        copiedUpTo = position + std::strlen(PString::text(pair.first));
    }
    result.append(text + copiedUpTo);
    if (!result.getText())
        return PString::fromText(out, "");
    return result.toString(out);
}

} // namespace KUtils
