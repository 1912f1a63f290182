/*
 * Connects the two document readers to a rich-text control, each function running its reader to
 * the end before it returns.
 */
#include "gui/RichTextDisplay.h"

#include "document/RtfTextReader.h"
#include "gui/wxRTFCallback.h"

void showRtfDocument(wxRichTextCtrl* control, const char* rtf, const wxColour* textColour) {
    wxRTFCallback callback(control);
    if (textColour)
        callback.setTextColour(*textColour);
    RtfTextReader reader;
    reader.setCallback(&callback);
    reader.convert(rtf, RtfTextReader::kCallbackMode, 0);
    reader.freeBuffer();
}

bool showMarkupDocument(wxRichTextCtrl* control, const char* markup, const MarkdownOptions& parserOptions,
                        const RichEditOptions& options) {
    MarkdownParser parser(parserOptions);
    MarkdownResult result;
    parser.parse(result, markup);
    // WxRichEditTranslator::beginDocument clears the control, so the status is tested before
    // translating to keep the old content on failure.
    if (result.status != 0)
        return false;
    WxRichEditTranslator translator(control, options);
    parser.translate(translator);
    return true;
}
