#include "document/RtfTextReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Records the reader's calls as texts; consecutive text calls are joined into one "text:..." entry.
class RecordingCallback : public RichTextCallback {
public:
    void text(const char* characters, int32_t length) override {
        ++textCalls;
        if (characters[length] != '\0')
            unterminatedText = true;
        const std::string piece(characters, static_cast<size_t>(length));
        if (!calls.empty() && calls.back().starts_with("text:"))
            calls.back() += piece;
        else
            calls.push_back("text:" + piece);
    }
    void paragraph() override { calls.push_back("paragraph"); }
    void setStyle(int32_t kind, bool on) override {
        calls.push_back("style:" + std::to_string(kind) + (on ? ":on" : ":off"));
    }
    void setFontSize(int32_t points) override { calls.push_back("size:" + std::to_string(points)); }
    void setAlignment(int32_t alignment) override { calls.push_back("align:" + std::to_string(alignment)); }
    void resetParagraph() override { calls.push_back("reset"); }
    void setLeftIndent(int32_t indent) override { calls.push_back("indent:" + std::to_string(indent)); }
    void end() override { calls.push_back("end"); }

    Calls calls;
    int textCalls = 0;
    bool unterminatedText = false;
};

std::string converted(const char* rtf, int32_t mode = RtfTextReader::kConsoleMode, int32_t width = 0) {
    RtfTextReader reader;
    const char* text = reader.convert(rtf, mode, width);
    return text ? text : "<null>";
}

Calls callsOf(const char* rtf, std::string* text = nullptr) {
    RecordingCallback recorder;
    RtfTextReader reader;
    reader.setCallback(&recorder);
    const char* result = reader.convert(rtf, RtfTextReader::kCallbackMode, 0);
    if (text)
        *text = result ? result : "<null>";
    EXPECT_FALSE(recorder.unterminatedText) << rtf;
    return recorder.calls;
}

} // namespace

TEST(RtfTextReader, TakesTheTextOfTheOutermostGroupWithItsEscapes) {
    struct Case {
        const char* rtf;
        const char* text;
    } const cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}", "Hello\nWorld"},
        {"{a{b{c}d}e}", "ae"},
        {"{a{\\par}b{\\tab}c}", "abc"},
        {"x{y}z", "xyz"},
        {"", ""},
        {"{a\\tab b}", "a\tb"},
        {"{a\\endash b}", "a-b"},
        {"{\\rquote x\\ldblquote y\\rdblquote}", "'x\"y\""},
        {"{\\lquote x\\emdash y}", "xy"},
        {"{\\'a9 \\'AE\\'e9x}", "(c) (r)x"},
        {"{\\'zzq}", "q"},
        {"{a\\\\b\\{c\\}d}", "a\\b{c}d"},
        {"{a\\_b\\~c}", "a-b c"},
        {"{a\\*b\\;c}", "abc"},
        {"{a\tb\nc\r\nd}", "abcd"},
        {"{caf\xc3\xa9\x01\x08}", "caf\xc3\xa9\x01\x08"},
        {"{\\f0  two blanks}", " two blanks"},
        {"{\\fi-360\\li720 x}", "x"},
        {"{\\b bold\\b0 plain\\i it\\i0\\ul u\\ulnone}", "boldplainitu"},
        {"{caf\\u233?}", "caf?"},
        {"{\\bullet\\line x}", "x"},
        {"{a}\\", "a"},
        {"{a}\\'", "a"},
        {"{a}\\'a", "a"},
        {"{a}\\'a9", "a(c)"},
        {"{a}\\par", "a\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.rtf), c.text) << c.rtf;
}

TEST(RtfTextReader, EscapeModeWritesStylesAsAnsiSequencesAndResetsAtTheEnd) {
    struct Case {
        const char* rtf;
        const char* text;
    } const cases[] = {
        {"{\\b bold\\b0 plain}", "\033[1mbold\033[0mplain\033[0m"},
        {"{\\i x\\i0 y}", "\033[1mx\033[0my\033[0m"},
        {"{\\ul x\\ulnone y}", "\033[4mx\033[0my\033[0m"},
        {"{{\\b x}y}", "y\033[0m"},
        {"", "\033[0m"},
        {"{\\qc\\li720\\pard a}", "a\033[0m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.rtf, RtfTextReader::kEscapeMode), c.text) << c.rtf;
}

TEST(RtfTextReader, ReportsTextAndFormattingToTheCallback) {
    std::string text;
    const Calls calls = callsOf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b Title\\b0\\par\\ql\\li720 Body"
                                "\\i x\\i0\\ul u\\ulnone\\qr\\qj\\par}",
                                &text);
    EXPECT_EQ(calls, (Calls{"reset", "align:1", "style:0:on", "text:Title", "style:0:off", "paragraph",
                            "align:0", "indent:127", "text:Body", "style:1:on", "text:x", "style:1:off",
                            "style:2:on", "text:u", "style:2:off", "align:2", "align:3", "paragraph", "reset",
                            "end"}));
    EXPECT_EQ(text, "Title\nBodyxu\n");
}

TEST(RtfTextReader, MatchesControlWordsByPrefix) {
    struct Case {
        const char* rtf;
        Calls calls;
    } const cases[] = {
        {"{\\bullet}", {"style:0:on", "reset", "end"}},
        {"{\\line}", {"indent:0", "reset", "end"}},
        {"{\\li-1440}", {"indent:-254", "reset", "end"}},
        {"{\\li99999999999999999999}", {"indent:378792254", "reset", "end"}},
        {"{\\qd\\q}", {"reset", "end"}},
        {"{\\tabs\\pardeftab}", {"text:\t", "reset", "reset", "end"}},
        {"{\\info}", {"style:1:on", "reset", "end"}},
        {"{\\ulw}", {"style:2:on", "reset", "end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callsOf(c.rtf), c.calls) << c.rtf;
}

TEST(RtfTextReader, ReportsEachAppendedCharacterAndStringOnItsOwn) {
    RecordingCallback recorder;
    RtfTextReader reader;
    reader.setCallback(&recorder);
    ASSERT_NE(reader.convert("{ab\\tab\\'a9\\par}", RtfTextReader::kConsoleMode, 0), nullptr);
    EXPECT_EQ(recorder.textCalls, 4);  // "a", "b", TAB, "(c)"; the paragraph's line feed is not text
    EXPECT_FALSE(recorder.unterminatedText);
    EXPECT_EQ(recorder.calls, (Calls{"text:ab\t(c)", "paragraph", "reset", "end"}));
}

TEST(RtfTextReader, UnbalancedBracesAndANullTextGiveNull) {
    // A hexadecimal escape takes the two characters after it, a brace too.
    const char* const cases[] = {"}{", "{a}}", "{a", "{{}", "{\\}", "{a\\'}", "{a\\'1}"};
    for (const char* rtf : cases)
        EXPECT_EQ(converted(rtf), "<null>") << rtf;
    RtfTextReader reader;
    EXPECT_EQ(reader.convert(nullptr, RtfTextReader::kConsoleMode, 0), nullptr);
}

TEST(RtfTextReader, AFailedConversionKeepsWhatWasReadAndCallsNoEnd) {
    RecordingCallback recorder;
    RtfTextReader reader;
    reader.setCallback(&recorder);
    EXPECT_EQ(reader.convert("{abc\\par", RtfTextReader::kCallbackMode, 0), nullptr);
    ASSERT_NE(reader.buffer(), nullptr);
    EXPECT_STREQ(reader.buffer(), "abc\n");
    EXPECT_EQ(recorder.calls, (Calls{"text:abc", "paragraph"}));
    reader.freeBuffer();
    EXPECT_EQ(reader.buffer(), nullptr);
}

TEST(RtfTextReader, ControlWordsOfAnyLengthAreReadWhole) {
    const std::string rtf = "{\\b" + std::string(5000, 'x') + "1234 after\\li" + std::string(3000, '7') + " end}";
    EXPECT_EQ(converted(rtf.c_str()), "afterend");
    EXPECT_EQ(converted(rtf.c_str(), RtfTextReader::kEscapeMode), "\033[1mafterend\033[0m");
}

TEST(RtfTextReader, SizesItsOutputFromTheInputAndGrowsItWhenNeeded) {
    RtfTextReader reader;
    ASSERT_NE(reader.convert("{abcdefgh}", RtfTextReader::kConsoleMode, 0), nullptr);
    EXPECT_EQ(reader.inputLength(), 10);
    EXPECT_EQ(reader.outputCapacity(), 1011);
    EXPECT_EQ(reader.outputLength(), 8);

    // Each "\b" of two bytes writes a four-byte sequence: twice the input, past the first capacity.
    std::string rtf = "{";
    for (int i = 0; i < 3000; ++i)
        rtf += "\\b";
    rtf += "}";
    const char* text = reader.convert(rtf.c_str(), RtfTextReader::kEscapeMode, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(reader.outputLength(), 3000 * 4 + 4);
    EXPECT_EQ(std::strlen(text), 3000u * 4 + 4);
    EXPECT_GE(reader.outputCapacity(), reader.outputLength() + 1);
}

TEST(RtfTextReader, WrapsItsTextToTheLineWidth) {
    struct Case {
        const char* rtf;
        int32_t width;
        const char* text;
    } const cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}Hello\\par World}", 20, "Hello\nWorld\n"},
        {"{x\\tab y}", 10, "x\ty\n"},
        {"{x\\tab y}", 9, "x\ny\n"},
        {"{one two three four}", 9, "one   two\nthree\nfour\n"},
        {"{a\\par\\par b}", 5, "a\n\nb\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.rtf, RtfTextReader::kConsoleMode, c.width), c.text) << c.rtf << " " << c.width;
}

TEST(RtfTextReader, ANewConversionReplacesTheLastOutput) {
    RtfTextReader reader;
    ASSERT_NE(reader.convert("{first}", RtfTextReader::kConsoleMode, 0), nullptr);
    const char* second = reader.convert("{second}", RtfTextReader::kConsoleMode, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second, "second");
    EXPECT_EQ(reader.groupDepth(), 0);
}
