#include "document/RtfTextReader.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "document/CodePages.h"
#include "document/RtfDestinations.h"
#include "document/Utf8Text.h"
#include "document/WordWrap.h"

namespace {

// Twips (1/1440 inch) to tenths of a millimetre.
constexpr double kTenthsOfMillimetrePerTwip = 0.17638888888888887;

const char* const kStyleOff = "\033[0m";
const char* const kBoldOn = "\033[1m";
const char* const kItalicOn = "\033[1m";
const char* const kUnderlineOn = "\033[4m";

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A hexadecimal digit's value; any other character counts as 0.
int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// A control word's decimal parameter; a number beyond 32 bits stops at the nearest limit.
int32_t parameterOf(std::string_view digits, bool negative) {
    int64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
        if (value > int64_t{INT32_MAX} + 1)
            value = int64_t{INT32_MAX} + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

int32_t alignmentOf(std::string_view name) {
    if (name == "qc")
        return RichTextCallback::kAlignCentre;
    if (name == "ql")
        return RichTextCallback::kAlignLeft;
    if (name == "qr")
        return RichTextCallback::kAlignRight;
    if (name == "qj")
        return RichTextCallback::kAlignJustified;
    return -1;
}

// \ul and its kinds (dotted, dashed, double, thick, wave, words only); \ulc, the colour, is none of them.
bool isUnderlineWord(std::string_view name) {
    static constexpr std::string_view kUnderlines[] = {
        "ul",         "uld",       "uldash",     "uldashd", "uldashdd", "uldb",
        "ulhwave",    "ulldash",   "ulth",       "ulthd",   "ulthdash", "ulthdashd",
        "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave"};
    for (const std::string_view underline : kUnderlines)
        if (name == underline)
            return true;
    return false;
}

// The characters a document shows: TAB and the printable ones. Other control characters, C1 included
// (a terminal may take them for commands), are dropped.
bool isShown(char32_t c) {
    return c == '\t' || (c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0));
}

} // namespace

RtfTextReader::RtfTextReader() {
    init();
}

RtfTextReader::~RtfTextReader() {
    freeBuffer();
}

void RtfTextReader::init() {
    output_.free();
    inputLength_ = 0;
    groupDepth_ = 0;
}

void RtfTextReader::freeBuffer() {
    output_.free();
}

const char* RtfTextReader::convert(const char* rtf, int32_t mode, int32_t lineWidth) {
    init();
    if (!rtf)
        return nullptr;
    const size_t length = std::strlen(rtf);
    if (length > static_cast<size_t>(INT32_MAX))
        return nullptr;
    inputLength_ = static_cast<int32_t>(length);
    reset(mode);
    int64_t capacity = 1000 + std::llround(static_cast<double>(length) * 1.1);
    if (capacity > HeapText::kMaxCapacity)
        capacity = HeapText::kMaxCapacity;
    if (!output_.reserve(capacity))
        return nullptr;
    if (!scan(std::string_view(rtf, length)))
        return nullptr;
    if (lineWidth >= 1) {
        HeapText wrapped;
        if (!wordWrap(std::string_view(output_.data(), static_cast<size_t>(output_.length())), lineWidth,
                      wrapped))
            return nullptr;
        output_.takeFrom(wrapped);
    }
    return output_.data();
}

void RtfTextReader::reset(int32_t mode) {
    mode_ = mode;
    failed_ = false;
    groups_[0] = GroupState{};
    shown_ = Styles{};
    codePage_ = kDefaultCodePage;
    defaultFont_ = -1;
    fontCount_ = 0;
    definedFont_ = kMaxFonts;
    fallbackLeft_ = 0;
    highSurrogate_ = 0;
}

bool RtfTextReader::scan(std::string_view rtf) {
    size_t at = 0;
    while (at < rtf.size() && !failed_) {
        switch (rtf[at]) {
        case '{':
            openGroup();
            ++at;
            break;
        case '}':
            if (!closeGroup())
                return false;
            ++at;
            break;
        case '\t':
        case '\n':
        case '\r':
            ++at;
            break;
        case '\\':
            at = scanEscape(rtf, at + 1);
            break;
        default:
            at = scanText(rtf, at);
            break;
        }
    }
    if (failed_ || groupDepth_ != 0)
        return false;
    return finish();
}

// One character of text at `at`: an ASCII byte, a UTF-8 sequence (documents written by hand in a UTF-8
// editor), or else a byte of the document's code page.
size_t RtfTextReader::scanText(std::string_view rtf, size_t at) {
    const auto byte = static_cast<unsigned char>(rtf[at]);
    const size_t length = byte < 0x80 ? 1 : utf8SequenceLength(rtf.substr(at));
    if (takesFallback())
        return at + (length > 0 ? length : 1);
    if (length == 0) {
        appendByte(byte);
        return at + 1;
    }
    appendText(rtf.data() + at, static_cast<int32_t>(length));
    return at + length;
}

// Handles what follows a backslash at `at`; returns where scanning goes on.
size_t RtfTextReader::scanEscape(std::string_view rtf, size_t at) {
    if (at >= rtf.size())
        return at;
    const char c = rtf[at];
    if (isLetter(c))
        return scanControlWord(rtf, at);
    if (c == '\'') {
        // Two hexadecimal digits, fewer when the text ends first.
        const size_t digits = rtf.size() - (at + 1) < 2 ? rtf.size() - (at + 1) : 2;
        const int high = digits >= 1 ? hexValue(rtf[at + 1]) : 0;
        const int low = digits >= 2 ? hexValue(rtf[at + 2]) : 0;
        if (!takesFallback())
            appendByte(static_cast<unsigned char>(high * 16 + low));
        return at + 1 + digits;
    }
    if (!takesFallback())
        controlSymbol(c);
    return at + 1;
}

// A control word: letters, then an optional parameter (a "-" and digits), then one optional blank that
// belongs to it. \bin's parameter counts the bytes of binary data that follow it.
size_t RtfTextReader::scanControlWord(std::string_view rtf, size_t at) {
    size_t end = at;
    while (end < rtf.size() && isLetter(rtf[end]))
        ++end;
    ControlWord word{rtf.substr(at, end - at), false, 0};
    const bool negative = end + 1 < rtf.size() && rtf[end] == '-' && isDigit(rtf[end + 1]);
    if (negative)
        ++end;
    const size_t digits = end;
    while (end < rtf.size() && isDigit(rtf[end]))
        ++end;
    if (end > digits) {
        word.hasParameter = true;
        word.parameter = parameterOf(rtf.substr(digits, end - digits), negative);
    }
    if (end < rtf.size() && rtf[end] == ' ')
        ++end;
    if (word.name == "bin") {
        const size_t count = word.parameter > 0 ? static_cast<size_t>(word.parameter) : 0;
        return end + (count < rtf.size() - end ? count : rtf.size() - end);
    }
    if (!takesFallback())
        controlWord(word);
    return end;
}

void RtfTextReader::controlSymbol(char symbol) {
    if (dropsText())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendText(&symbol, 1);
        break;
    case '~':
        appendText(" ");
        break;
    case '_':
        appendText("-");
        break;
    case '*':
        // The group is a destination this reader does not know. The document's own group is never one.
        if (groupDepth_ >= 2)
            current().skipped = true;
        break;
    case '\n':
    case '\r':
        controlWord(ControlWord{"par", false, 0});
        break;
    default: // "\-" (optional hyphen), "\|", "\:" and the like show nothing
        break;
    }
}

void RtfTextReader::openGroup() {
    fallbackLeft_ = 0;
    ++groupDepth_;
    if (groupDepth_ <= kMaxGroupDepth)
        groups_[static_cast<size_t>(groupDepth_)] = groups_[static_cast<size_t>(groupDepth_ - 1)];
}

bool RtfTextReader::closeGroup() {
    if (groupDepth_ == 0)
        return false;
    fallbackLeft_ = 0;
    --groupDepth_;
    if (!dropsText())
        showStyles(current().styles);
    return true;
}

bool RtfTextReader::finish() {
    flushSurrogate();
    restoreNormalTextMode();
    if (callback_)
        callback_->end();
    return !failed_;
}

void RtfTextReader::controlWord(const ControlWord& word) {
    if (groupDepth_ > kMaxGroupDepth)
        return;
    GroupState& group = current();
    if (group.skipped) {
        if (group.fontTable)
            fontTableWord(word);
        return;
    }
    if (groupDepth_ >= 2 && isRtfDestination(word.name)) {
        group.skipped = true;
        group.fontTable = word.name == "fonttbl";
        return;
    }
    if (textWord(word) || paragraphWord(word) || styleWord(word) || documentWord(word))
        return;
    if (word.name == "restorenormaltextmode")
        restoreNormalTextMode();
}

bool RtfTextReader::textWord(const ControlWord& word) {
    const std::string_view name = word.name;
    if (name == "u") {
        appendUnicode(word.parameter);
        fallbackLeft_ = current().unicodeSkip;
    } else if (name == "tab" || name == "cell" || name == "nestcell") {
        appendText("\t");
    } else if (name == "endash") {
        appendText("-");
    } else if (name == "emdash") {
        appendText("\u2014");
    } else if (name == "lquote" || name == "rquote") {
        appendText("'");
    } else if (name == "ldblquote" || name == "rdblquote") {
        appendText("\"");
    } else if (name == "bullet") {
        appendText("\u2022");
    } else if (name == "emspace" || name == "enspace" || name == "qmspace") {
        appendText(" ");
    } else {
        return false;
    }
    return true;
}

bool RtfTextReader::paragraphWord(const ControlWord& word) {
    const std::string_view name = word.name;
    if (name == "pard") {
        resetParagraph();
    } else if (name == "par" || name == "line" || name == "page" || name == "sect" || name == "row" ||
               name == "nestrow") {
        appendText("\n", 1, false);
        if (callback_)
            callback_->paragraph();
    } else if (const int32_t alignment = alignmentOf(name); alignment >= 0) {
        if (callback_)
            callback_->setAlignment(alignment);
    } else if (name == "li") {
        if (callback_)
            callback_->setLeftIndent(
                static_cast<int32_t>(std::lround(word.parameter * kTenthsOfMillimetrePerTwip)));
    } else {
        return false;
    }
    return true;
}

bool RtfTextReader::styleWord(const ControlWord& word) {
    const std::string_view name = word.name;
    const bool on = !word.hasParameter || word.parameter != 0;
    GroupState& group = current();
    Styles wanted = group.styles;
    if (name == "b") {
        wanted.bold = on;
    } else if (name == "i") {
        wanted.italic = on;
    } else if (name == "ulnone") {
        wanted.underline = false;
    } else if (isUnderlineWord(name)) {
        wanted.underline = on;
    } else if (name == "plain") {
        wanted = Styles{};
        group.font = -1;
    } else {
        return false;
    }
    group.styles = wanted;
    showStyles(wanted);
    return true;
}

bool RtfTextReader::documentWord(const ControlWord& word) {
    const std::string_view name = word.name;
    if (name == "f") {
        current().font = word.parameter;
    } else if (name == "uc") {
        current().unicodeSkip = word.parameter > 0 ? word.parameter : 0;
    } else if (name == "ansicpg") {
        // A page without a table here (the East Asian double-byte ones) is read as the default page.
        codePage_ = isKnownCodePage(word.parameter) ? word.parameter : kDefaultCodePage;
    } else if (name == "mac") {
        codePage_ = 10000;
    } else if (name == "pc") {
        codePage_ = 437;
    } else if (name == "pca") {
        codePage_ = 850;
    } else if (name == "deff") {
        defaultFont_ = word.parameter;
    } else {
        return false;
    }
    return true;
}

// Inside the font table: "\fN" begins a font, "\fcharsetN" and "\cpgN" give the code page of its text.
void RtfTextReader::fontTableWord(const ControlWord& word) {
    if (word.name == "f") {
        definedFont_ = kMaxFonts;
        for (size_t i = 0; i < fontCount_ && definedFont_ == kMaxFonts; ++i)
            if (fonts_[i].number == word.parameter)
                definedFont_ = i;
        if (definedFont_ == kMaxFonts && fontCount_ < kMaxFonts) {
            fonts_[fontCount_] = Font{word.parameter, 0};
            definedFont_ = fontCount_++;
        }
        return;
    }
    if (definedFont_ == kMaxFonts)
        return;
    if (word.name == "fcharset")
        fonts_[definedFont_].codePage = charsetCodePage(word.parameter);
    else if (word.name == "cpg" && isKnownCodePage(word.parameter))
        fonts_[definedFont_].codePage = word.parameter;
}

// "\pard" ends the paragraph's formatting, the character styles with it.
void RtfTextReader::resetParagraph() {
    if (mode_ == kEscapeMode && shown_ != Styles{})
        appendText(kStyleOff);
    shown_ = Styles{};
    current().styles = Styles{};
    if (callback_)
        callback_->resetParagraph();
}

void RtfTextReader::restoreNormalTextMode() {
    if (mode_ == kEscapeMode)
        appendText(kStyleOff);
    else if (callback_)
        callback_->resetParagraph();
    shown_ = Styles{};
    current().styles = Styles{};
}

// Brings the output's styles to the wanted ones. The escape sequences cannot switch one style off
// alone: a style that ends resets all, and those that stay are switched on again.
void RtfTextReader::showStyles(const Styles& wanted) {
    if (wanted == shown_)
        return;
    if (mode_ == kEscapeMode) {
        const bool ends = (shown_.bold && !wanted.bold) || (shown_.italic && !wanted.italic) ||
                          (shown_.underline && !wanted.underline);
        const Styles from = ends ? Styles{} : shown_;
        if (ends)
            appendText(kStyleOff);
        if (wanted.bold && !from.bold)
            appendText(kBoldOn);
        if (wanted.italic && !from.italic)
            appendText(kItalicOn);
        if (wanted.underline && !from.underline)
            appendText(kUnderlineOn);
    } else if (callback_) {
        if (wanted.bold != shown_.bold)
            callback_->setStyle(RichTextCallback::kBold, wanted.bold);
        if (wanted.italic != shown_.italic)
            callback_->setStyle(RichTextCallback::kItalic, wanted.italic);
        if (wanted.underline != shown_.underline)
            callback_->setStyle(RichTextCallback::kUnderline, wanted.underline);
    }
    shown_ = wanted;
}

// After "\uN" the next characters (a "\'XX", a text byte or a control word each) are its fallback for
// readers without Unicode, and are skipped; a brace ends the fallback.
bool RtfTextReader::takesFallback() {
    if (fallbackLeft_ <= 0)
        return false;
    --fallbackLeft_;
    return true;
}

bool RtfTextReader::dropsText() const {
    return groupDepth_ > kMaxGroupDepth || groups_[static_cast<size_t>(groupDepth_)].skipped;
}

int32_t RtfTextReader::codePageOfFont(int32_t font) const {
    if (font < 0)
        font = defaultFont_;
    for (size_t i = 0; i < fontCount_; ++i)
        if (fonts_[i].number == font)
            return fonts_[i].codePage != 0 ? fonts_[i].codePage : codePage_;
    return codePage_;
}

void RtfTextReader::appendByte(unsigned char byte) {
    if (dropsText())
        return;
    appendCharacter(codePageCharacter(codePageOfFont(current().font), byte));
}

// "\uN": N is a UTF-16 unit, written as a signed 16-bit number; a pair of surrogates makes one character.
void RtfTextReader::appendUnicode(int32_t value) {
    if (dropsText())
        return;
    char32_t unit = value < 0
                        ? (value >= -32768 ? static_cast<char32_t>(value + 65536) : kReplacementCharacter)
                        : static_cast<char32_t>(value);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        flushSurrogate();
        highSurrogate_ = unit;
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        unit = highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00)
                              : kReplacementCharacter;
        highSurrogate_ = 0;
    }
    appendCharacter(unit);
}

void RtfTextReader::appendCharacter(char32_t codePoint) {
    if (!isShown(codePoint))
        return;
    char bytes[4];
    int length = encodeUtf8(codePoint, bytes);
    if (length == 0)
        length = encodeUtf8(kReplacementCharacter, bytes);
    appendText(bytes, length);
}

// A first half of a pair that no second half followed shows as the replacement character.
void RtfTextReader::flushSurrogate() {
    if (highSurrogate_ == 0)
        return;
    highSurrogate_ = 0;
    appendCharacter(kReplacementCharacter);
}

// Appends to the output unless the group's text is dropped, and reports the appended text to the
// callback: one character, or one string, at a time.
void RtfTextReader::appendText(const char* text, int32_t length, bool report) {
    if (dropsText() || failed_)
        return;
    flushSurrogate();
    if (!output_.append(text, length)) {
        failed_ = true;
        return;
    }
    if (report && callback_)
        callback_->text(output_.data() + output_.length() - length, length);
}

void RtfTextReader::appendText(const char* text) {
    appendText(text, static_cast<int32_t>(std::strlen(text)), true);
}
