// Character sets and the in-place filters of the text functions.
#include "core/TextFunctions.h"

#include <cstring>

namespace KUtils {

namespace {

// The set of a NUL-terminated list of characters.
CharSet setOf(const char* characters) {
    return CharSet::of(characters);
}

bool isAsciiCaseEqual(const char* a, size_t aLength, const char* b, size_t bLength) {
    if (aLength != bLength)
        return false;
    for (size_t i = 0; i < aLength; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

struct Span {
    const char* start;
    size_t length;
};

// Calls visit(span) for each non-empty item of text between separator bytes.
template <class Visit>
void forEachItem(const char* text, char separator, Visit visit) {
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == separator || *p == '\0') {
            if (p > start)
                visit(Span{start, static_cast<size_t>(p - start)});
            if (*p == '\0')
                return;
            start = p + 1;
        }
    }
}

} // namespace

CharSet getWhitespaceCharSet() {
    static const CharSet whitespace = setOf(" \t\n\r\x0b\x0c");
    return whitespace;
}

CharSet getPrintableCharSet() {
    static const CharSet printable = [] {
        CharSet set;
        for (int byte = 32; byte <= 255; ++byte)
            if (byte != 127)
                set.add(static_cast<unsigned char>(byte));
        return set;
    }();
    return printable;
}

CharSet makeCharRange(char low, char high) {
    if (low > high) {
        const char swapped = low;
        low = high;
        high = swapped;
    }
    CharSet set;
    for (int ch = low; ch <= high; ++ch)
        set.add(static_cast<unsigned char>(static_cast<char>(ch)));
    return set;
}

bool containsChars(const char* text, const char* characters, int mode) {
    if (!text || !*text || !characters || !*characters)
        return mode == kContainsNone || mode == kContainsOnly;
    const CharSet inText = setOf(text);
    const CharSet given = setOf(characters);
    bool shareAny = false;
    bool textWithinGiven = true;
    bool givenWithinText = true;
    for (int i = 0; i < 8; ++i) {
        shareAny = shareAny || (inText.words[i] & given.words[i]) != 0;
        textWithinGiven = textWithinGiven && (inText.words[i] & ~given.words[i]) == 0;
        givenWithinText = givenWithinText && (given.words[i] & ~inText.words[i]) == 0;
    }
    switch (mode) {
    case kContainsAny: return shareAny;
    case kContainsAll: return givenWithinText;
    case kContainsNone: return !shareAny;
    case kContainsOnly: return textWithinGiven;
    default: return false;
    }
}

int trimChars(char* text, const CharSet& set) {
    if (!text || !*text)
        return 0;
    const size_t length = std::strlen(text);
    size_t start = 0;
    while (start < length && set.contains(static_cast<unsigned char>(text[start])))
        ++start;
    size_t end = length;
    while (end > start && set.contains(static_cast<unsigned char>(text[end - 1])))
        --end;
    if (start > 0)
        std::memmove(text, text + start, end - start);
    text[end - start] = '\0';
    return static_cast<int>(length - (end - start));
}

int trim(char* text) {
    return trimChars(text, getWhitespaceCharSet());
}

int spanCharSet(char* text, const CharSet& set) {
    return trimChars(text, set);
}

int removeChar(char* text, char ch, int max) {
    if (!text)
        return -1;
    int removed = 0;
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (*p == ch && (max < 0 || removed < max)) {
            ++removed;
            continue;
        }
        *out++ = *p;
    }
    *out = '\0';
    return removed;
}

int unescapeChars(char* text, char escape, const char* characters) {
    if (!text)
        return -1;
    const CharSet escaped = setOf(characters);
    int removed = 0;
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (*p == escape && p[1] != '\0' && escaped.contains(static_cast<unsigned char>(p[1]))) {
            // The escape goes, the byte it protects stays (a doubled escape becomes one).
            ++p;
            ++removed;
        }
        *out++ = *p;
    }
    *out = '\0';
    return removed;
}

int squeezeChar(char* text, char ch, const CharSet* set, bool backwards) {
    if (!text || !*text)
        return -1;
    const size_t length = std::strlen(text);
    CharSet only;
    if (ch != '\0')
        only.add(static_cast<unsigned char>(ch));
    // Whether `byte`, following `kept` in scan order, is dropped.
    auto dropped = [&](char kept, char byte) {
        if (ch == '\0')
            return byte == kept && (!set || set->contains(static_cast<unsigned char>(byte)));
        return kept == ch && (set ? *set : only).contains(static_cast<unsigned char>(byte));
    };
    size_t removed = 0;
    if (!backwards) {
        size_t out = 1;
        for (size_t i = 1; i < length; ++i) {
            if (dropped(text[out - 1], text[i]))
                ++removed;
            else
                text[out++] = text[i];
        }
        text[out] = '\0';
    } else {
        // Build from the end towards the start, then move the kept bytes to the front.
        size_t out = length - 1;
        for (size_t i = length - 1; i-- > 0;) {
            if (dropped(text[out], text[i]))
                ++removed;
            else
                text[--out] = text[i];
        }
        std::memmove(text, text + out, length - out);
        text[length - out] = '\0';
    }
    return static_cast<int>(removed);
}

int extractBetween(const char* text, char open, char close, char* buffer, size_t size) {
    if (!text || !buffer || size == 0)
        return 0;
    const char* opening = std::strchr(text, open);
    const char* start = opening && open != '\0' ? opening + 1 : text;
    const char* closing = close != '\0' ? std::strrchr(text, close) : nullptr;
    const char* end = closing ? closing : text + std::strlen(text);
    if (start > end)
        return 0;
    size_t length = static_cast<size_t>(end - start);
    if (length > size - 1)
        length = size - 1;
    std::memcpy(buffer, start, length);
    buffer[length] = '\0';
    return 1;
}

uint64_t findItemsInList(const char* list, const char* items, char separator) {
    if (!list || !*list || !items || !*items || separator == '\0')
        return 0;
    uint64_t mask = 0;
    int index = 0;
    forEachItem(items, separator, [&](Span item) {
        if (index < 64) {
            bool found = false;
            forEachItem(list, separator, [&](Span entry) {
                found = found || isAsciiCaseEqual(entry.start, entry.length, item.start, item.length);
            });
            if (found)
                mask |= uint64_t{1} << index;
        }
        ++index;
    });
    return mask;
}

} // namespace KUtils
