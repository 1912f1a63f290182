// The static controls of a page: placement by the description's anchors, and one window per control kind
// (texts, pictures, lines, progress bars, lists, group boxes and the documents of the package).
#include "wizard/MainFrame.h"

#include <wx/listctrl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/CustomHtmlWindow.h"
#include "controls/ProgressBars.h"
#include "description/Installer.h"
#include "description/StaticElementRecord.h"
#include "description/VariableManager.h"
#include "gui/ImageDecoding.h"
#include "gui/RichTextDisplay.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/PagePictures.h"
#include "wizard/WizardEvents.h"
#include "wizard/WxGUI.h"

namespace {

constexpr const char* kTextLabelName = "WrappedStaticText_PrivateName";

// The text of a Text control: variables expanded, then only printable bytes and line feeds.
std::string labelText(const VariableManager* variables, const char* text) {
    std::string expanded = text;
    if (variables) {
        PString* out = nullptr;
        if (variables->expand(text, out, false) > 0)
            expanded = PString::text(out);
        PString::release(out);
    }
    std::string kept;
    for (unsigned char c : expanded)
        if ((c >= 32 && c != 127) || c == '\n')
            kept += static_cast<char>(c);
    return kept;
}

bool hasWord(const char* details, const char* word) {
    wxArrayString words = wxSplit(wxString::FromUTF8(details), ';');
    for (const wxString& each : words)
        if (each.Strip(wxString::both).IsSameAs(word, false))
            return true;
    return false;
}

bool isMarkdown(const char* details) {
    wxArrayString items = wxSplit(wxString::FromUTF8(details), ';');
    for (const wxString& item : items)
        if (item.BeforeFirst('=').Strip(wxString::both).IsSameAs("TarvoMarkdown", false))
            return true;
    return false;
}

} // namespace

void MainFrame::placeControl(PageControl& control, const StaticElementRecord& record) {
    const wxSize page = getPageSize();
    const ElementLayout& layout = record.layout;
    control.x = layout.horizontalAlignment == kAlignRight ? page.x - scaleLength(layout.x) : scaleLength(layout.x);
    control.y = layout.verticalAlignment == kAlignBottom ? page.y - scaleLength(layout.y) : scaleLength(layout.y);
    const int32_t w = scaleLength(layout.width), h = scaleLength(layout.height);
    control.width = layout.width < 0 ? page.x + 1 + w - control.x : (layout.width > 0 ? w : 0);
    control.height = layout.height < 0 ? page.y + 1 + h - control.y : (layout.height > 0 ? h : 0);
    control.hAnchor = layout.horizontalAlignment;
    control.vAnchor = layout.verticalAlignment;
    if (control.window)
        control.window->SetSize(control.x, control.y, control.width, control.height);
}

void MainFrame::createPictureControl(PageControl& control) {
    if (!control.picture.IsOk())
        return;
    int x = control.x, y = control.y;
    const int pw = control.picture.GetWidth(), ph = control.picture.GetHeight();
    if (x >= 0 && y >= 0 && pw < control.width && ph < control.height) {
        if (control.vAnchor == 22)
            y += (control.height - ph) / 2;
        else if (control.vAnchor == kAlignBottom)
            y += control.height - ph - 1;
        if (control.hAnchor == 22)
            x += (control.width - pw) / 2;
        else if (control.hAnchor == kAlignRight)
            x += control.width - pw - 1;
    }
    control.window = new wxStaticBitmap(panel, static_cast<int>(control.windowId), control.picture, wxPoint(x, y),
                                        wxSize(pw, ph), 0, "staticBitmap");
    enableDragging(control.window);
}

namespace {

// The picture of a package entry for a control's box: scaled for the display within the box, and opaque
// on the control's background colour (white when it has none).
wxBitmap pictureOf(InstallExchangeInfo& installer, const char* alias, const PageControl& control,
                   const StaticElementRecord& record) {
    const wxImage image = packagePicture(installer, alias);
    if (!image.IsOk())
        return wxBitmap();
    const uint32_t background = record.layout.colours[0].background;
    const wxColour under = background == kColourNotSet ? *wxWHITE : colourOf(background);
    return wxBitmap(opaquePicture(scaledImage(image, control.width, control.height), under));
}

// The bytes of the package document a control names, as text; false when it cannot be read.
bool documentText(InstallExchangeInfo& installer, const char* alias, std::string& out) {
    AliasData data;
    KUtils::ErrorRecord* error = nullptr;
    const bool read = alias && !installer.GetAliasData(error, alias, data);
    KUtils::releaseError(error);
    if (read && data.size > 0)
        out.assign(data.data.get(), static_cast<size_t>(data.size));
    return read;
}

} // namespace

void MainFrame::createControl(PageControl& out, const StaticElementRecord& record, int32_t& idCounter) {
    out.name = record.name;
    out.condition = record.condition;
    out.kind = record.kind;
    out.windowId = static_cast<uint32_t>(idCounter);
    placeControl(out, record);
    InstallExchangeInfo* installer = gui.exchange();
    const wxPoint position(out.x, out.y);
    const wxSize size(out.width, out.height);
    const int id = static_cast<int>(out.windowId);
    const bool themed = installer && installer->isColourThemeUsed();
    switch (record.kind) {
    case kStaticText: {
        if (!record.text)
            break;
        auto* holder = new wxPanel(panel, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER);
        holder->Hide();
        passFocusOn(holder);
        long align = wxALIGN_LEFT;
        if (hasWord(record.details, "center"))
            align = wxALIGN_CENTRE_HORIZONTAL;
        else if (hasWord(record.details, "right"))
            align = wxALIGN_RIGHT;
        const std::string text = labelText(installer ? installer->getVariableManager() : nullptr, record.text);
        auto* label = new wxStaticText(holder, wxID_ANY, wxString::FromUTF8(text), wxPoint(0, 0), size,
                                       align | wxST_NO_AUTORESIZE, kTextLabelName);
        enableDragging(label);
        const bool bold = hasWord(record.details, "bold"), italic = hasWord(record.details, "italics");
        if (bold || italic) {
            wxFont font = label->GetFont();
            if (bold)
                font.MakeBold();
            if (italic)
                font.MakeItalic();
            label->SetFont(font);
        } else {
            label->SetFont(makeScaledFont(record.layout.fontSize, static_cast<int32_t>(record.layout.fontWeight)));
        }
        if (themed && record.layout.colours[0].foreground != kColourNotSet)
            label->SetForegroundColour(colourOf(record.layout.colours[0].foreground));
        out.window = holder;
        break;
    }
    case kStaticImage:
        if (installer)
            out.picture = pictureOf(*installer, record.text, out, record);
        break;
    case kStaticHLine: out.window = new wxStaticLine(panel, id, position, size, wxLI_HORIZONTAL); break;
    case kStaticProgress: {
        ProgressBarInterface* bar = nullptr;
        wxWindow* window = nullptr;
        if (themed) {
            auto* drawn = new wxCustomProgressBar(panel, id, 100, position, size, 0, scaleLength(4));
            bar = drawn;
            window = drawn;
        } else {
            auto* gauge = new NativeWxProgressBar(panel, id, 100, position, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
            bar = gauge;
            window = gauge;
        }
        out.window = window;
        if (out.name == "Overall")
            overallProgressBar = bar;
        break;
    }
    case kStaticList: {
        auto* list = new wxTextCtrl(panel, id, "", position, size,
                                    wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxBORDER_STATIC);
        wxFont font = list->GetFont();
        font.SetPointSize(font.GetPointSize() - 1);
        list->SetFont(font);
        out.window = list;
        break;
    }
    case kStaticTaskList: out.window = createTaskList(record, id, position, size); break;
    case kStaticBorder: out.window = new wxStaticBox(panel, id, "", position, size); break;
    case kStaticRichEditText:
    case kStaticPlainEditText:
    case kStaticHtmlEditText: {
        if (!installer || !gui.conditionHolds(record.condition))
            break;
        std::string document;
        if (!documentText(*installer, record.text, document))
            break;
        if (record.kind == kStaticHtmlEditText) {
            auto* view = new wxCustomHtmlWindow(panel, id, position, size, wxHW_SCROLLBAR_AUTO, "htmlWindow");
            view->SetPage(wxString::FromUTF8(document));
            out.window = view;
        } else if (record.kind == kStaticRichEditText) {
            auto* view = new wxRichTextCtrl(panel, id, "", position, size,
                                            wxRE_MULTILINE | wxRE_READONLY | wxVSCROLL | wxBORDER_STATIC);
            if (isMarkdown(record.details)) {
                MarkdownOptions parsing;
                parsing.flags = MarkdownOptions::kListContinuesText | MarkdownOptions::kLetterLists;
                RichEditOptions options;
                options.flags = RichEditOptions::kIndentLists;
                options.indentWidth = 120;
                // A document that does not parse leaves the view empty.
                showMarkupDocument(view, document.c_str(), parsing, options);
            } else {
                showRtfDocument(view, document.c_str(), nullptr);
            }
            out.window = view;
        } else {
            std::string plain;
            for (char c : document)
                if (c != '\r')
                    plain += c;
            auto* view = new wxTextCtrl(panel, id, wxString::FromUTF8(plain), position, size,
                                        wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxBORDER_STATIC);
            out.window = view;
        }
        break;
    }
    default: break;
    }
    ++idCounter;
    if (!out.window)
        return;
    out.window->Hide();
    if (themed) {
        const ColourPair& colours = record.layout.colours[0];
        const uint32_t kind = record.kind;
        // The document views and the task list keep the colours their own content gives them.
        const bool keepsForeground = kind == kStaticRichEditText || kind == kStaticTaskList ||
                                     kind == kStaticHtmlEditText || kind == kStaticPlainEditText;
        if (colours.foreground != kColourNotSet && !keepsForeground)
            out.window->SetOwnForegroundColour(colourOf(colours.foreground));
        if (colours.background != kColourNotSet && kind != kStaticTaskList)
            out.window->SetOwnBackgroundColour(colourOf(colours.background));
    }
}
