/*
 * Feeds RTF to RtfTextReader and checks the UTF-8 text it returns, the calls it makes to a
 * callback and the state of its output buffer. The helpers in the unnamed namespace use a fresh
 * reader per call and turn a null result into "<null>", so failures can stand in the same tables
 * as texts. One callback records calls in order, the other renders them as marked-up text; tests
 * that look at the buffer, the lengths or a second conversion keep a reader of their own. Short
 * hand-written inputs pin single rules, and the documents of RtfDocuments.h check them together.
 */
#include "document/RtfTextReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/document/RtfDocuments.h"

namespace {

using Calls = std::vector<std::string>;

// Records the reader's calls as texts; consecutive text calls are joined into one "text:..." entry.
class RecordingCallback : public RichTextCallback {
public:
    // Joining pieces keeps the expected lists independent of how the reader splits its text. A
    // style or paragraph call in between starts a new entry, so the order of text and formatting
    // is still checked.
    void text(const char* characters, int32_t length) override {
        ++textCalls;
        // Looks one byte past the given length: the reader has to pass terminated strings as well
        // as a length, and this byte must be readable.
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
    // Counts the calls themselves, which the joined entries no longer show.
    int textCalls = 0;
    // Stays set once a single piece arrives without its terminator, so one check at the end covers
    // the whole conversion.
    bool unterminatedText = false;
};

// Writes what the callback gets as marked-up text, as a rich-text control would show it: <b>, <i> and
// <u> around styled text, [l] [c] [r] [j] for an alignment, a line feed per paragraph. A paragraph reset
// ends the styles, as it does in the control.
class MarkingCallback : public RichTextCallback {
public:
    void text(const char* characters, int32_t length) override {
        marked.append(characters, static_cast<size_t>(length));
    }
    void paragraph() override { marked += '\n'; }
    // The kind indexes both on_ and "biu", so it has to be 0 for bold, 1 for italic or 2 for
    // underline.
    void setStyle(int32_t kind, bool on) override {
        // A report that changes nothing leaves "<repeated>" in the output. No expected text
        // contains it, so a reader that repeats a style fails the comparison.
        if (on == on_[kind])
            marked += "<repeated>";
        on_[kind] = on;
        marked += std::string(on ? "<" : "</") + "biu"[kind] + ">";
    }
    void setFontSize(int32_t) override {}
    // Alignments 0 to 3 pick l, c, r and j. Repeated alignments are written again, unlike styles,
    // so "[l][l][j]" is a legitimate result.
    void setAlignment(int32_t alignment) override { marked += std::string("[") + "lcrj"[alignment] + "]"; }
    // Closes from underline back to bold, so that with bold and underline on the output is
    // "</u></b>". Clearing on_ lets a later report of the same style open it anew: "{\\b a{\\pard
    // b}c}" gives "<b>a</b>b<b>c</b>", not "<repeated>".
    void resetParagraph() override {
        for (int kind = 2; kind >= 0; --kind)
            if (on_[kind])
                marked += std::string("</") + "biu"[kind] + ">";
        on_[0] = on_[1] = on_[2] = false;
    }
    void setLeftIndent(int32_t) override {}
    void end() override {}

    std::string marked;

private:
    // The styles as last reported, by kind; it has to follow both setStyle and resetParagraph.
    bool on_[3] = {false, false, false};
};

// The result is copied into the returned string while the reader still exists. An empty output
// gives "" and a failed conversion "<null>", so the two stay distinct. Width 0 leaves the text
// unwrapped.
std::string converted(const char* rtf, int32_t mode = RtfTextReader::kConsoleMode, int32_t width = 0) {
    RtfTextReader reader;
    const char* text = reader.convert(rtf, mode, width);
    return text ? text : "<null>";
}

// Checks the termination of the text pieces for every caller, and hands out the converted text too
// when asked.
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

// On failure the marks collected so far are dropped in favour of "<null>".
std::string markedOf(const char* rtf) {
    MarkingCallback marker;
    RtfTextReader reader;
    reader.setCallback(&marker);
    if (!reader.convert(rtf, RtfTextReader::kCallbackMode, 0))
        return "<null>";
    return marker.marked;
}

} // namespace

// A control word takes one blank after it as its end, so "\\f0  two blanks" keeps the second
// blank. In the row with "\\bin4 " the four bytes "}{x}" are skipped as data, the next brace
// closes the picture and "b" is text again. With "\\bin99" the input ends before the data does,
// and the conversion fails.
TEST(RtfTextReader, ReadsTheTextOfEveryGroupThatIsNoDestination) {
    struct Case {
        const char* rtf;
        const char* text;
    } const cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}", "Hello\nWorld"},
        {"{a{b{c}d}e}", "abcde"},
        {"{a{\\par}b{\\tab}c}", "a\nb\tc"},
        {"x{y}z", "xyz"},
        {"", ""},
        // The tables, the document information and the generator are destinations, as are groups marked \*
        {"{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}{\\stylesheet{\\s1\\b Heading 1;}}{\\info{\\title "
         "Title}"
         "{\\author Jane}}{\\*\\generator Riched20 10.0}{\\*\\unknown x}text}",
         "text"},
        {"{\\rtf1{\\header page}{\\footer 1}{\\footnote note}{\\*\\bkmkstart mark}{\\pict\\wmetafile8 "
         "0a0b}x}",
         "x"},
        // A field shows its result, not its instruction.
        {"{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"https://example.com\"}}{\\fldrslt{\\ul the site}}}.}",
         "see the site."},
        // \bin's bytes are data, braces too.
        {"{\\rtf1 a{\\pict\\bin4 }{x}}b}", "ab"},
        {"{\\rtf1 a{\\pict\\bin99 }", "<null>"},
        // \* in the document's own group is no destination.
        {"{\\*\\x y}", "y"},
        {"{a\\tab b\\cell c\\row}", "a\tb\tc\n"},
        {"{a\\endash b\\emdash c\\bullet d}", "a-b\xe2\x80\x94"
                                              "c\xe2\x80\xa2"
                                              "d"},
        {"{\\lquote x\\rquote \\ldblquote y\\rdblquote}", "'x'\"y\""},
        {"{a\\\\b\\{c\\}d}", "a\\b{c}d"},
        {"{a\\_b\\~c\\-d}", "a-b cd"},
        {"{a\\line b\\page c\\sect d}", "a\nb\nc\nd"},
        {"{a\\\nb\\\rc}", "a\nb\nc"}, // a backslash before a line end is a paragraph
        {"{a\tb\nc\r\nd}", "abcd"},
        {"{\\f0  two blanks}", " two blanks"},
        {"{\\fi-360\\li720 x}", "x"},
        {"{\\b bold\\b0 plain\\i it\\i0\\ul u\\ulnone}", "boldplainitu"},
        {"{a}\\", "a"},
        {"{a}\\par", "a\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.rtf), c.text) << c.rtf;
}

// The byte CF shows which page is in force: it is U+041F in page 1251 and U+00CF in page 1252. In
// the row with two fonts it is read as the first, then the second inside the group that selects
// \\f0, then the first again once that group has ended. \\plain returns to the default font if
// \\deff names one, else to the document's page.
TEST(RtfTextReader, DecodesBytesThroughTheCodePageOfTheDocumentOrItsFont) {
    struct Case {
        const char* rtf;
        const char* text;
    } const cases[] = {
        {"{\\rtf1\\ansi f\\'fcr \\'c4nderungen}", "f\xc3\xbcr \xc3\x84nderungen"}, // 1252 without \ansicpg
        {"{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8\\'f8}", "\xc5\xa1\xc4\x8d\xc5\x99"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", "\xd0\x9f\xd1\x80\xd0\xb8"},
        {"{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'e2}", "\xce\xb1\xce\xb2"},
        {"{\\rtf1\\ansi\\ansicpg1254 \\'f0\\'fd}", "\xc4\x9f\xc4\xb1"},
        {"{\\rtf1\\ansi\\ansicpg1257 \\'e0\\'f0}", "\xc4\x85\xc5\xa1"},
        {"{\\rtf1\\mac \\'8a}", "\xc3\xa4"},
        {"{\\rtf1\\ansi\\ansicpg932 \\'fc}", "\xc3\xbc"}, // a page without a table here reads as 1252
        // A font's character set or code page names the page of its text; a group keeps its font.
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}{\\f1\\fnil\\fcharset204 "
         "Calibri;}}"
         "\\f1 \\'cf{\\f0 \\'cf}\\'cf}",
         "\xd0\x9f\xc3\x8f\xd0\x9f"},
        {"{\\rtf1{\\fonttbl{\\f2\\cpg1250 Arial;}}\\f2\\'9a}", "\xc5\xa1"},
        {"{\\rtf1\\deff1{\\fonttbl\\f0\\fcharset0 A;\\f1\\fcharset238 B;}\\'9a\\plain\\'9a}",
         "\xc5\xa1\xc5\xa1"},
        {"{\\rtf1{\\fonttbl{\\f1\\fcharset204 B;}}\\f1 \\'cf\\plain\\'cf}", "\xd0\x9f\xc3\x8f"},
        // Undefined bytes show as the replacement character; control characters other than TAB are dropped.
        {"{\\'81x\\'1b\\'0d\\'09y}", "\xef\xbf\xbdx\ty"},
        {"{\\'zzq}", "q"},
        // Bytes of text: UTF-8 when they are that, else a character of the code page.
        {"{caf\xc3\xa9\x01\x08}", "caf\xc3\xa9\x01\x08"},
        {"{f\xfcr \xc3(}", "f\xc3\xbcr \xc3\x83("},
        {"{\\'a9 \\'AE}", "\xc2\xa9 \xc2\xae"},
        {"{a}\\'a9", "a\xc2\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.rtf), c.text) << c.rtf;
}

// Values above 32767 arrive negative and get 65536 added: -1279 becomes 64257, which is U+FB01.
// The pair -10179 and -8704 becomes D83D and DE00, together U+1F600. The fallback after the first
// half has to be skipped before the second half is looked for, while real text between them leaves
// two replacement characters.
TEST(RtfTextReader, ReadsUnicodeEscapesAndSkipsTheirFallback) {
    struct Case {
        const char* rtf;
        const char* text;
    } const cases[] = {
        {"{\\u8364?}", "\xe2\x82\xac"},
        {"{\\u8364\\'80 x}", "\xe2\x82\xac x"},
        {"{\\uc2\\u8364??x}", "\xe2\x82\xacx"},
        {"{\\uc0\\u8364 x}", "\xe2\x82\xacx"},
        {"{\\uc2\\u8364\\'80\\'80x}", "\xe2\x82\xacx"},
        {"{\\u-1279?x}", "\xef\xac\x81x"},                       // above 32767: written negative
        {"{\\u-10179?\\u-8704?}", "\xf0\x9f\x98\x80"},           // a surrogate pair
        {"{\\u-10179?x\\u-8704?}", "\xef\xbf\xbdx\xef\xbf\xbd"}, // halves alone
        {"{\\u-10179?}", "\xef\xbf\xbd"},
        {"{\\uc3\\u8364{x}y}", "\xe2\x82\xacxy"},        // a brace ends the fallback
        {"{{\\uc0 \\u252}\\u252?}", "\xc3\xbc\xc3\xbc"}, // \uc belongs to its group
        {"{\\u8364\\par x}", "\xe2\x82\xacx"},           // a control word is a fallback character too
        {"{a\\u0?b\\u27?c\\u150?d\\u-70000?e}", "abcd\xef\xbf\xbd"
                                                "e"},
        {"{\\u1055?\\u1088\\'f0\\u1080\\'e8}", "\xd0\x9f\xd1\x80\xd0\xb8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.rtf), c.text) << c.rtf;
}

TEST(RtfTextReader, ReadsDocumentsAsWordProcessorsWriteThem) {
    struct Case {
        const char* name;
        const char* rtf;
        const char* text;   // in the console's mode
        const char* marked; // the text and styles the callback gets
    } const cases[] = {
        {"WordPad, German", kWordPadGerman,
         "Lizenzvereinbarung\n"
         "Bitte lesen Sie die Lizenzvereinbarung f\xc3\xbcr die Software sorgf\xc3\xa4ltig. "
         "\xc3\x84nderungen "
         "vorbehalten.\n"
         "Preis: 49 \xe2\x82\xac inkl. MwSt.\n"
         "Stand: M\xc3\xa4rz 2026\n",
         "[c]<b>Lizenzvereinbarung</b>\n"
         "[j]Bitte lesen Sie die Lizenzvereinbarung f\xc3\xbcr die Software sorgf\xc3\xa4ltig. "
         "\xc3\x84nderungen vorbehalten.\n"
         "Preis: 49 \xe2\x82\xac inkl. MwSt.\n"
         "<i>Stand: M\xc3\xa4rz 2026</i>\n"},
        {"Word, French", kWordFrench,
         "Contrat de licence\n"
         "Veuillez lire attentivement ce contrat avant d'installer le logiciel. L'acc\xc3\xa8s au logiciel "
         "vaut acceptation des conditions ci-apr\xc3\xa8s.\n"
         "Article 1 - Pr\xc3\xa9"
         "cis : l'\xc3\xa9"
         "diteur conc\xc3\xa8"
         "de \xc3\xa0 l'utilisateur une "
         "licence non exclusive. Prix : 49 \xe2\x82\xac TTC.\n",
         "[c]<b>Contrat de licence\n"
         "</b>[j]Veuillez lire attentivement ce contrat avant d'installer le logiciel. L'acc\xc3\xa8s au "
         "logiciel vaut acceptation des conditions ci-apr\xc3\xa8s.\n"
         "<b>Article 1 - Pr\xc3\xa9"
         "cis</b> : l'\xc3\xa9"
         "diteur conc\xc3\xa8"
         "de \xc3\xa0 l'utilisateur "
         "une licence non exclusive. <i>Prix : 49 \xe2\x82\xac TTC.</i>\n"},
        {"LibreOffice, Czech", kLibreOfficeCzech,
         "Licen\xc4\x8dn\xc3\xad smlouva\n"
         "P\xc5\x99"
         "ed instalac\xc3\xad si pros\xc3\xadm pozorn\xc4\x9b p\xc5\x99"
         "e\xc4\x8dt\xc4\x9bte tuto "
         "smlouvu. \xc5\xbdlu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88 \xc3\xbap\xc4\x9bl "
         "\xc4\x8f\xc3\xa1"
         "belsk\xc3\xa9 \xc3\xb3"
         "dy.\n",
         "[l][c]<b>Licen\xc4\x8dn\xc3\xad smlouva</b>\n"
         "[l][l][j]P\xc5\x99"
         "ed instalac\xc3\xad si pros\xc3\xadm pozorn\xc4\x9b p\xc5\x99"
         "e\xc4\x8dt\xc4\x9bte "
         "tuto smlouvu. <u>\xc5\xbdlu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88</u> \xc3\xbap\xc4\x9bl "
         "\xc4\x8f\xc3\xa1"
         "belsk\xc3\xa9 \xc3\xb3"
         "dy.\n"},
        {"WordPad, Russian", kWordPadRussian,
         "\xd0\x9b\xd0\xb8\xd1\x86\xd0\xb5\xd0\xbd\xd0\xb7\xd0\xb8\xd0\xbe\xd0\xbd\xd0\xbd\xd0\xbe\xd0\xb5 "
         "\xd1\x81\xd0\xbe\xd0\xb3\xd0\xbb\xd0\xb0\xd1\x88\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5\n"
         "\xd0\x9f\xd0\xbe\xd0\xb6\xd0\xb0\xd0\xbb\xd1\x83\xd0\xb9\xd1\x81\xd1\x82\xd0\xb0, "
         "\xd0\xbf\xd1\x80\xd0\xbe\xd1\x87\xd1\x82\xd0\xb8\xd1\x82\xd0\xb5 \xd1\x8d\xd1\x82\xd0\xbe "
         "\xd1\x81\xd0\xbe\xd0\xb3\xd0\xbb\xd0\xb0\xd1\x88\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5. (EULA)\n",
         "<b>"
         "\xd0\x9b\xd0\xb8\xd1\x86\xd0\xb5\xd0\xbd\xd0\xb7\xd0\xb8\xd0\xbe\xd0\xbd\xd0\xbd\xd0\xbe\xd0\xb5 "
         "\xd1\x81\xd0\xbe\xd0\xb3\xd0\xbb\xd0\xb0\xd1\x88\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5</b>\n"
         "\xd0\x9f\xd0\xbe\xd0\xb6\xd0\xb0\xd0\xbb\xd1\x83\xd0\xb9\xd1\x81\xd1\x82\xd0\xb0, "
         "\xd0\xbf\xd1\x80\xd0\xbe\xd1\x87\xd1\x82\xd0\xb8\xd1\x82\xd0\xb5 \xd1\x8d\xd1\x82\xd0\xbe "
         "\xd1\x81\xd0\xbe\xd0\xb3\xd0\xbb\xd0\xb0\xd1\x88\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5. (EULA)\n"},
    };
    // Each document is converted twice by separate readers, without a callback and with one. In
    // the French document bold is switched on outside the run groups, so it lasts through the
    // paragraph's end and "</b>" comes after the line feed; in the German one \\b0 stands before
    // \\par.
    for (const Case& c : cases) {
        EXPECT_EQ(converted(c.rtf), c.text) << c.name;
        EXPECT_EQ(markedOf(c.rtf), c.marked) << c.name;
    }
}

// Bold and italic both write "\\033[1m", underline "\\033[4m". The closing "\\033[0m" comes even
// for an empty document, while alignment, indent and a \\pard with no style on write nothing.
TEST(RtfTextReader, EscapeModeWritesStylesAsAnsiSequencesAndResetsAtTheEnd) {
    struct Case {
        const char* rtf;
        const char* text;
    } const cases[] = {
        {"{\\b bold\\b0 plain}", "\033[1mbold\033[0mplain\033[0m"},
        {"{\\i x\\i0 y}", "\033[1mx\033[0my\033[0m"},
        {"{\\ul x\\ulnone y}", "\033[4mx\033[0my\033[0m"},
        {"{{\\b x}y}", "\033[1mx\033[0my\033[0m"},
        // A sequence cannot end one style alone: all end, and those that stay begin again.
        {"{\\b\\ul x\\ul0 y}", "\033[1m\033[4mx\033[0m\033[1my\033[0m\033[0m"},
        {"{\\b x\\b\\b1 y}", "\033[1mxy\033[0m\033[0m"}, // the group's end, then the document's
        {"{\\b x\\pard y}", "\033[1mx\033[0my\033[0m"},
        {"", "\033[0m"},
        {"{\\qc\\li720\\pard a}", "a\033[0m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.rtf, RtfTextReader::kEscapeMode), c.text) << c.rtf;
}

// An indent of 720 twips, half an inch, is reported as 127, which is 12.7 mm in tenths. The
// document's end adds a paragraph reset before the call of end.
TEST(RtfTextReader, ReportsTextAndFormattingToTheCallback) {
    std::string text;
    const Calls calls = callsOf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b Title\\b0\\par\\ql\\li720 Body"
                                "\\i x\\i0\\ul u\\ulnone\\qr\\qj\\par}",
                                &text);
    EXPECT_EQ(calls, (Calls{"reset",     "align:1",     "style:0:on", "text:Title", "style:0:off",
                            "paragraph", "align:0",     "indent:127", "text:Body",  "style:1:on",
                            "text:x",    "style:1:off", "style:2:on", "text:u",     "style:2:off",
                            "align:2",   "align:3",     "paragraph",  "reset",      "end"}));
    // In callback mode the reader still builds its own output, which holds the plain text without
    // any trace of the styles.
    EXPECT_EQ(text, "Title\nBodyxu\n");
}

TEST(RtfTextReader, StylesBelongToTheirGroupAndChangeOnlyWhenTheyDo) {
    struct Case {
        const char* rtf;
        const char* marked;
    } const cases[] = {
        {"{\\b a{\\i b}c}", "<b>a<i>b</i>c</b>"},
        {"{\\b a{\\b0 b{\\plain c}}d}", "<b>a</b>bc<b>d</b>"},
        {"{\\b a{\\pard b}c}", "<b>a</b>b<b>c</b>"},
        {"{\\b\\b\\b1 a\\i0\\b0\\b0 b}", "<b>a</b>b"},
        {"{\\ul a\\ul0 b\\ulw c\\uldb d\\ulnone e}", "<u>a</u>b<u>cd</u>e"},
        // Words are whole: none of these is \b, \i, \ul, \par or \li.
        {"{\\bullet\\brdrs\\itap0\\insrsid5\\info\\ulc1\\pararsid7\\lin720 a\\line b}", "\u2022a\nb"},
        // A destination's formatting has no effect.
        {"{\\rtf1{\\stylesheet{\\s1\\b\\qc\\pard Heading;}}{\\*\\ftnsep\\pard\\plain\\i\\chftnsep\\par}x}",
         "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(markedOf(c.rtf), c.marked) << c.rtf;
    // Negative indents keep their sign: -1440 * 127 / 720 is -254. The overlong number is held at
    // 2147483647, which gives 378792254 although the product exceeds 32 bits. A \\li without a
    // number means 0.
    EXPECT_EQ(callsOf("{\\li-1440\\li99999999999999999999\\li}"),
              (Calls{"indent:-254", "indent:378792254", "indent:0", "reset", "end"}));
}

TEST(RtfTextReader, ReportsEachAppendedCharacterAndStringOnItsOwn) {
    RecordingCallback recorder;
    RtfTextReader reader;
    reader.setCallback(&recorder);
    // A callback that is set gets its calls in console mode too.
    ASSERT_NE(reader.convert("{ab\\tab\\'fc\\u8364?\xc3\xa9\\par}", RtfTextReader::kConsoleMode, 0), nullptr);
    // "a", "b", TAB, and each letter whole; a paragraph's line feed is not text.
    EXPECT_EQ(recorder.textCalls, 6);
    // Holds for the single characters and for the multi-byte letters alike.
    EXPECT_FALSE(recorder.unterminatedText);
    EXPECT_EQ(recorder.calls, (Calls{"text:ab\t\xc3\xbc\xe2\x82\xac\xc3\xa9", "paragraph", "reset", "end"}));
}

// In "{a\\'1}" the escape takes "1" and the brace, so the group is left open. "{\\}" fails for a
// similar reason, its brace being escaped text. "}{" has equal numbers of both braces but closes a
// group before one is open.
TEST(RtfTextReader, UnbalancedBracesAndANullTextGiveNull) {
    // A hexadecimal escape takes the two characters after it, a brace too.
    const char* const cases[] = {"}{", "{a}}", "{a", "{{}", "{\\}", "{a\\'}", "{a\\'1}"};
    for (const char* rtf : cases)
        EXPECT_EQ(converted(rtf), "<null>") << rtf;
    RtfTextReader reader;
    EXPECT_EQ(reader.convert(nullptr, RtfTextReader::kConsoleMode, 0), nullptr);
}

// The group is still open when the input ends, so convert returns null. The buffer nevertheless
// holds the text read until then, which makes the return value, not the buffer, the sign of
// success. The callback gets neither the final reset nor end, so it cannot rely on them for its
// own cleanup.
TEST(RtfTextReader, AFailedConversionKeepsWhatWasReadAndCallsNoEnd) {
    RecordingCallback recorder;
    RtfTextReader reader;
    reader.setCallback(&recorder);
    EXPECT_EQ(reader.convert("{abc\\par", RtfTextReader::kCallbackMode, 0), nullptr);
    ASSERT_NE(reader.buffer(), nullptr);
    EXPECT_STREQ(reader.buffer(), "abc\n");
    EXPECT_EQ(recorder.calls, (Calls{"text:abc", "paragraph"}));
    // Releasing the buffer also clears the pointer that buffer() returns.
    reader.freeBuffer();
    EXPECT_EQ(reader.buffer(), nullptr);
}

// The first word starts with "\\b" but is a different word, so escape mode shows no bold, just the
// closing reset. Were a word or number cut at some length, its remaining letters or digits would
// appear in the text. The blanks after both words are their ends, hence "afterend".
TEST(RtfTextReader, ControlWordsOfAnyLengthAreReadWhole) {
    const std::string rtf =
        "{\\b" + std::string(5000, 'x') + "1234 after\\li" + std::string(3000, '7') + " end}";
    EXPECT_EQ(converted(rtf.c_str()), "afterend");
    EXPECT_EQ(converted(rtf.c_str(), RtfTextReader::kEscapeMode), "afterend\033[0m");
}

// The outer brace is one level already, so the innermost group lies one past the limit and its
// text, \\b0 and \\par have no effect. Its braces must still be counted, or "b" would be lost or
// the document would seem unbalanced.
TEST(RtfTextReader, GroupsBeyondTheDepthLimitAreDroppedAndTheRestIsRead) {
    const int32_t deep = RtfTextReader::kMaxGroupDepth;
    const std::string rtf =
        "{\\b a" + std::string(size_t(deep), '{') + "\\b0 deep\\par" + std::string(size_t(deep), '}') + "b}";
    std::string text;
    EXPECT_EQ(callsOf(rtf.c_str(), &text), (Calls{"style:0:on", "text:ab", "style:0:off", "reset", "end"}));
    EXPECT_EQ(text, "ab");
    // Just within the limit, a group is read.
    const std::string within = std::string(size_t(deep), '{') + "x" + std::string(size_t(deep), '}');
    EXPECT_EQ(converted(within.c_str()), "x");
}

TEST(RtfTextReader, SizesItsOutputFromTheInputAndGrowsItWhenNeeded) {
    RtfTextReader reader;
    ASSERT_NE(reader.convert("{abcdefgh}", RtfTextReader::kConsoleMode, 0), nullptr);
    EXPECT_EQ(reader.inputLength(), 10);
    // Pins the exact first capacity for an input of 10 bytes; a change to how the reader sizes its
    // buffer has to change this number too.
    EXPECT_EQ(reader.outputCapacity(), 1011);
    EXPECT_EQ(reader.outputLength(), 8);

    // Each "\b\b0" of five bytes writes two four-byte sequences, past the first capacity.
    std::string rtf = "{";
    for (int i = 0; i < 3000; ++i)
        rtf += "\\b\\b0";
    rtf += "}";
    const char* text = reader.convert(rtf.c_str(), RtfTextReader::kEscapeMode, 0);
    ASSERT_NE(text, nullptr);
    // 3000 * 8 + 4 is 24004 bytes, the last four being the closing reset, from an input of 15002
    // bytes. The length covers this conversion alone, not the one before it.
    EXPECT_EQ(reader.outputLength(), 3000 * 8 + 4);
    EXPECT_EQ(std::strlen(text), 3000u * 8 + 4);
    // The extra byte is the terminator, which outputLength does not count.
    EXPECT_GE(reader.outputCapacity(), reader.outputLength() + 1);
}

// A line broken by the wrapping is padded between its words up to the width: "one two" has 7
// columns and gets two more blanks to reach 9. The last line of a paragraph stays as it is, and
// wrapped output ends with a line feed. At width 9 the row with umlauts has 8 columns but 11
// bytes, so counting bytes would break it.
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
        // Columns are characters, not bytes.
        {"{f\\'fcr \\'e4 \\'f6l}", 9, "f\xc3\xbcr \xc3\xa4 \xc3\xb6l\n"},
        {"{f\\'fcr \\'e4 \\'f6l}", 7, "f\xc3\xbcr   \xc3\xa4\n\xc3\xb6l\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.rtf, RtfTextReader::kConsoleMode, c.width), c.text) << c.rtf << " " << c.width;
}

TEST(RtfTextReader, ANewConversionReplacesTheLastOutput) {
    RtfTextReader reader;
    ASSERT_NE(reader.convert("{\\rtf1\\ansicpg1251{\\fonttbl{\\f1\\fcharset238 A;}}\\f1\\uc0{\\b first}}",
                             RtfTextReader::kConsoleMode, 0),
              nullptr);
    const char* second = reader.convert("{second \\'e8\\u8364?}", RtfTextReader::kConsoleMode, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second, "second \xc3\xa8\xe2\x82\xac"); // the first document's pages and fonts are gone
    EXPECT_EQ(reader.groupDepth(), 0);
}
