#include "gui/wxRTFCallback.h"

#include <wx/richtext/richtextctrl.h>

#include "gui/WxRichEditTranslator.h"

wxRTFCallback::wxRTFCallback(wxRichTextCtrl* richControl) : control(richControl) {
    defaultFontSize = control->GetFont().GetPointSize();
}

void wxRTFCallback::flush() {
    if (pending.empty())
        return;
    appendStyledText(control, pending);
    pending.clear();
}

void wxRTFCallback::text(const char* characters, int32_t length) {
    if (paragraphPending) {
        control->AddParagraph(wxString());
        paragraphPending = false;
    }
    pending += wxString::FromUTF8(characters, size_t(length > 0 ? length : 0));
}

void wxRTFCallback::paragraph() {
    flush();
    if (paragraphPending)
        control->AddParagraph(wxString());
    paragraphPending = true;
}

void wxRTFCallback::setStyle(int32_t kind, bool on) {
    flush();
    const int32_t flag = kind == kBold ? kBoldFlag : kind == kItalic ? kItalicFlag : kUnderlineFlag;
    if (!on) {
        control->EndStyle();
        styleFlags &= ~flag;
        return;
    }
    if (kind == kBold)
        control->BeginBold();
    else if (kind == kItalic)
        control->BeginItalic();
    else
        control->BeginUnderline();
    styleFlags |= flag;
}

void wxRTFCallback::setFontSize(int32_t points) {
    flush();
    wxFont font = control->GetFont();
    font.SetPointSize(points > 0 ? points : defaultFontSize);
    control->SetFont(font);
}

void wxRTFCallback::setAlignment(int32_t alignment) {
    flush();
    if (alignmentActive)
        control->EndStyle();
    alignmentActive = true;
    switch (alignment) {
    case kAlignCentre:
        control->BeginAlignment(wxTEXT_ALIGNMENT_CENTRE);
        break;
    case kAlignRight:
        control->BeginAlignment(wxTEXT_ALIGNMENT_RIGHT);
        break;
    case kAlignJustified:
        control->BeginAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
        break;
    default:
        control->BeginAlignment(wxTEXT_ALIGNMENT_LEFT);
        break;
    }
}

void wxRTFCallback::resetParagraph() {
    flush();
    setAlignment(kAlignLeft);
    if (indentActive) {
        control->EndStyle();
        indentActive = false;
    }
    for (int32_t flag : {kBoldFlag, kItalicFlag, kUnderlineFlag})
        if (styleFlags & flag)
            control->EndStyle();
    styleFlags = 0;
    if (colourSet)
        control->BeginTextColour(textColour);
    setFontSize(0);
}

void wxRTFCallback::setLeftIndent(int32_t tenthsOfMillimetre) {
    indentActive = true;
    control->BeginLeftIndent(tenthsOfMillimetre);
}

void wxRTFCallback::end() {
    flush();
}

void wxRTFCallback::setTextColour(const wxColour& colour) {
    textColour = colour;
    colourSet = true;
    control->BeginTextColour(colour);
}
