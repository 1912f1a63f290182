#include "gui/wxRTFCallback.h"

#include <wx/richtext/richtextctrl.h>

#include "gui/WxRichEditTranslator.h"

namespace {

wxTextAttrAlignment wxAlignmentOf(int32_t alignment) {
    switch (alignment) {
    case RichTextCallback::kAlignCentre:
        return wxTEXT_ALIGNMENT_CENTRE;
    case RichTextCallback::kAlignRight:
        return wxTEXT_ALIGNMENT_RIGHT;
    case RichTextCallback::kAlignJustified:
        return wxTEXT_ALIGNMENT_JUSTIFIED;
    default:
        return wxTEXT_ALIGNMENT_LEFT;
    }
}

} // namespace

// The control is frozen while the document is written: with each paragraph added to the buffer, only the
// text around the insertions is laid out, and the whole once at the end.
wxRTFCallback::wxRTFCallback(wxRichTextCtrl* richControl) : control(richControl) {
    defaultFontSize = control->GetFont().GetPointSize();
    control->Freeze();
}

wxRTFCallback::~wxRTFCallback() {
    control->LayoutContent();
    control->Thaw();
}

// An empty paragraph at the end, in the format begun last. The control's own AddParagraph lays the whole
// text out again each time, which makes a long document take quadratic time.
void wxRTFCallback::addParagraph() {
    const wxRichTextRange added = control->GetFocusObject()->AddParagraph(wxString());
    control->GetBuffer().Invalidate(added);
}

void wxRTFCallback::flush() {
    if (pending.empty())
        return;
    appendStyledText(control, pending);
    pending.clear();
}

// The text written so far keeps the format it was written with; the new one applies from the next text.
void wxRTFCallback::changeFormat() {
    flush();
    formatChanged = true;
}

// The control's styles form a stack whose end restores the one before; keeping a single style of ours on
// it lets bold end while italic goes on, whatever began first.
void wxRTFCallback::beginFormat() {
    if (styleBegun)
        control->EndStyle();
    wxRichTextAttr format;
    if (colourSet)
        format.SetTextColour(textColour);
    if (alignmentActive)
        format.SetAlignment(wxAlignmentOf(alignment));
    if (indentActive)
        format.SetLeftIndent(leftIndent);
    if (styleFlags & kBoldFlag)
        format.SetFontWeight(wxFONTWEIGHT_BOLD);
    if (styleFlags & kItalicFlag)
        format.SetFontStyle(wxFONTSTYLE_ITALIC);
    if (styleFlags & kUnderlineFlag)
        format.SetFontUnderlined(true);
    control->BeginStyle(format);
    styleBegun = true;
    formatChanged = false;
}

void wxRTFCallback::text(const char* characters, int32_t length) {
    if (formatChanged)
        beginFormat();
    if (paragraphPending) {
        addParagraph();
        paragraphPending = false;
    }
    pending += wxString::FromUTF8(characters, size_t(length > 0 ? length : 0));
}

void wxRTFCallback::paragraph() {
    flush();
    if (paragraphPending)
        addParagraph();
    paragraphPending = true;
}

void wxRTFCallback::setStyle(int32_t kind, bool on) {
    changeFormat();
    const int32_t flag = kind == kBold ? kBoldFlag : kind == kItalic ? kItalicFlag : kUnderlineFlag;
    if (on)
        styleFlags |= flag;
    else
        styleFlags &= ~flag;
}

void wxRTFCallback::setFontSize(int32_t points) {
    flush();
    wxFont font = control->GetFont();
    font.SetPointSize(points > 0 ? points : defaultFontSize);
    control->SetFont(font);
}

void wxRTFCallback::setAlignment(int32_t value) {
    changeFormat();
    alignmentActive = true;
    alignment = value;
}

void wxRTFCallback::resetParagraph() {
    changeFormat();
    setAlignment(kAlignLeft);
    indentActive = false;
    styleFlags = 0;
    setFontSize(0);
}

void wxRTFCallback::setLeftIndent(int32_t tenthsOfMillimetre) {
    changeFormat();
    indentActive = true;
    leftIndent = tenthsOfMillimetre;
}

void wxRTFCallback::end() {
    flush();
    if (styleBegun)
        control->EndStyle();
    styleBegun = false;
}

void wxRTFCallback::setTextColour(const wxColour& colour) {
    changeFormat();
    textColour = colour;
    colourSet = true;
}
