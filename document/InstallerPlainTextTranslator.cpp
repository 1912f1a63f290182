/*
 * Turns the translator calls into plain text in output, while lists holds the kind and counter of
 * the open lists. With wrapping on, text() writes its lines at once or, when gathering, collects
 * pieces in gather until the outermost paragraph, composite or emphasis ends; the whole then goes
 * through text() again. itemStart and textSeen together settle whether a wrapped text goes on
 * after a list marker. Begin and end calls must pair up, since the depth counters decide when
 * gathered text is flushed.
 */
#include "document/InstallerPlainTextTranslator.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kAnsiBold = "\033[1m";
constexpr const char* kAnsiReset = "\033[0m";

int32_t decimalDigits(int32_t value) {
    int32_t digits = 1;
    // 64 bits let INT32_MIN be negated. The sign is not counted, so -10 gives 2.
    for (int64_t v = value < 0 ? -int64_t{value} : value; v >= 10; v /= 10)
        ++digits;
    return digits;
}

// The words of a text split at blanks, those longer than `width` cut into pieces of `width` characters.
std::vector<std::string> wordsOf(const char* text, int32_t width) {
    std::vector<std::string> words;
    const char* p = text;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        // width must be at least 1, or the loop would not advance. With 4, "abcdefghij" gives
        // "abcd", "efgh" and "ij"; trailing blanks leave an empty range and add nothing.
        for (const char* piece = start; piece < p; piece += width)
            words.emplace_back(piece, std::min<ptrdiff_t>(width, p - piece));
    }
    return words;
}

} // namespace

InstallerPlainTextTranslator::InstallerPlainTextTranslator(const PlainTextOptions& translatorOptions)
    : options(translatorOptions), bulletChar(translatorOptions.bulletChar) {}

void InstallerPlainTextTranslator::beginDocument() {}

void InstallerPlainTextTranslator::endDocument() {}

void InstallerPlainTextTranslator::beginHeading(int32_t) {
    itemStart = 0;
    if (has(PlainTextOptions::kAnsi))
        output.append(kAnsiBold);
}

void InstallerPlainTextTranslator::endHeading(int32_t) {
    if (has(PlainTextOptions::kAnsi))
        output.append(kAnsiReset);
    output.append("\n\n");
}

void InstallerPlainTextTranslator::beginList(int32_t kind) {
    if (lists.setCount(lists.count + 1))
        lists[lists.count - 1] = ListEntry{0, kind};
    itemStart = 1;
    textSeen = 0;
}

void InstallerPlainTextTranslator::endList(int32_t) {
    if (lists.count > 0)
        lists.setCount(lists.count - 1);
}

void InstallerPlainTextTranslator::beginListItem() {
    itemStart = 1;
    textSeen = 0;
    if (lists.count < 1)
        return;
    if (has(PlainTextOptions::kIndentLists))
        output.appendRepeated(options.indentChar, int64_t{lists.count - 1} * options.indentWidth);
    ListEntry& top = lists[lists.count - 1];
    if (top.kind == kBullets)
        output.appendChar(bulletChar).appendChar(' ');
    else if (top.kind == kNumbers)
        output.appendInt(top.counter + 1).append(". ");
    else if (top.kind == kLetters)
        output.appendChar(static_cast<char>('a' + top.counter)).append(". ");
    // Raised after the marker is written, so prefixWidth() later sees the number just printed.
    ++top.counter;
}

void InstallerPlainTextTranslator::endListItem() {
    output.appendChar('\n');
}

void InstallerPlainTextTranslator::beginGathered(uint8_t& depth) {
    // Only the outermost begin clears the buffer, so the test has to come before the depth is
    // raised.
    if (gathers() && !inside())
        gather.clear();
    if (depth < UINT8_MAX)
        ++depth;
}

void InstallerPlainTextTranslator::endGathered(uint8_t& depth) {
    if (depth > 0)
        --depth;
    // The depth is already lowered here, so the text() call below writes instead of gathering
    // again.
    if (gathers() && !inside()) {
        // text() clears nothing: take a copy, since the gather buffer is emptied right after.
        const std::string gathered = gather.getText() ? gather.getText() : "";
        gather.clear();
        text(gathered.c_str());
    }
}

void InstallerPlainTextTranslator::beginEmphasis(uint8_t& depth) {
    // This comes first because the outermost begin clears gather and would wipe a bold code
    // already put there. endEmphasis runs the other way round, so the reset code is in before the
    // flush.
    beginGathered(depth);
    if (has(PlainTextOptions::kAnsi))
        (gathers() ? gather : output).append(kAnsiBold);
}

void InstallerPlainTextTranslator::endEmphasis(uint8_t& depth) {
    if (has(PlainTextOptions::kAnsi))
        (gathers() ? gather : output).append(kAnsiReset);
    endGathered(depth);
}

void InstallerPlainTextTranslator::beginBold() {
    beginEmphasis(boldDepth);
}

void InstallerPlainTextTranslator::endBold() {
    endEmphasis(boldDepth);
}

void InstallerPlainTextTranslator::beginItalic() {
    beginEmphasis(italicDepth);
}

void InstallerPlainTextTranslator::endItalic() {
    endEmphasis(italicDepth);
}

void InstallerPlainTextTranslator::beginQuote() {
    itemStart = 0;
}

void InstallerPlainTextTranslator::endQuote() {}

void InstallerPlainTextTranslator::beginParagraph() {
    // The first paragraph of an item goes on after the marker; for a later one wrap() has to write
    // the prefix itself.
    if (itemStart && textSeen)
        itemStart = 0;
    beginGathered(paragraphDepth);
}

void InstallerPlainTextTranslator::endParagraph() {
    endGathered(paragraphDepth);
    output.appendChar('\n');
}

void InstallerPlainTextTranslator::beginComposite() {
    beginGathered(compositeDepth);
}

void InstallerPlainTextTranslator::endComposite() {
    endGathered(compositeDepth);
}

// Columns taken by indentation and marker. Item 12 of a numbered list nested one deep, with
// indentWidth 2, gives 2 + 2 + 2 = 6.
int32_t InstallerPlainTextTranslator::prefixWidth() const {
    if (!has(PlainTextOptions::kIndentLists) || lists.count < 1)
        return 0;
    const ListEntry& top = lists[lists.count - 1];
    int32_t marker = 0;
    if (top.kind == kBullets)
        marker = 2;
    else if (top.kind == kLetters)
        marker = 3;
    else if (top.kind == kNumbers)
        marker = decimalDigits(top.counter) + 2;
    return (lists.count - 1) * options.indentWidth + marker;
}

void InstallerPlainTextTranslator::text(const char* text) {
    if (!text || !*text)
        return;
    textSeen = 1;
    if (!has(PlainTextOptions::kWrap)) {
        output.append(text);
        return;
    }
    if (gathers() && inside()) {
        gather.append(text);
        return;
    }
    const int32_t prefix = prefixWidth();
    if (int64_t{prefix} + static_cast<int64_t>(std::strlen(text)) <= options.lineWidth) {
        output.append(text).appendChar('\n');
        return;
    }
    wrap(text, prefix);
}

void InstallerPlainTextTranslator::wrap(const char* text, int32_t prefix) {
    // A prefix as wide as the line still leaves one character per line, so the cutting ends.
    const int32_t available = std::max(1, options.lineWidth - prefix);
    const std::vector<std::string> words = wordsOf(text, available);
    bool firstLine = true;
    for (size_t at = 0; at < words.size();) {
        size_t end = at;
        int64_t total = 0;
        // total counts a blank after every word, the last included. With available 10, "aa", "bb"
        // and "cc" make 9 and "dddd" would make 14, so it moves to the next line. The first word
        // is taken without the test, which keeps the outer loop moving.
        while (end < words.size() && (end == at || total + int64_t(words[end].size()) + 1 <= available))
            total += int64_t(words[end++].size()) + 1;
        const int64_t count = int64_t(end - at);
        const int64_t slack = end == words.size() ? 0 : available - total;
        // On an item's first line beginListItem has already written the marker and its
        // indentation.
        if (!(firstLine && itemStart))
            output.appendRepeated(options.indentChar, prefix);
        for (size_t w = at; w < end; ++w) {
            if (w > at) {
                const int64_t gap = int64_t(w - at) - 1;
                // For "aa", "bb", "cc" in 10 columns slack is 1 and count 3, so the first gap gets
                // two blanks and the second one. The last line has slack 0 and keeps single
                // blanks. A lone word as wide as the line makes slack -1, hence the tests for more
                // than 0.
                output.appendRepeated(' ', (slack > 0 ? slack / count : 0) + 1 + (slack > 0 && gap < slack % count));
            }
            output.append(words[w].c_str());
        }
        output.appendChar('\n');
        firstLine = false;
        at = end;
    }
}

void InstallerPlainTextTranslator::reserve(int64_t size) {
    output.setBlockSize(size * 2);
    gather.setBlockSize(size);
}

PString*& InstallerPlainTextTranslator::takeResult(PString*& out) {
    return output.toString(out);
}

const char* InstallerPlainTextTranslator::result() {
    return output.getText() ? output.getText() : "";
}
