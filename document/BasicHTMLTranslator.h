// BasicHTMLTranslator: the TMKTranslator that writes a markup tree as an HTML document for the
// installer's HTML text windows: optional head and end, block tags with optional indentation and
// newlines, and the text with "&", "\"", "<" and ">" escaped.
//
//   HTMLTranslatorOptions options;
//   options.flags = HTMLTranslatorOptions::kWriteHead | HTMLTranslatorOptions::kWriteEnd;
//   BasicHTMLTranslator html(options);
//   parser.translate(html);
#pragma once

#include <cstdint>

#include "core/PString.h"
#include "core/PStringBuilder.h"
#include "document/TMKTranslator.h"

// What the caller fills. The three texts are owned by the options (one count each).
struct HTMLTranslatorOptions {
    static constexpr uint8_t kWriteHead = 1u << 0;
    static constexpr uint8_t kWriteEnd = 1u << 1;
    static constexpr uint8_t kIndent = 1u << 2;
    static constexpr uint8_t kNewlines = 1u << 3;
    static constexpr uint8_t kUseColour = 1u << 0;  // of colourFlags

    // Alignment codes of headings and paragraphs.
    enum Alignment : uint8_t { kAlignNone = 0, kAlignLeft = 1, kAlignRight = 2, kAlignCenter = 3, kAlignJustify = 4 };

    uint8_t flags = 0;
    uint8_t indentWidth = 2;
    uint8_t baseLevel = 0;
    uint8_t headingAlignment = kAlignNone;
    uint8_t paragraphAlignment = kAlignNone;
    char indentChar = ' ';
    char newlineChar = '\n';
    PString* title = nullptr;
    PString* customHead = nullptr;
    PString* customEnd = nullptr;
    // InstallerHTMLTranslator only: the text colour, 0xAABBGGRR (alpha ignored).
    uint8_t colourFlags = 0;
    uint32_t colour = 0;

    HTMLTranslatorOptions() = default;
    HTMLTranslatorOptions(const HTMLTranslatorOptions& other);
    HTMLTranslatorOptions& operator=(const HTMLTranslatorOptions& other);
    ~HTMLTranslatorOptions();
};

// An HTML colour text, "#" and six lower-case hexadecimal digits, red first, of a 0xAABBGGRR colour.
PString* colourToHtmlText(uint32_t colour);

class BasicHTMLTranslator : public TMKTranslator {
public:
    explicit BasicHTMLTranslator(const HTMLTranslatorOptions& options);
    BasicHTMLTranslator(const BasicHTMLTranslator&) = delete;
    BasicHTMLTranslator& operator=(const BasicHTMLTranslator&) = delete;
    ~BasicHTMLTranslator() = default;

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
    PString*& takeResult(PString*& out) override;
    const char* result() override;

protected:
    uint8_t itemOpened = 0;
    int32_t depth = 0;
    HTMLTranslatorOptions options;
    PStringBuilder output{16384, 1.6f};

    void writeNewline();
    void writeIndent();
    void closeItem();
    // A head or end line at a fixed level (the base level does not count).
    void writeFrameLine(const char* line, int level);
};
