// The text controls of a page: a Text control's label by its words, and the three document views with
// their text style (markup or their own format, font size, alignment) and the theme's text colour.
#include <gtest/gtest.h>
#include <wx/html/htmlwin.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/ScaledFonts.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/wizard/WizardFixture.h"

namespace {

const char* kMarkup = "# Terms\n\nUse it well.\n\n- one\n- two\n";

std::vector<Pack::PackEntry> documents() {
    return {SampleFiles::entry("terms", SampleFiles::bytesOf(kMarkup)),
            SampleFiles::entry("plain", SampleFiles::bytesOf("line one\r\nline two\r\n")),
            SampleFiles::entry("rtf", SampleFiles::bytesOf("{\\rtf1\\ansi Plain \\b bold\\b0  text.\\par}")),
            SampleFiles::entry("html", SampleFiles::bytesOf("<html><body><p>Hello page</p></body></html>"))};
}

const std::string kPage = R"(
    <Documents>
      <Text Name="Label" x="30" y="10" w="300" h="40" Details="right;BOLD">A	tab and
a line</Text>
      <PlainEditText Name="PlainMarkup" x="30" y="60" w="340" h="120" Details="TarvoMarkdown;font-size=12">terms</PlainEditText>
      <PlainEditText Name="Plain" x="390" y="60" w="340" h="120">plain</PlainEditText>
      <RichEditText Name="RichMarkup" x="30" y="190" w="340" h="120" Details="TarvoMarkdown;font-size=+4">terms</RichEditText>
      <RichEditText Name="Rich" x="390" y="190" w="340" h="120">rtf</RichEditText>
      <HtmlEditText Name="HtmlMarkup" x="30" y="320" w="340" h="120" Details="TarvoMarkdown;HAlign=center">terms</HtmlEditText>
      <HtmlEditText Name="Html" x="390" y="320" w="340" h="120" Details="font-size=14">html</HtmlEditText>
      <HtmlEditText Name="Hidden" x="390" y="320" w="340" h="120" Condition="'[SHOW]' == '1'">html</HtmlEditText>
      <PlainEditText Name="Missing" x="390" y="320" w="340" h="120">nothing</PlainEditText>
      <Button x="560" y="470" Name="Next">Next</Button>
    </Documents>)";

class DocumentControls : public WizardFixture {
protected:
    template <typename Window>
    Window& window(const char* name) {
        PageControl* found = control(name);
        EXPECT_TRUE(found && found->window) << name;
        return dynamic_cast<Window&>(*found->window);
    }
};

TEST_F(DocumentControls, EachViewShowsItsDocumentByItsTextStyle) {
    startWizard(describeWizard(kPage), documents());
    // The label keeps printable bytes and line feeds only; its words make it right-aligned and bold in
    // the page's face.
    auto& label = dynamic_cast<wxStaticText&>(*window<wxWindow>("Label").FindWindow("WrappedStaticText_PrivateName"));
    EXPECT_EQ(label.GetLabel(), "Atab and\na line");
    EXPECT_TRUE(label.HasFlag(wxALIGN_RIGHT));
    EXPECT_EQ(label.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(label.GetFont().GetFaceName(), referenceFont().GetFaceName());
    // Markup as plain text, in the size the style gives; a plain document loses its carriage returns.
    auto& plainMarkup = window<wxTextCtrl>("PlainMarkup");
    const wxString text = plainMarkup.GetValue();
    EXPECT_TRUE(text.Contains("Terms") && text.Contains("Use it well.") && text.Contains("- one")) << text;
    EXPECT_FALSE(text.Contains("#")) << text;
    EXPECT_EQ(plainMarkup.GetFont().GetPointSize(), 12);
    EXPECT_EQ(window<wxTextCtrl>("Plain").GetValue(), "line one\nline two\n");
    // Rich text: the markup's heading is bold, the size counts from the reference font.
    auto& richMarkup = window<wxRichTextCtrl>("RichMarkup");
    const long terms = richMarkup.GetValue().Find("Terms");
    ASSERT_GE(terms, 0) << richMarkup.GetValue();
    wxRichTextAttr heading;
    ASSERT_TRUE(richMarkup.GetStyle(terms + 1, heading));
    EXPECT_EQ(heading.GetFontWeight(), wxFONTWEIGHT_BOLD);
    wxRichTextAttr body;
    ASSERT_TRUE(richMarkup.GetStyle(richMarkup.GetValue().Find("Use") + 1, body));
    EXPECT_EQ(body.GetFontSize(), referenceFont().GetPointSize() + 4);
    EXPECT_EQ(window<wxRichTextCtrl>("Rich").GetValue(), "Plain bold text.");
    // HTML: the markup translated into a page, a written page shown as it is.
    EXPECT_TRUE(window<wxHtmlWindow>("HtmlMarkup").ToText().Contains("Use it well."));
    EXPECT_EQ(window<wxHtmlWindow>("Html").ToText().Trim(false).Trim(), "Hello page");
    // A false condition and a missing entry make no window.
    EXPECT_EQ(control("Hidden")->window, nullptr);
    EXPECT_EQ(control("Missing")->window, nullptr);
    gui->setControlsEnabled(0, -1, 1);
    guitest::addToSheet("Text styles", "page of documents (screen)", guitest::capture(*gui->frame->panel));
}

TEST_F(DocumentControls, WithAThemeTheDocumentsAreWrittenInItsTextColour) {
    startWizard(describeWizard(kPage, "<ColourTheme><ActiveText>2040A0</ActiveText></ColourTheme>"), documents());
    const guitest::Rgb theme{0x20, 0x40, 0xA0};
    EXPECT_EQ(guitest::rgbOf(window<wxTextCtrl>("Plain").GetForegroundColour()), theme);
    wxRichTextAttr rtf;
    ASSERT_TRUE(window<wxRichTextCtrl>("Rich").GetStyle(1, rtf));
    EXPECT_EQ(guitest::rgbOf(rtf.GetTextColour()), theme);
    wxRichTextAttr markup;
    ASSERT_TRUE(window<wxRichTextCtrl>("RichMarkup").GetStyle(1, markup));
    EXPECT_EQ(guitest::rgbOf(markup.GetTextColour()), theme);
    gui->setControlsEnabled(0, -1, 1);
    const wxImage page = guitest::capture(*gui->frame->panel);
    // The written HTML page's text is drawn in the theme's colour too.
    EXPECT_GT(guitest::countColour(page, theme, 40, wxRect(392, 322, 336, 60)), 5);
    guitest::addToSheet("Text styles", "theme text colour (screen)", page);
}

} // namespace
