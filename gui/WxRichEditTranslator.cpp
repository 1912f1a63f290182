/*
 * Writes a parsed markup tree into a rich-text control as the parser walks it. Text gathers in
 * pending and reaches the control when a style, item or paragraph boundary flushes it, so each
 * piece is written under the style that was open when it arrived. Paragraph breaks are often only
 * noted in paragraphPending and made by the next text call. Styles form a stack in the control,
 * where EndStyle closes the one begun last, so the order of begin and end calls matters.
 */
#include "gui/WxRichEditTranslator.h"

#include <wx/richtext/richtextctrl.h>

namespace {

// The low byte is red: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
wxColour colourOf(int32_t value) {
    return wxColour(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16));
}

} // namespace

void appendStyledText(wxRichTextCtrl* control, const wxString& text) {
    const long start = control->GetLastPosition();
    wxRichTextParagraph* paragraph = control->GetBuffer().GetParagraphAtPosition(start);
    // Text written into an existing paragraph keeps that paragraph's alignment and indent; an empty one
    // (the control's first, after Clear) takes those begun last, as a new paragraph would.
    const bool intoEmptyParagraph = paragraph && paragraph->GetRange().GetLength() <= 1;
    // WriteText inserts one position after the caret's, so start - 1 puts the text at start.
    control->SetCaretPosition(start - 1);
    control->WriteText(text);
    if (!intoEmptyParagraph)
        return;
    const wxRichTextAttr& begun = control->GetBuffer().GetDefaultStyle();
    wxRichTextAttr layout;
    if (begun.HasAlignment())
        layout.SetAlignment(begun.GetAlignment());
    if (begun.HasLeftIndent())
        layout.SetLeftIndent(begun.GetLeftIndent(), begun.GetLeftSubIndent());
    // Only paragraph attributes are set, which leaves the character style of the text just written
    // alone.
    if (layout.GetFlags() != 0)
        control->SetStyleEx(paragraph->GetRange(), layout, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
}

WxRichEditTranslator::WxRichEditTranslator(wxRichTextCtrl* richControl, const RichEditOptions& richOptions)
    : control(richControl), options(richOptions) {}

void WxRichEditTranslator::flush() {
    if (pending.getLength() == 0)
        return;
    appendStyledText(control, wxString::FromUTF8(pending.getText()));
    pending.clear();
}

void WxRichEditTranslator::beginTextColour() {
    if (has(RichEditOptions::kUseTextColour))
        control->BeginTextColour(colourOf(options.textColour));
}

void WxRichEditTranslator::beginDocument() {
    control->Clear();
    beginTextColour();
    control->BeginAlignment(wxTEXT_ALIGNMENT_LEFT);
}

void WxRichEditTranslator::endDocument() {
    if (pending.getLength() > 0) {
        const wxString text = wxString::FromUTF8(pending.getText());
        if (paragraphPending)
            control->AddParagraph(text);
        else
            appendStyledText(control, text);
        pending.clear();
    }
    control->EndStyle();
}

void WxRichEditTranslator::beginHeading(int32_t) {
    flush();
    // Closes the left alignment begun by beginDocument or the last endHeading, so that centring
    // takes its place on the stack.
    control->EndStyle();
    control->BeginAlignment(wxTEXT_ALIGNMENT_CENTRE);
    control->BeginBold();
}

void WxRichEditTranslator::endHeading(int32_t) {
    control->AddParagraph(wxString::FromUTF8(pending.getText() ? pending.getText() : ""));
    pending.clear();
    // Two styles are open here, bold and then the centring below it, and each needs its own
    // EndStyle.
    control->EndStyle();
    control->EndStyle();
    control->AddParagraph(wxString());
    control->BeginAlignment(wxTEXT_ALIGNMENT_LEFT);
}

void WxRichEditTranslator::beginList(int32_t kind) {
    if (lists.count == 0)
        paragraphPending = true;
    // The entry is written only when the array could grow. Each nesting level has its own counter,
    // so an inner list does not disturb the numbering of the outer one.
    if (lists.setCount(lists.count + 1))
        lists[lists.count - 1] = ListEntry{0, kind};
    if (has(RichEditOptions::kIndentLists)) {
        control->EndStyle();
        paragraphPending = true;
        // With 0 here, neither the first inner item nor the end of the enclosing item ends a style
        // again.
        currentIndent = 0;
    }
}

void WxRichEditTranslator::endList(int32_t) {
    if (lists.count > 0)
        lists.setCount(lists.count - 1);
    paragraphPending = true;
}

void WxRichEditTranslator::beginListItem() {
    flush();
    if (lists.count > 0) {
        // The counter is 0 for the first item, which gives "1. " or "a. "; letters wrap after 26
        // items, so counter 26 gives "a. " again.
        ListEntry& top = lists[lists.count - 1];
        if (top.kind == kNumbers)
            pending.appendInt(top.counter + 1).append(". ");
        else if (top.kind == kLetters)
            pending.appendChar(char('a' + top.counter % 26)).append(". ");
        else
            pending.appendChar(bulletChar).appendChar(' ');
        ++top.counter;
    }
    beginTextColour();
    if (!has(RichEditOptions::kIndentLists))
        return;
    // With an indentWidth of 50 the first level gets 0, the second 50 and the third 100. Outside a
    // list the result is negative or 0.
    const int32_t indent = (lists.count - 1) * options.indentWidth;
    if (currentIndent > 0) {
        control->EndStyle();
        paragraphPending = true;
    }
    if (indent >= 0) {
        control->BeginLeftIndent(indent);
        control->AddParagraph(wxString());
        // The item's paragraph now exists, so text must not open another one.
        paragraphPending = false;
        currentIndent = indent;
    }
}

void WxRichEditTranslator::endListItem() {
    flush();
    if (has(RichEditOptions::kIndentLists) && currentIndent > 0)
        control->EndStyle();
    currentIndent = 0;
}

void WxRichEditTranslator::beginBold() {
    // Flushing first keeps the text before the bold part from turning bold; endBold flushes first
    // so that the bold text still gets its style.
    flush();
    control->BeginBold();
}

void WxRichEditTranslator::endBold() {
    flush();
    control->EndStyle();
}

void WxRichEditTranslator::beginItalic() {
    flush();
    control->BeginItalic();
}

void WxRichEditTranslator::endItalic() {
    flush();
    control->EndStyle();
}

void WxRichEditTranslator::beginQuote() {}
void WxRichEditTranslator::endQuote() {}
void WxRichEditTranslator::beginComposite() {}
void WxRichEditTranslator::endComposite() {}

void WxRichEditTranslator::beginParagraph() {
    control->AddParagraph(wxString());
}

void WxRichEditTranslator::endParagraph() {
    flush();
    paragraphPending = true;
}

void WxRichEditTranslator::text(const char* characters) {
    // A list marker may already wait in pending. It has not been written yet, so it lands in the
    // new paragraph together with this text.
    if (paragraphPending) {
        control->AddParagraph(wxString());
        paragraphPending = false;
    }
    pending.append(characters);
}

void WxRichEditTranslator::reserve(int64_t size) {
    pending.setBlockSize(size);
}

PString*& WxRichEditTranslator::takeResult(PString*& out) {
    PString::release(out);
    return out;
}

const char* WxRichEditTranslator::result() {
    return "";
}
