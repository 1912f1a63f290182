#include "document/MarkdownNode.h"

namespace {

constexpr const char* kKindNames[] = {"NONE", "BLNK", "DOC ", "PLN ", "PAR ", "BOLD", "ITAL",
                                      "UNLI", "OLNU", "OLAL", " LI ", " H1 ", " H2 ", " H3 ",
                                      " H4 ", " H5 ", " H6 ", "BLKQ", "CMPS"};

} // namespace

const char* markdownKindName(uint32_t kind) {
    return kind < sizeof kKindNames / sizeof kKindNames[0] ? kKindNames[kind] : "????";
}

bool isMarkdownListKind(uint32_t kind) {
    return kind == kMarkdownBulletList || kind == kMarkdownNumberList || kind == kMarkdownLetterList;
}

bool isMarkdownHeadingKind(uint32_t kind) {
    return kind >= kMarkdownHeading1 && kind <= kMarkdownHeading6;
}

MarkdownNode::~MarkdownNode() {
    clearChildren();
    PString::release(text);
}

bool MarkdownNode::addChild(MarkdownNode* child) {
    if (!children.setCount(children.count + 1)) {
        delete child;
        return false;
    }
    children[children.count - 1] = child;
    return true;
}

void MarkdownNode::clearChildren() {
    for (MarkdownNode*& child : children) {
        delete child;
        child = nullptr;
    }
    children.setCount(0);
}

void MarkdownNode::shiftLines(int32_t delta) {
    if (line >= 0)
        line += delta;
    for (MarkdownNode* child : children)
        child->shiftLines(delta);
}

void MarkdownNode::dump(PStringBuilder& out, int depth) const {
    for (int i = 0; i < depth; ++i)
        out.append("|     ");
    out.append("+[").append(markdownKindName(kind)).append("]");
    if (hasText())
        out.append(" : ").append(getText());
    out.appendChar('\n');
    for (const MarkdownNode* child : children)
        child->dump(out, depth + 1);
}
