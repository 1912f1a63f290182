#include "gui/RichTextDisplay.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/richtext/richtextctrl.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class RichTextDisplay : public GuiTest {
protected:
    wxRichTextCtrl* control() {
        return new wxRichTextCtrl(page(), 300, wxString(), wxPoint(10, 10), wxSize(400, 300), wxRE_MULTILINE);
    }
};

// One line per paragraph, as the control combines the styles: alignment letter (l c r j, - for none), left
// indent, then the text with bold runs in *stars*, italic in _underscores_ and underlined in ~tildes~.
std::vector<std::string> paragraphs(wxRichTextCtrl& control) {
    std::vector<std::string> lines;
    const long end = control.GetLastPosition();
    std::string line, open;
    auto finish = [&]() {
        line += std::string(open.rbegin(), open.rend());
        lines.push_back(line);
        line.clear();
        open.clear();
    };
    bool atStart = true;
    for (long position = 0; position <= end; ++position) {
        wxRichTextAttr style;
        control.GetStyle(position, style);
        if (atStart) {
            const char* letters = "-lcrj";
            const int alignment = style.HasAlignment() ? int(style.GetAlignment()) : 0;
            line += std::string(1, alignment >= 0 && alignment <= 4 ? letters[alignment] : '?') + " " +
                    std::to_string(style.HasLeftIndent() ? style.GetLeftIndent() : 0) + " ";
            atStart = false;
        }
        const wxString character = control.GetRange(position, position + 1);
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
    std::vector<std::string> items;
    for (const std::string& line : paragraphs(*rich))
        if (line.size() > 4)
            items.push_back(line);
    EXPECT_EQ(items, (std::vector<std::string>{"l 0 - one", "l 0 - two", "l 50 1. inner", "l 0 - three"}));
}

TEST_F(RichTextDisplay, RtfDocumentsKeepTheirFormattingAndEndWithoutAnEmptyParagraph) {
    wxRichTextCtrl* rich = control();
    const wxColour blue(0, 0, 200);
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

} // namespace
