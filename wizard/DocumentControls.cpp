// The text controls of a page: a Text control's label, and the three views of a package document
// (rich text, HTML, plain text), each written in its own format or in the installer's markup as the
// control's text style says, in the theme's text colour when a theme is in force.
#include "wizard/MainFrame.h"

#include <string>

#include <wx/html/htmlwin.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/CustomHtmlWindow.h"
#include "controls/pixels/ControlDetails.h"
#include "description/ColourTheme.h"
#include "description/Installer.h"
#include "description/StaticElementRecord.h"
#include "description/UiConfiguration.h"
#include "description/VariableManager.h"
#include "document/InstallerHTMLTranslator.h"
#include "document/InstallerPlainTextTranslator.h"
#include "document/MarkdownParser.h"
#include "document/TextStyle.h"
#include "gui/RichTextDisplay.h"
#include "gui/ScaledFonts.h"
#include "wizard/WxGUI.h"

namespace {

constexpr const char* kTextLabelName = "WrappedStaticText_PrivateName";

// The text of a Text control: variables expanded, then only printable bytes and line feeds.
std::string labelText(const VariableManager* variables, const char* text) {
    // The text as written stays in use when there are no variables or expand gives no result above
    // 0.
    std::string expanded = text;
    if (variables) {
        PString* out = nullptr;
        if (variables->expand(text, out, false) > 0)
            expanded = PString::text(out);
        PString::release(out);
    }
    std::string kept;
    // The bytes are taken as unsigned so that those of a UTF-8 sequence, 128 and up, pass the
    // first test; as negative values they would be dropped. Tabs and carriage returns go:
    // "a\tb\r\n" becomes "ab\n".
    for (unsigned char c : expanded)
        if ((c >= 32 && c != 127) || c == '\n')
            kept += static_cast<char>(c);
    return kept;
}

// One set of parsing options for the three document views, so that the same markup is read alike
// in each of them.
MarkdownOptions markupParsing() {
    MarkdownOptions options;
    options.flags = MarkdownOptions::kListContinuesText | MarkdownOptions::kLetterLists;
    options.spacesPerIndent = 4;
    options.joinChar = ' ';
    return options;
}

// The markup translated; false (nothing translated) when it does not parse.
bool translateMarkup(const std::string& markup, TMKTranslator& translator) {
    MarkdownParser parser(markupParsing());
    MarkdownResult result;
    parser.parse(result, markup.c_str());
    // The status is checked before anything reaches the translator, so callers keep their empty
    // text when the markup does not parse.
    if (result.status != 0)
        return false;
    parser.translate(translator);
    return true;
}

} // namespace

// What every document view starts from: the document of the package entry the control names, when the
// control's condition holds, and its text style.
struct MainFrame::DocumentSource {
    std::string data;
    TextStyle style;
    bool themed = false;
    uint32_t activeText = kColourNotSet;
    // The control's text colour, else the theme's.
    uint32_t textColour = kColourNotSet;
};

// Fills source for the three views, which call it before they make a window and return nullptr
// when it fails. It fails without an installer, without a document name, when the condition does
// not hold or when the entry cannot be read. An empty document is no failure: data stays empty and
// the view is made.
bool MainFrame::readDocument(const StaticElementRecord& record, DocumentSource& source) {
    InstallExchangeInfo* installer = gui.exchange();
    if (!installer || !gui.conditionHolds(record.condition) || !record.text)
        return false;
    AliasData data;
    KUtils::ErrorRecord* error = nullptr;
    // GetAliasData answers true for a failure, hence the negation. The error chain is released on
    // both paths before the result is looked at.
    const bool read = !installer->GetAliasData(error, record.text, data);
    KUtils::releaseError(error);
    if (!read)
        return false;
    if (data.size > 0)
        source.data.assign(data.data.get(), static_cast<size_t>(data.size));
    source.style = parseTextStyle(record.details, referenceFont().GetPointSize());
    source.themed = installer->isColourThemeUsed();
    if (source.themed) {
        source.activeText = installer->getThemeColour(kThemeActiveText);
        // The control's own colour goes before the theme's, but only in textColour: with a theme
        // colour 0x0000ff and an own colour 0x00ff00, textColour is 0x00ff00 and activeText stays
        // 0x0000ff. Translated markup in the rich and HTML views takes textColour; the plain view
        // and documents in RTF or HTML take activeText.
        const uint32_t own = record.layout.colours[0].foreground;
        source.textColour = own != kColourNotSet ? own : source.activeText;
    }
    return true;
}

// Makes a label inside a panel of the same size and returns the panel, still hidden. The id and
// the position belong to the panel; the label sits at its origin.
wxWindow* MainFrame::createTextPanel(const StaticElementRecord& record, int id, const wxPoint& position, const wxSize& size) {
    if (!record.text)
        return nullptr;
    InstallExchangeInfo* installer = gui.exchange();
    const std::string text = labelText(installer ? installer->getVariableManager() : nullptr, record.text);
    auto* holder = new wxPanel(panel, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER);
    holder->Hide();
    // The panel has nothing to type into, so focus that lands on it is moved on in the direction
    // the user was going.
    passFocusOn(holder);
    const LabelWords words = parseLabelWords(record.details);
    // When the details ask for both, centred wins over right.
    const long align = words.centred ? wxALIGN_CENTRE_HORIZONTAL : words.right ? wxALIGN_RIGHT : wxALIGN_LEFT;
    // Without wxST_NO_AUTORESIZE the label would shrink to its text, and centring or right
    // alignment would have no width to work in.
    auto* label = new wxStaticText(holder, wxID_ANY, wxString::FromUTF8(text), wxPoint(0, 0), size,
                                   align | wxST_NO_AUTORESIZE, kTextLabelName);
    // The label covers its panel and receives the mouse events itself, so it needs the dragging
    // handlers for the window to be movable by its text.
    enableDragging(label);
    // Bold and italic are laid over the font the label already has; the size and weight of the
    // record count only when neither word is given.
    if (words.bold || words.italic) {
        wxFont font = label->GetFont();
        if (words.bold)
            font.MakeBold();
        if (words.italic)
            font.MakeItalic();
        label->SetFont(font);
    } else {
        label->SetFont(makeScaledFont(record.layout.fontSize, static_cast<int32_t>(record.layout.fontWeight)));
    }
    if (installer && installer->isColourThemeUsed() && record.layout.colours[0].foreground != kColourNotSet)
        label->SetForegroundColour(colourOf(record.layout.colours[0].foreground));
    return holder;
}

// Makes a read-only text control and returns it hidden. Both kinds of document end as one string:
// markup through the plain text translator, other text as it is apart from its line ends.
wxWindow* MainFrame::createPlainEditText(const StaticElementRecord& record, int id, const wxPoint& position,
                                         const wxSize& size) {
    DocumentSource source;
    if (!readDocument(record, source))
        return nullptr;
    auto* view = new wxTextCtrl(panel, id, "", position, size, wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxBORDER_STATIC);
    view->Hide();
    // Without a size the reference font keeps its own.
    wxFont font = referenceFont();
    if (source.style.fontSize > 0)
        font.SetPointSize(source.style.fontSize);
    view->SetFont(font);
    std::string text;
    if (source.style.markdown) {
        PlainTextOptions options;
        options.flags = PlainTextOptions::kIndentLists;
        options.indentChar = '\t';
        options.bulletChar = '-';
        options.indentWidth = 1;
        options.lineWidth = 0;
        InstallerPlainTextTranslator translator(options);
        // On markup that does not parse, text stays empty and the control is still made.
        if (translateMarkup(source.data, translator))
            text = translator.result();
    } else {
        // Carriage returns are dropped so that line feeds alone end the lines: "a\r\nb" becomes
        // "a\nb".
        for (char c : source.data)
            if (c != '\r')
                text += c;
    }
    view->SetValue(wxString::FromUTF8(text));
    if (source.themed)
        view->SetForegroundColour(colourOf(source.activeText));
    return view;
}

// Makes a rich text control from markup or RTF. It is returned shown, unlike the plain and HTML
// views, which are returned hidden.
wxWindow* MainFrame::createRichEditText(const StaticElementRecord& record, int id, const wxPoint& position,
                                        const wxSize& size) {
    DocumentSource source;
    if (!readDocument(record, source))
        return nullptr;
    auto* view = new wxRichTextCtrl(panel, id, "", position, size, wxRE_MULTILINE | wxRE_READONLY | wxVSCROLL | wxBORDER_STATIC);
    view->Hide();
    const int32_t points = source.style.fontSize;
    if (points != 0) {
        wxFont font = view->GetFont();
        font.SetPointSize(points);
        view->SetFont(font);
        // The default style applies to text written after it is set, so the size has to be in
        // place before the document is filled in.
        wxRichTextAttr style = view->GetDefaultStyleEx();
        style.SetFontSize(points);
        view->SetDefaultStyle(style);
    }
    // Filled while it is frozen: each written run would otherwise ask a control that has not been laid out
    // yet to repaint a rectangle of negative size.
    view->Freeze();
    if (source.style.markdown) {
        RichEditOptions options;
        options.flags = RichEditOptions::kIndentLists;
        options.indentWidth = 120;
        if (source.themed) {
            options.flags |= RichEditOptions::kUseTextColour;
            // Only the low 24 bits are kept, so the value also fits the signed field: 0xff102030
            // becomes 0x102030.
            options.textColour = static_cast<int32_t>(source.textColour & 0xffffff);
        }
        // A document that does not parse leaves the view empty.
        showMarkupDocument(view, source.data.c_str(), markupParsing(), options);
    } else {
        // Without a theme activeText is still kColourNotSet and this colour means nothing, which
        // is why its address is passed only for a themed page.
        const wxColour themeText = colourOf(source.activeText);
        showRtfDocument(view, source.data.c_str(), source.themed ? &themeText : nullptr);
    }
    view->Thaw();
    if (points != 0) {
        // Marking the whole buffer as changed makes LayoutContent measure all of it again, not
        // just a part, now that the view is thawed.
        view->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        view->LayoutContent();
    }
    view->Show();
    return view;
}

// Builds the whole page as one string, from markup or from the document's own HTML, and hands it
// to the window in one go. The window is returned hidden.
wxWindow* MainFrame::createHtmlEditText(const StaticElementRecord& record, int id, const wxPoint& position,
                                        const wxSize& size) {
    DocumentSource source;
    if (!readDocument(record, source))
        return nullptr;
    auto* view = new wxCustomHtmlWindow(panel, id, position, size, wxHW_SCROLLBAR_AUTO | wxHW_NO_SELECTION, "htmlWindow");
    view->Hide();
    view->SetDoubleBuffered(true);
    std::string page;
    if (source.style.markdown) {
        HTMLTranslatorOptions options;
        options.flags = HTMLTranslatorOptions::kWriteHead | HTMLTranslatorOptions::kWriteEnd;
        options.indentWidth = 1;
        options.baseLevel = 2;
        options.headingAlignment = source.style.headingAlignment;
        options.paragraphAlignment = source.style.textAlignment;
        options.indentChar = '\t';
        options.newlineChar = '\n';
        if (source.themed) {
            options.colourFlags = HTMLTranslatorOptions::kUseColour;
            options.colour = source.textColour;
        }
        InstallerHTMLTranslator translator(options);
        // page stays empty when the markup does not parse, and the window then shows a blank page.
        if (translateMarkup(source.data, translator))
            page = translator.result();
    } else {
        // The document's own HTML is changed only under a theme, to bring in the active text
        // colour; otherwise it goes in as it was read.
        page = source.themed ? colourHtmlBody(source.data, source.activeText) : source.data;
    }
    // gui.exchange() can be used without a test here, because readDocument has already returned
    // false if there was no installer.
    const UIConfiguration* configuration = gui.exchange()->getUIConfiguration();
    const bool frameless = configuration && configuration->frameless == 1;
    const wxString face = referenceFont().GetFaceName();
    // A size in the text style is set here, before the page is loaded, with the reference face
    // only in the frameless look. The frameless case without a size is dealt with after SetPage,
    // so at most one of the two font calls is made.
    if (source.style.fontSize != 0)
        view->SetStandardFonts(source.style.fontSize, frameless ? face : wxString(), frameless ? face : wxString());
    view->SetPage(wxString::FromUTF8(page));
    // The frameless look writes its documents in the face of the rest of the page.
    if (frameless && source.style.fontSize == 0)
        view->SetFonts(face, face);
    return view;
}
