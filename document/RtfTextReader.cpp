#include "document/RtfTextReader.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "document/WordWrap.h"

namespace {

// Twips (1/1440 inch) to tenths of a millimetre.
constexpr double kTenthsOfMillimetrePerTwip = 0.17638888888888887;

const char* const kStyleOff = "\033[0m";
const char* const kBoldOn = "\033[1m";
const char* const kItalicOn = "\033[1m";
const char* const kUnderlineOn = "\033[4m";

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// A hexadecimal digit's value; any other character counts as 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// The leading decimal number of a control word's parameter (an optional "-", then digits), 0 when there
// is none; a number beyond 32 bits stops at the nearest limit.
int32_t parameterOf(std::string_view parameter) {
    size_t at = 0;
    const bool negative = !parameter.empty() && parameter[0] == '-';
    if (negative)
        ++at;
    int64_t value = 0;
    for (; at < parameter.size() && parameter[at] >= '0' && parameter[at] <= '9'; ++at) {
        value = value * 10 + (parameter[at] - '0');
        if (value > int64_t{INT32_MAX} + 1)
            value = int64_t{INT32_MAX} + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// The alignment of "qc", "ql", "qr" and "qj" (and of longer words that begin with them), else -1.
int32_t alignmentOf(std::string_view word) {
    if (word.size() < 2 || word[0] != 'q')
        return -1;
    switch (word[1]) {
    case 'c':
        return RichTextCallback::kAlignCentre;
    case 'l':
        return RichTextCallback::kAlignLeft;
    case 'r':
        return RichTextCallback::kAlignRight;
    case 'j':
        return RichTextCallback::kAlignJustified;
    default:
        return -1;
    }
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
    mode_ = mode;
    failed_ = false;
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

bool RtfTextReader::scan(std::string_view rtf) {
    size_t at = 0;
    while (at < rtf.size() && !failed_) {
        const char c = rtf[at];
        switch (c) {
        case '{':
            ++groupDepth_;
            ++at;
            break;
        case '}':
            if (groupDepth_ == 0)
                return false;
            --groupDepth_;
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
            appendText(&c, 1);
            ++at;
            break;
        }
    }
    if (failed_ || groupDepth_ != 0)
        return false;
    return finish();
}

// Handles what follows a backslash at `at`; returns where scanning goes on.
size_t RtfTextReader::scanEscape(std::string_view rtf, size_t at) {
    if (at >= rtf.size())
        return at;
    const char c = rtf[at];
    if (c == '\\' || c == '{' || c == '}') {
        appendText(&c, 1);
        return at + 1;
    }
    if (isWordCharacter(c)) {
        size_t end = at;
        while (end < rtf.size() && isWordCharacter(rtf[end]))
            ++end;
        const std::string_view word = rtf.substr(at, end - at);
        if (end < rtf.size() && rtf[end] == ' ')
            ++end;
        controlWord(word);
        return end;
    }
    if (c == '\'') {
        // Two hexadecimal digits, fewer when the text ends first.
        const size_t digits = rtf.size() - (at + 1) < 2 ? rtf.size() - (at + 1) : 2;
        const int high = digits >= 1 ? hexValue(rtf[at + 1]) : 0;
        const int low = digits >= 2 ? hexValue(rtf[at + 2]) : 0;
        const int byte = high * 16 + low;
        if (byte == 0xA9)
            appendText("(c)");
        else if (byte == 0xAE)
            appendText("(r)");
        return at + 1 + digits;
    }
    if (c == '_')
        appendText("-");
    else if (c == '~')
        appendText(" ");
    return at + 1;
}

bool RtfTextReader::finish() {
    controlWord("restorenormaltextmode");
    if (callback_)
        callback_->end();
    return !failed_;
}

// Control words are matched by prefix, in a fixed order; the first that matches is taken.
void RtfTextReader::controlWord(std::string_view word) {
    if (word.starts_with("tab")) {
        appendText("\t");
    } else if (word.starts_with("endash")) {
        appendText("-");
    } else if (word.starts_with("pard")) {
        if (callback_)
            callback_->resetParagraph();
    } else if (word.starts_with("par")) {
        appendText("\n", 1, false);
        if (callback_)
            callback_->paragraph();
    } else if (const int32_t alignment = alignmentOf(word); alignment >= 0) {
        if (callback_)
            callback_->setAlignment(alignment);
    } else if (styleWord(word)) {
    } else if (word.starts_with("li")) {
        if (callback_)
            callback_->setLeftIndent(static_cast<int32_t>(
                std::lround(parameterOf(word.substr(2)) * kTenthsOfMillimetrePerTwip)));
    } else if (word.starts_with("rquote")) {
        appendText("'");
    } else if (word.starts_with("ldblquote") || word.starts_with("rdblquote")) {
        appendText("\"");
    } else if (word.starts_with("restorenormaltextmode")) {
        if (mode_ == kEscapeMode)
            appendText(kStyleOff);
        else if (callback_)
            callback_->resetParagraph();
    }
}

bool RtfTextReader::styleWord(std::string_view word) {
    if (word.starts_with("b0"))
        style(RichTextCallback::kBold, false, kStyleOff);
    else if (word.starts_with("b"))
        style(RichTextCallback::kBold, true, kBoldOn);
    else if (word.starts_with("i0"))
        style(RichTextCallback::kItalic, false, kStyleOff);
    else if (word.starts_with("i"))
        style(RichTextCallback::kItalic, true, kItalicOn);
    else if (word.starts_with("ulnone"))
        style(RichTextCallback::kUnderline, false, kStyleOff);
    else if (word.starts_with("ul"))
        style(RichTextCallback::kUnderline, true, kUnderlineOn);
    else
        return false;
    return true;
}

void RtfTextReader::style(int32_t kind, bool on, const char* escape) {
    if (mode_ == kEscapeMode)
        appendText(escape);
    else if (callback_)
        callback_->setStyle(kind, on);
}

// Appends to the output unless inside a nested group, and reports the appended text to the callback.
void RtfTextReader::appendText(const char* text, int32_t length, bool report) {
    if (groupDepth_ > 1 || failed_)
        return;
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
