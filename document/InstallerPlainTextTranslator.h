// InstallerPlainTextTranslator: the TMKTranslator that writes a markup tree as plain text for the
// console and the plain-text controls: optional ANSI bold for headings and emphasis, numbered and
// indented list items, and texts word-wrapped and justified to a line width.
//
//   PlainTextOptions options;
//   options.flags = PlainTextOptions::kIndentLists | PlainTextOptions::kWrap;
//   options.lineWidth = 80;
//   InstallerPlainTextTranslator plain(options);
//   parser.translate(plain);
#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "core/PStringBuilder.h"
#include "document/TMKTranslator.h"

struct PlainTextOptions {
    static constexpr uint8_t kAnsi = 1u << 0;
    static constexpr uint8_t kIndentLists = 1u << 1;  // also counts the list prefix in the wrap width
    static constexpr uint8_t kWrap = 1u << 2;
    static constexpr uint8_t kGather = 1u << 3;  // wrap a paragraph, composite or emphasis as one text

    uint8_t flags = 0;
    char indentChar = ' ';
    char bulletChar = '*';
    int32_t indentWidth = 2;
    int32_t lineWidth = 80;
};

class InstallerPlainTextTranslator : public TMKTranslator {
public:
    explicit InstallerPlainTextTranslator(const PlainTextOptions& options);
    InstallerPlainTextTranslator(const InstallerPlainTextTranslator&) = delete;
    InstallerPlainTextTranslator& operator=(const InstallerPlainTextTranslator&) = delete;
    ~InstallerPlainTextTranslator() = default;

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

private:
    struct ListEntry {
        int32_t counter = 0;
        int32_t kind = 0;
    };

    uint8_t paragraphDepth = 0;
    uint8_t compositeDepth = 0;
    uint8_t boldDepth = 0;
    uint8_t italicDepth = 0;
    PlainTextOptions options;
    char bulletChar;
    GrowableArray<ListEntry> lists{16};
    PStringBuilder output{16384};
    PStringBuilder gather{256};
    uint8_t itemStart = 0;
    uint8_t textSeen = 0;

    bool inside() const { return paragraphDepth || compositeDepth || boldDepth || italicDepth; }
    bool has(uint8_t flag) const { return (options.flags & flag) != 0; }
    // Gathering only serves the wrapping, so it needs both flags.
    bool gathers() const { return has(PlainTextOptions::kGather) && has(PlainTextOptions::kWrap); }
    void beginGathered(uint8_t& depth);
    void endGathered(uint8_t& depth);
    void beginEmphasis(uint8_t& depth);
    void endEmphasis(uint8_t& depth);
    int32_t prefixWidth() const;
    void wrap(const char* text, int32_t prefix);
};
