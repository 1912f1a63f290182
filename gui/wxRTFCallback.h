// wxRTFCallback: the RichTextCallback that writes what the RTF reader reports (UTF-8 text, paragraph
// breaks, bold / italic / underline, alignment, indents) into a rich-text control. A paragraph break is
// written only when more text follows, so a document that ends with one leaves no empty paragraph. The
// formatting is kept here and begun on the control as one style before the next text, so that styles
// may end in any order.
//
//   wxRTFCallback callback(control);
//   RtfTextReader reader;
//   reader.setCallback(&callback);
//   reader.convert(document, RtfTextReader::kCallbackMode, 0);
//   reader.freeBuffer();
#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/string.h>

#include "document/RichTextCallback.h"

class wxRichTextCtrl;

class wxRTFCallback : public RichTextCallback {
public:
    // The default font size is the control font's point size. The control stays frozen until the
    // callback is destroyed.
    explicit wxRTFCallback(wxRichTextCtrl* control);
    ~wxRTFCallback() override;

    void text(const char* characters, int32_t length) override;
    void paragraph() override;
    void setStyle(int32_t kind, bool on) override;
    void setFontSize(int32_t points) override;
    void setAlignment(int32_t alignment) override;
    void resetParagraph() override;
    void setLeftIndent(int32_t tenthsOfMillimetre) override;
    void end() override;
    // The theme's text colour, kept for every later paragraph.
    virtual void setTextColour(const wxColour& colour);

private:
    static constexpr int32_t kBoldFlag = 1;
    static constexpr int32_t kItalicFlag = 2;
    static constexpr int32_t kUnderlineFlag = 4;

    wxString pending;
    wxColour textColour;
    bool colourSet = false;
    bool alignmentActive = false;
    int32_t alignment = kAlignLeft;
    int32_t styleFlags = 0;
    int32_t defaultFontSize = 0;
    bool indentActive = false;
    int32_t leftIndent = 0;
    bool paragraphPending = false;
    bool formatChanged = false; // the format differs from the style begun on the control
    bool styleBegun = false;    // the control holds one style of ours, ended before the next
    wxRichTextCtrl* control;

    void flush();
    void changeFormat();
    void beginFormat();
    void addParagraph();
};
