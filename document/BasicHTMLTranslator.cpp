#include "document/BasicHTMLTranslator.h"

#include <cstdio>

#include "core/TextFunctions.h"

namespace {

// The escaping tables, built with the first translator and kept for the program's life.
struct HtmlEscapes {
    PStringPairArray pairs{4};
    const char* searchCharacters = "&\"<>";

    HtmlEscapes() {
        static constexpr const char* kPairs[][2] = {{"&", "&amp;"}, {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"}};
        pairs.setCount(4);
        for (int32_t i = 0; i < 4; ++i) {
            PString::assign(pairs[i].first, kPairs[i][0]);
            PString::assign(pairs[i].second, kPairs[i][1]);
        }
    }
};

const HtmlEscapes& htmlEscapes() {
    static const HtmlEscapes escapes;
    return escapes;
}

const char* alignmentAttribute(uint8_t code) {
    switch (code) {
    case HTMLTranslatorOptions::kAlignLeft: return " align=\"left\"";
    case HTMLTranslatorOptions::kAlignRight: return " align=\"right\"";
    case HTMLTranslatorOptions::kAlignCenter: return " align=\"center\"";
    case HTMLTranslatorOptions::kAlignJustify: return " align=\"justify\"";
    default: return "";
    }
}

bool hasText(const PString* handle) {
    const char* text = PString::text(handle);
    return text && *text;
}

} // namespace

HTMLTranslatorOptions::HTMLTranslatorOptions(const HTMLTranslatorOptions& other) {
    *this = other;
}

HTMLTranslatorOptions& HTMLTranslatorOptions::operator=(const HTMLTranslatorOptions& other) {
    if (this == &other)
        return *this;
    flags = other.flags;
    indentWidth = other.indentWidth;
    baseLevel = other.baseLevel;
    headingAlignment = other.headingAlignment;
    paragraphAlignment = other.paragraphAlignment;
    indentChar = other.indentChar;
    newlineChar = other.newlineChar;
    PString::copyHandle(title, other.title);
    PString::copyHandle(customHead, other.customHead);
    PString::copyHandle(customEnd, other.customEnd);
    colourFlags = other.colourFlags;
    colour = other.colour;
    return *this;
}

HTMLTranslatorOptions::~HTMLTranslatorOptions() {
    PString::release(title);
    PString::release(customHead);
    PString::release(customEnd);
}

PString* colourToHtmlText(uint32_t colour) {
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>((red << 16) | (green << 8) | blue));
    PString* out = nullptr;
    PString::assign(out, text);
    return out;
}

BasicHTMLTranslator::BasicHTMLTranslator(const HTMLTranslatorOptions& translatorOptions)
    : options(translatorOptions) {
    htmlEscapes();
}

void BasicHTMLTranslator::writeNewline() {
    if (options.flags & HTMLTranslatorOptions::kNewlines)
        output.appendChar(options.newlineChar);
}

void BasicHTMLTranslator::writeIndent() {
    if (!(options.flags & HTMLTranslatorOptions::kIndent))
        return;
    const int64_t level = int64_t{options.baseLevel} + depth;
    if (level > 0)
        output.appendRepeated(options.indentChar, level * options.indentWidth);
}

void BasicHTMLTranslator::closeItem() {
    if (!itemOpened)
        return;
    writeNewline();
    itemOpened = 0;
}

void BasicHTMLTranslator::writeFrameLine(const char* line, int level) {
    if (options.flags & HTMLTranslatorOptions::kIndent)
        output.appendRepeated(options.indentChar, int64_t{options.indentWidth} * level);
    output.append(line);
    writeNewline();
}

void BasicHTMLTranslator::beginDocument() {
    depth = 0;
    output.clear();
    if (!(options.flags & HTMLTranslatorOptions::kWriteHead))
        return;
    if (hasText(options.customHead)) {
        output.appendString(options.customHead);
        return;
    }
    writeFrameLine("<!DOCTYPE html>", 0);
    writeFrameLine("<html>", 0);
    writeFrameLine("<head>", 1);
    if (options.flags & HTMLTranslatorOptions::kIndent)
        output.appendRepeated(options.indentChar, int64_t{options.indentWidth} * 2);
    output.append("<title>").append(hasText(options.title) ? PString::text(options.title) : "[Untitled]");
    output.append("</title>");
    writeNewline();
    writeFrameLine("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">", 2);
    writeFrameLine("</head>", 1);
    writeFrameLine("<body>", 1);
}

void BasicHTMLTranslator::endDocument() {
    if (!(options.flags & HTMLTranslatorOptions::kWriteEnd))
        return;
    if (hasText(options.customEnd)) {
        output.appendString(options.customEnd);
        return;
    }
    writeFrameLine("</body>", 1);
    writeFrameLine("</html>", 0);
}

void BasicHTMLTranslator::beginHeading(int32_t level) {
    closeItem();
    writeIndent();
    output.append("<h").appendInt(level).append(alignmentAttribute(options.headingAlignment)).appendChar('>');
}

void BasicHTMLTranslator::endHeading(int32_t level) {
    output.append("</h").appendInt(level).appendChar('>');
    writeNewline();
}

void BasicHTMLTranslator::beginList(int32_t kind) {
    closeItem();
    writeIndent();
    if (kind == kBullets)
        output.append("<ul>");
    else if (kind == kNumbers)
        output.append("<ol>");
    else if (kind == kLetters)
        output.append("<ol type=\"a\">");
    writeNewline();
    ++depth;
}

void BasicHTMLTranslator::endList(int32_t kind) {
    --depth;
    writeIndent();
    if (kind == kBullets)
        output.append("</ul>");
    else if (kind == kNumbers || kind == kLetters)
        output.append("</ol>");
    writeNewline();
}

void BasicHTMLTranslator::beginListItem() {
    writeIndent();
    output.append("<li>");
    ++depth;
    itemOpened = 1;
}

void BasicHTMLTranslator::endListItem() {
    --depth;
    if (!itemOpened)
        writeIndent();
    itemOpened = 0;
    output.append("</li>");
    writeNewline();
}

void BasicHTMLTranslator::beginBold() {
    output.append("<strong>");
}

void BasicHTMLTranslator::endBold() {
    output.append("</strong>");
}

void BasicHTMLTranslator::beginItalic() {
    output.append("<em>");
}

void BasicHTMLTranslator::endItalic() {
    output.append("</em>");
}

void BasicHTMLTranslator::beginQuote() {
    closeItem();
    writeIndent();
    output.append("<blockquote>");
    writeNewline();
    ++depth;
}

void BasicHTMLTranslator::endQuote() {
    --depth;
    writeIndent();
    output.append("</blockquote>");
    writeNewline();
}

void BasicHTMLTranslator::beginParagraph() {
    closeItem();
    writeIndent();
    output.append("<p").append(alignmentAttribute(options.paragraphAlignment)).appendChar('>');
}

void BasicHTMLTranslator::endParagraph() {
    output.append("</p>");
    writeNewline();
}

void BasicHTMLTranslator::beginComposite() {}

void BasicHTMLTranslator::endComposite() {}

void BasicHTMLTranslator::text(const char* text) {
    if (!text)
        return;
    const HtmlEscapes& escapes = htmlEscapes();
    if (!KUtils::containsChars(text, escapes.searchCharacters, KUtils::kContainsAny)) {
        output.append(text);
        return;
    }
    PString* escaped = nullptr;
    KUtils::replaceStrings(escaped, text, escapes.pairs);
    output.appendString(escaped);
    PString::release(escaped);
}

void BasicHTMLTranslator::reserve(int64_t size) {
    output.setBlockSize(size * 2);
}

PString*& BasicHTMLTranslator::takeResult(PString*& out) {
    return output.toString(out);
}

const char* BasicHTMLTranslator::result() {
    return output.getText() ? output.getText() : "";
}
