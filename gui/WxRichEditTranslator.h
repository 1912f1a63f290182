// WxRichEditTranslator: the TMKTranslator that writes a markup tree straight into a rich-text control
// through its editing calls (paragraphs, bold, italic, alignment, indents, text colour). Its output is
// the control itself, so the two result calls give nothing.
//
//   RichEditOptions options;
//   options.flags = RichEditOptions::kIndentLists;
//   options.indentWidth = 50;                       // tenths of a millimetre per list level
//   WxRichEditTranslator rich(control, options);
//   parser.translate(rich);
#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "core/PStringBuilder.h"
#include "document/TMKTranslator.h"

class wxRichTextCtrl;
class wxString;

// Appends text at the end of the control in the style begun last. (The control's own AppendText first moves
// the insertion point, which replaces the begun style by the style found at the end.)
void appendStyledText(wxRichTextCtrl* control, const wxString& text);

struct RichEditOptions {
    static constexpr int32_t kUseTextColour = 1 << 0;
    static constexpr int32_t kIndentLists = 1 << 1;

    int32_t flags = 0;
    int32_t indentWidth = 0;  // tenths of a millimetre
    int32_t textColour = 0;   // red in the low byte, then green, then blue
};

class WxRichEditTranslator : public TMKTranslator {
public:
    WxRichEditTranslator(wxRichTextCtrl* control, const RichEditOptions& options);
    WxRichEditTranslator(const WxRichEditTranslator&) = delete;
    WxRichEditTranslator& operator=(const WxRichEditTranslator&) = delete;
    ~WxRichEditTranslator() = default;

    void beginDocument() override;
    void endDocument() override;
    void beginHeading(int32_t level) override;
    void endHeading(int32_t level) override;
    void beginList(int32_t kind) override;
    void endList(int32_t kind) override;
    void beginListItem() override;
    void endListItem() override;
    void beginBold() override;
    void endBold() override;
    void beginItalic() override;
    void endItalic() override;
    void beginQuote() override;
    void endQuote() override;
    void beginParagraph() override;
    void endParagraph() override;
    void beginComposite() override;
    void endComposite() override;
    void text(const char* text) override;
    void reserve(int64_t size) override;
    // The output is the control: no text result.
    PString*& takeResult(PString*& out) override;
    const char* result() override;

private:
    struct ListEntry {
        int32_t counter = 0;
        int32_t kind = 0;
    };

    char bulletChar = '-';
    GrowableArray<ListEntry> lists{16};
    wxRichTextCtrl* control;
    RichEditOptions options;
    PStringBuilder pending{16384};
    bool paragraphPending = false;
    int32_t currentIndent = 0;

    bool has(int32_t flag) const { return (options.flags & flag) != 0; }
    void flush();
    void beginTextColour();
};
