// MarkdownParser: reads the installer's lightweight markup (headings, lists, quotes, paragraphs,
// emphasis) from a UTF-8 text into a tree of MarkdownNodes and walks that tree into a TMKTranslator.
// The parser reports every fault through MarkdownResult; callers render only when its status is 0.
//
//   MarkdownOptions options;
//   options.flags = MarkdownOptions::kListContinuesText;
//   MarkdownParser parser(options);
//   MarkdownResult result;
//   parser.parse(result, text);
//   if (result.status == 0) parser.translate(translator);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/PStringBuilder.h"
#include "document/MarkdownNode.h"
#include "document/TMKTranslator.h"

struct MarkdownOptions {
    static constexpr uint8_t kListContinuesText = 1u << 0;  // a list line right after text joins the text
    static constexpr uint8_t kLetterLists = 1u << 1;        // "a. " items
    static constexpr uint8_t kContinueAfterError = 1u << 2;
    static constexpr uint8_t kCheckUtf8 = 1u << 3;

    uint8_t flags = 0;
    int32_t spacesPerIndent = 4;
    char joinChar = ' ';
    PStringBuilder* debugSink = nullptr;  // receives the line table and tree dumps when set
};

struct MarkdownResult {
    static constexpr int32_t kNullText = 1;
    static constexpr int32_t kEmptyText = 2;
    static constexpr int32_t kUnhandledLine = 8;
    static constexpr int32_t kNoEmphasis = 16;
    static constexpr int32_t kInvalidUtf8 = 32;

    int32_t status = 0;
    int32_t errorLine = -1;
    int32_t errorColumn = 0;
};

// One input line of the line table.
struct MarkdownLine {
    std::string wholeText;
    std::string content;  // after the leading white space and the marker
    uint32_t kind = kMarkdownBlank;
    uint32_t indent = 0;
    int32_t blockEnd = -1;  // last line of the block this line starts, -1 until computed
};

class MarkdownParser {
public:
    explicit MarkdownParser(const MarkdownOptions& options);
    MarkdownParser(const MarkdownParser&) = delete;
    MarkdownParser& operator=(const MarkdownParser&) = delete;
    ~MarkdownParser();

    // Parses a NUL-terminated text, replacing an earlier tree, and fills the result.
    void parse(MarkdownResult& result, const char* text);
    // Walks the tree into the translator; nothing when there is no tree.
    void translate(TMKTranslator& translator) const;

    const MarkdownNode* getRoot() const { return root; }
    // The tree as the debug dump writes it (empty text when there is no tree).
    std::string dumpTree() const;

private:
    MarkdownOptions options;
    PStringBuilder* debugSink;
    uint8_t inlineFlag = 1;
    PStringBuilder work{8192, 1.6f};
    MarkdownNode* root = nullptr;
    std::vector<MarkdownLine> lines;
    MarkdownResult* current = nullptr;  // the result of the running parse

    // Preparation and classification (MarkdownParser.cpp).
    void splitLines(const char* text);
    void classifyLine(MarkdownLine& line) const;
    void checkUtf8();
    void dumpLines();
    void setError(int32_t bit, int32_t line, int32_t column);

    // Blocks (MarkdownBlocks.cpp).
    int32_t blockExtent(int32_t start);
    int32_t blockEnd(int32_t start, int32_t limit);
    bool buildRange(MarkdownNode& parent, int32_t first, int32_t last);
    bool buildBlock(MarkdownNode& parent, int32_t first, int32_t last);
    bool buildText(MarkdownNode& parent, int32_t first, int32_t last);
    bool buildQuote(MarkdownNode& parent, int32_t first, int32_t last);
    bool buildList(MarkdownNode& parent, int32_t first, int32_t last);
    bool buildListItem(MarkdownNode& list, int32_t first, int32_t last, bool loose);
    bool hasBlankLine(int32_t first, int32_t last) const;

    // Emphasis (MarkdownInline.cpp).
    void inlinePass(MarkdownNode& node);

    static void walk(const MarkdownNode& node, TMKTranslator& translator);
};
