// TMKTranslator: the receiver of a markup tree walk (MarkdownParser::translate). Each kind of output
// (HTML, plain text, rich text) implements the opening and closing calls and collects its result.
// Translators are created and destroyed by their concrete type, never through this interface.
//
//   BasicHTMLTranslator html(options);
//   parser.translate(html);
//   const char* page = html.result();
#pragma once

#include <cstdint>

#include "core/PString.h"

class TMKTranslator {
public:
    enum ListKind : int32_t { kBullets = 0, kNumbers = 1, kLetters = 2 };

    virtual void beginDocument() = 0;
    virtual void endDocument() = 0;
    virtual void beginHeading(int32_t level) = 0;
    virtual void endHeading(int32_t level) = 0;
    virtual void beginList(int32_t kind) = 0;
    virtual void endList(int32_t kind) = 0;
    virtual void beginListItem() = 0;
    virtual void endListItem() = 0;
    virtual void beginBold() = 0;
    virtual void endBold() = 0;
    virtual void beginItalic() = 0;
    virtual void endItalic() = 0;
    virtual void beginQuote() = 0;
    virtual void endQuote() = 0;
    virtual void beginParagraph() = 0;
    virtual void endParagraph() = 0;
    virtual void beginComposite() = 0;
    virtual void endComposite() = 0;
    // A node's UTF-8 text (never null or empty).
    virtual void text(const char* text) = 0;
    // A size hint, once before the walk.
    virtual void reserve(int64_t size) = 0;
    // A new PString holding the output.
    virtual PString*& takeResult(PString*& out) = 0;
    // The output text (empty, never null, before anything was written).
    virtual const char* result() = 0;

protected:
    TMKTranslator() = default;
    TMKTranslator(const TMKTranslator&) = default;
    TMKTranslator& operator=(const TMKTranslator&) = default;
    ~TMKTranslator() = default;
};
