/*
 * Shows markup and RTF documents in a real wxRichTextCtrl and checks what the control then holds.
 * The check reads the control back one character at a time into plain lines that carry alignment,
 * indent and run styles, so a whole document compares as a list of strings. Some tests also
 * capture the control for the contact sheet; those pictures are not compared with anything.
 */
#include "gui/RichTextDisplay.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/richtext/richtextctrl.h>

#include "tests/document/RtfDocuments.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class RichTextDisplay : public GuiTest {
protected:
    wxRichTextCtrl* control() {
        // The page owns the control and deletes it when the fixture clears the page, so tests must
        // not delete it. Further calls in one test put a new control at the same place.
        return new wxRichTextCtrl(page(), 300, wxString(), wxPoint(10, 10), wxSize(400, 300), wxRE_MULTILINE);
    }
};

// One line per paragraph, as the control combines the styles: alignment letter (l c r j, - for none), left
// indent, then the text with bold runs in *stars*, italic in _underscores_ and underlined in ~tildes~.
std::vector<std::string> paragraphs(wxRichTextCtrl& control) {
    std::vector<std::string> lines;
    const long end = control.GetLastPosition();
    // open holds the marks now in force, in the fixed order * _ ~. They are closed in reverse, so
    // "*_" ends as "_*".
    std::string line, open;
    // Closes the marks at the paragraph's end and forgets them, so bold that runs on into the next
    // paragraph is opened again there.
    auto finish = [&]() {
        line += std::string(open.rbegin(), open.rend());
        lines.push_back(line);
        line.clear();
        open.clear();
    };
    bool atStart = true;
    // Includes the end position, which holds no character, so that the last paragraph is finished
    // too.
    for (long position = 0; position <= end; ++position) {
        wxRichTextAttr style;
        control.GetStyle(position, style);
        if (atStart) {
            const char* letters = "-lcrj";
            // The toolkit numbers its alignments default, left, centre, right, justified from 0 to
            // 4, which is the order of the letters: centre is 2 and gives c. Another value shows
            // as a question mark.
            const int alignment = style.HasAlignment() ? int(style.GetAlignment()) : 0;
            line += std::string(1, alignment >= 0 && alignment <= 4 ? letters[alignment] : '?') + " " +
                    std::to_string(style.HasLeftIndent() ? style.GetLeftIndent() : 0) + " ";
            atStart = false;
        }
        const wxString character = control.GetRange(position, position + 1);
        // The line break itself is left out of the text. An empty paragraph still gives a line
        // with its prefix, such as "l 0 ".
        if (position == end || character == "\n") {
            finish();
            atStart = true;
            continue;
        }
        std::string marks;
        if (style.GetFontWeight() == wxFONTWEIGHT_BOLD)
            marks += '*';
        if (style.GetFontStyle() == wxFONTSTYLE_ITALIC)
            marks += '_';
        if (style.GetFontUnderlined())
            marks += '~';
        // A change of style closes all open marks and opens the new set, even if one of them goes
        // on. Bold a followed by bold italic b gives "*a**_b_*".
        if (marks != open) {
            line += std::string(open.rbegin(), open.rend()) + marks;
            open = marks;
        }
        line += character.utf8_string();
    }
    return lines;
}

TEST_F(RichTextDisplay, AMarkupHeadingIsCentredAndBoldAndTheTextAfterItLeftAligned) {
    wxRichTextCtrl* rich = control();
    MarkdownOptions parserOptions;
    ASSERT_TRUE(showMarkupDocument(rich, "# Welcome\n\nThis installs **the product** now.", parserOptions, {}));
    const std::vector<std::string> lines = paragraphs(*rich);
    // Stops the test here if there are too few lines, since the next checks index into them.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "l 0 ");  // the heading is a paragraph added after the one the control starts with
    EXPECT_EQ(lines[1], "c 0 *Welcome*");
    EXPECT_EQ(lines.back(), "l 0 This installs *the product* now.");
    addToSheet("wxRichTextCtrl", "markup (screen)", capture(*rich));
    EXPECT_FALSE(showMarkupDocument(rich, "", parserOptions, {}));  // a parser error leaves it alone
    EXPECT_EQ(paragraphs(*rich), lines);
}

TEST_F(RichTextDisplay, ListItemsAreIndentedByTheirDepth) {
    wxRichTextCtrl* rich = control();
    RichEditOptions options;
    options.flags = RichEditOptions::kIndentLists;
    options.indentWidth = 50;
    ASSERT_TRUE(showMarkupDocument(rich, "- one\n- two\n    1. inner\n- three", MarkdownOptions{}, options));
    // The prefix "l 0 " is four characters long, so the size test drops the empty paragraphs and
    // leaves the items.
    std::vector<std::string> items;
    for (const std::string& line : paragraphs(*rich))
        if (line.size() > 4)
            items.push_back(line);
    // The nested item is one level down and gets one indentWidth, 50; the outer items stay at 0.
    EXPECT_EQ(items, (std::vector<std::string>{"l 0 - one", "l 0 - two", "l 50 1. inner", "l 0 - three"}));
}

TEST_F(RichTextDisplay, RtfDocumentsKeepTheirFormattingAndEndWithoutAnEmptyParagraph) {
    wxRichTextCtrl* rich = control();
    const wxColour blue(0, 0, 200);
    // The second paragraph is left-aligned because \pard ends the \qc of the first. The colour is
    // not checked, as paragraphs() does not record colours.
    showRtfDocument(rich,
                    "{\\rtf1 {\\fonttbl{\\f0 Arial;}}\\qc Centred \\b bold\\b0\\par"
                    "\\pard Left \\i it\\i0 and \\ul under\\ulnone\\par"
                    "\\b still bold\\pard\\par after\\par}",
                    &blue);
    const std::vector<std::string> lines = paragraphs(*rich);
    addToSheet("wxRichTextCtrl", "RTF (screen)", capture(*rich));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "c 0 Centred *bold*");
    EXPECT_EQ(lines[1], "l 0 Left _it_and ~under~");  // the blank after a control word ends it
    EXPECT_EQ(lines[2], "l 0 *still bold*");
    EXPECT_EQ(lines[3], "l 0 after");  // the bold ended at the \pard; no empty paragraph after the last \par
}

TEST_F(RichTextDisplay, RtfDocumentsOfWordProcessorsShowTheirLettersAndRunStyles) {
    using Lines = std::vector<std::string>;
    wxRichTextCtrl* word = control();
    showRtfDocument(word, kWordFrench, nullptr);
    addToSheet("wxRichTextCtrl", "RTF from Word (screen)", capture(*word));
    // The expected text is UTF-8. Some literals are split after an escape, as in "\xa9" "cis",
    // because c is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(paragraphs(*word),
              (Lines{"c 0 *Contrat de licence*",
                     "j 0 Veuillez lire attentivement ce contrat avant d'installer le logiciel. "
                     "L'acc\xc3\xa8s au logiciel vaut acceptation des conditions ci-apr\xc3\xa8s.",
                     "j 0 *Article 1 - Pr\xc3\xa9" "cis* : l'\xc3\xa9" "diteur conc\xc3\xa8" "de \xc3\xa0 "
                     "l'utilisateur une licence non exclusive. _Prix : 49 \xe2\x82\xac TTC._"}));
    wxRichTextCtrl* wordPad = control();
    showRtfDocument(wordPad, kWordPadGerman, nullptr);
    EXPECT_EQ(paragraphs(*wordPad),
              (Lines{"c 0 *Lizenzvereinbarung*",
                     "j 0 Bitte lesen Sie die Lizenzvereinbarung f\xc3\xbcr die Software sorgf\xc3\xa4ltig. "
                     "\xc3\x84nderungen vorbehalten.",
                     "j 0 Preis: 49 \xe2\x82\xac inkl. MwSt.", "j 0 _Stand: M\xc3\xa4rz 2026_"}));
    // Styles that end in another order than they began: bold ends while italic goes on.
    wxRichTextCtrl* styles = control();
    showRtfDocument(styles, "{\\rtf1\\pard\\b a\\i b\\b0 c{\\ul d}\\i0 e\\par}", nullptr);
    // Five runs: a bold, b bold italic, c italic, d italic underlined, e plain. The underline ends
    // with its group's closing brace and the italic goes on until \i0.
    EXPECT_EQ(paragraphs(*styles), (Lines{"l 0 *a**_b_*_c__~d~_e"}));
}

TEST_F(RichTextDisplay, ALongRtfDocumentIsWrittenInLinearTime) {
    // A licence of some 400 paragraphs: adding each paragraph through the control's own AddParagraph lays
    // out all before it again, which took most of a minute here.
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    // The number in the text lets the last check tell that the final paragraph is the right one.
    for (int i = 0; i < 400; ++i)
        rtf += "\\pard\\qj {\\insrsid1 Paragraph " + std::to_string(i) +
               " of a text long enough to wrap over a line or two in the control, }{\\b in part bold}.\\par ";
    wxRichTextCtrl* rich = control();
    // Only showRtfDocument is timed; building the text and reading the control back fall outside.
    // A steady clock is not disturbed when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    showRtfDocument(rich, (rtf + "}").c_str(), nullptr);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A loose limit for slow machines, yet well below the time that repeated layout took.
    EXPECT_LT(seconds, 10.0);
    const std::vector<std::string> lines = paragraphs(*rich);
    // One line for each \par, with no empty paragraph before the first or after the last.
    ASSERT_EQ(lines.size(), 400u);
    EXPECT_EQ(lines.back(), "j 0 Paragraph 399 of a text long enough to wrap over a line or two in the control, "
                            "*in part bold*.");
}

} // namespace
