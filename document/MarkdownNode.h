// MarkdownNode: one node of the tree that MarkdownParser builds from a markup text, with its kind, its
// text and the children it owns. The kinds double as the line kinds of the parser's line table.
//
//   const MarkdownNode* root = parser.getRoot();
//   for (const MarkdownNode* child : root->children) ...
#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "core/PString.h"
#include "core/PStringBuilder.h"

enum MarkdownKind : uint32_t {
    kMarkdownNone = 0,
    kMarkdownBlank = 1,
    kMarkdownDocument = 2,
    kMarkdownPlain = 3,
    kMarkdownParagraph = 4,
    kMarkdownBold = 5,
    kMarkdownItalic = 6,
    kMarkdownBulletList = 7,
    kMarkdownNumberList = 8,
    kMarkdownLetterList = 9,
    kMarkdownListItem = 10,
    kMarkdownHeading1 = 11,
    kMarkdownHeading6 = 16,
    kMarkdownQuote = 17,
    kMarkdownComposite = 18,
};

// The four-character name of a kind ("PLN ", " H3 ", ...); "????" for an unknown one.
const char* markdownKindName(uint32_t kind);
bool isMarkdownListKind(uint32_t kind);
bool isMarkdownHeadingKind(uint32_t kind);

struct MarkdownNode {
    uint32_t kind = kMarkdownNone;
    PString* text = nullptr;
    PtrArray<MarkdownNode> children{8};
    int32_t line = -1;

    MarkdownNode(uint32_t nodeKind, int32_t sourceLine) : kind(nodeKind), line(sourceLine) {}
    MarkdownNode(const MarkdownNode&) = delete;
    MarkdownNode& operator=(const MarkdownNode&) = delete;
    ~MarkdownNode();

    const char* getText() const { return PString::text(text); }
    bool hasText() const { return text && text->buffer && text->buffer[0]; }
    // Takes ownership of the child; false (and the child freed) when memory ran out.
    bool addChild(MarkdownNode* child);
    // Frees every child.
    void clearChildren();
    // Adds `delta` to the line index of this node and of every node below it.
    void shiftLines(int32_t delta);
    // One line per node: "|     " per depth, "+[KIND]", " : text" when there is text.
    void dump(PStringBuilder& out, int depth) const;
};
