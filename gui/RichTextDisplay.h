// The two ways a formatted document reaches a rich-text control: an RTF document through the RTF reader
// and wxRTFCallback, a markup text through the markup parser and WxRichEditTranslator.
//
//   showRtfDocument(control, rtf, &themeTextColour);
//   if (!showMarkupDocument(control, text, parserOptions, options)) ... fall back to plain text
#pragma once

#include <wx/colour.h>

#include "gui/WxRichEditTranslator.h"
#include "document/MarkdownParser.h"

class wxRichTextCtrl;

// Reads the document in the reader's callback mode without wrapping; a text colour, when given, is set
// before the first text.
void showRtfDocument(wxRichTextCtrl* control, const char* rtf, const wxColour* textColour);

// Parses the markup with the parser's options and translates it into the control; false, with the
// control untouched, when the parser reports any error.
bool showMarkupDocument(wxRichTextCtrl* control, const char* markup, const MarkdownOptions& parserOptions,
                        const RichEditOptions& options);
