// The block rules of MarkdownParser: how far a block reaches and which nodes its lines become.
#include "document/MarkdownParser.h"

#include <algorithm>

namespace {

// The verdict on the line just read: kStop puts it outside the block, the others keep it and
// choose the rule that judges the next line.
enum ExtentState { kStop = 0, kRunning = 1, kAfterBlank = 2, kDeeper = 3, kLazy = 4 };

// Decides line by line how far a block reaches. kind and indent are those of the block's first
// line and stay fixed; step() gets each later line's kind as c and its indent as j.
struct ExtentMachine {
    uint32_t kind;
    uint32_t indent;
    bool listContinuesText;
    int state = kRunning;
    bool blankSeen = false;

    int fromRunning(uint32_t c, uint32_t j) const {
        if (c == kMarkdownBlank)
            return kAfterBlank;
        // A plain line joins even when indented less than the block; anything else there ends it.
        if (j < indent)
            return c == kMarkdownPlain ? kLazy : kStop;
        if (c == kMarkdownPlain)
            return kLazy;
        if (kind == kMarkdownPlain && c == kMarkdownQuote)
            return kStop;
        // A list line right under text starts a block of its own unless kListContinuesText is set.
        if (kind == kMarkdownPlain && isMarkdownListKind(c) && !listContinuesText)
            return kStop;
        return j > indent ? kDeeper : kRunning;
    }

    int fromAfterBlank(uint32_t c, uint32_t j) {
        blankSeen = true;
        if (c == kMarkdownBlank)
            return kAfterBlank;
        if (j < indent)
            return kStop;
        if (j > indent)
            return kDeeper;
        // Across a blank line a list goes on at its own indent only with its own kind, so a bullet
        // does not continue numbers. Text at the same indent starts a new block.
        return c == kind && kind != kMarkdownPlain ? kRunning : kStop;
    }

    int fromDeeper(uint32_t c, uint32_t j) const {
        if (c == kMarkdownBlank)
            return kAfterBlank;
        if (j < indent)
            return c == kMarkdownPlain ? kLazy : kStop;
        // After deeper content a line back at the block's own indent stays in the block too,
        // whatever its kind; only a blank or a shallower line leaves this state.
        return kDeeper;
    }

    int fromLazy(uint32_t c, uint32_t j) const {
        if (c == kMarkdownPlain)
            return kLazy;
        if (c == kMarkdownBlank)
            return kAfterBlank;
        if (kind == kMarkdownPlain && c == kMarkdownQuote)
            return kStop;
        if (j < indent)
            return kStop;
        if (j > indent)
            return kDeeper;
        // Bullets, numbers and letters mix until the first blank line.
        if (c == kind || (!blankSeen && isMarkdownListKind(kind) && isMarkdownListKind(c)))
            return kRunning;
        if (kind == kMarkdownPlain && listContinuesText && !blankSeen && isMarkdownListKind(c))
            return kLazy;
        return kStop;
    }

    void step(uint32_t c, uint32_t j) {
        switch (state) {
        case kRunning: state = fromRunning(c, j); break;
        case kAfterBlank: state = fromAfterBlank(c, j); break;
        case kDeeper: state = fromDeeper(c, j); break;
        default: state = fromLazy(c, j); break;
        }
    }
};

} // namespace

int32_t MarkdownParser::blockExtent(int32_t start) {
    const MarkdownLine& first = lines[start];
    if (first.kind == kMarkdownBlank || isMarkdownHeadingKind(first.kind))
        return start;
    ExtentMachine machine{first.kind, first.indent,
                          (options.flags & MarkdownOptions::kListContinuesText) != 0};
    const int32_t count = static_cast<int32_t>(lines.size());
    for (int32_t next = start + 1; next < count; ++next) {
        machine.step(lines[next].kind, lines[next].indent);
        // A blank line before the stopping one stays in the block: for "a", blank, "b" the first
        // block ends at the blank, which makes buildText choose a paragraph.
        if (machine.state == kStop)
            return next - 1;
    }
    // A trailing blank line never belongs to the last block.
    return machine.state == kAfterBlank ? count - 2 : count - 1;
}

int32_t MarkdownParser::blockEnd(int32_t start, int32_t limit) {
    // The stored end ignores limit, so it holds for any range asked about later. The result is
    // never before start, which keeps buildRange moving.
    if (lines[start].blockEnd < 0)
        lines[start].blockEnd = blockExtent(start);
    return std::max(start, std::min(lines[start].blockEnd, limit));
}

bool MarkdownParser::hasBlankLine(int32_t first, int32_t last) const {
    for (int32_t i = first; i <= last; ++i) {
        if (lines[i].kind == kMarkdownBlank)
            return true;
    }
    return false;
}

bool MarkdownParser::buildRange(MarkdownNode& parent, int32_t first, int32_t last) {
    const bool goOn = (options.flags & MarkdownOptions::kContinueAfterError) != 0;
    bool allBuilt = true;
    for (int32_t at = first; at <= last;) {
        if (lines[at].kind == kMarkdownBlank) {
            ++at;
            continue;
        }
        const int32_t end = blockEnd(at, last);
        if (!buildBlock(parent, at, end)) {
            // The failure is remembered, so with kContinueAfterError the later blocks are still
            // built but the result stays false.
            allBuilt = false;
            if (!goOn)
                return false;
        }
        at = end + 1;
    }
    return allBuilt;
}

bool MarkdownParser::buildBlock(MarkdownNode& parent, int32_t first, int32_t last) {
    const uint32_t kind = lines[first].kind;
    if (kind == kMarkdownPlain)
        return buildText(parent, first, last);
    if (isMarkdownHeadingKind(kind)) {
        auto* heading = new MarkdownNode(kind, first);
        PString::assign(heading->text, lines[first].content.c_str());
        return parent.addChild(heading);
    }
    if (kind == kMarkdownQuote)
        return buildQuote(parent, first, last);
    if (isMarkdownListKind(kind))
        return buildList(parent, first, last);
    setError(MarkdownResult::kUnhandledLine, first, 0);
    return false;
}

bool MarkdownParser::buildText(MarkdownNode& parent, int32_t first, int32_t last) {
    work.clear();
    work.append(lines[first].content.c_str());
    for (int32_t i = first + 1; i <= last; ++i) {
        const MarkdownLine& line = lines[i];
        if (line.kind == kMarkdownBlank)
            continue;
        work.appendChar(options.joinChar);
        work.append(line.kind == kMarkdownPlain ? line.content.c_str() : line.wholeText.c_str());
    }
    auto* node = new MarkdownNode(hasBlankLine(first, last) ? kMarkdownParagraph : kMarkdownPlain, first);
    PString::assign(node->text, work.getText());
    return parent.addChild(node);
}

bool MarkdownParser::buildQuote(MarkdownNode& parent, int32_t first, int32_t last) {
    work.clear();
    for (int32_t i = first; i <= last; ++i)
        work.append(lines[i].content.c_str()).appendChar('\n');
    MarkdownOptions nestedOptions = options;
    nestedOptions.spacesPerIndent = 2;
    nestedOptions.flags &= static_cast<uint8_t>(~MarkdownOptions::kListContinuesText);
    MarkdownParser nested(nestedOptions);
    nested.inlineFlag = 0;
    MarkdownResult nestedResult;
    nested.parse(nestedResult, work.getText());
    // Line k of the quoted text is line first + k of ours.
    if (nestedResult.status != 0)
        setError(nestedResult.status, nestedResult.errorLine + first, nestedResult.errorColumn);
    MarkdownNode* quote = nested.root;
    // Cleared so that the subtree is held by this tree alone once nested goes out of scope.
    nested.root = nullptr;
    if (!quote)
        quote = new MarkdownNode(kMarkdownQuote, first);
    quote->kind = kMarkdownQuote;
    quote->shiftLines(first);
    quote->line = first;
    // After a failed nested parse the tree it left is still added, and the false result lets the
    // caller stop or go on.
    return parent.addChild(quote) && nestedResult.status == 0;
}

bool MarkdownParser::buildList(MarkdownNode& parent, int32_t first, int32_t last) {
    const uint32_t kind = lines[first].kind;
    const uint32_t indent = lines[first].indent;
    std::vector<int32_t> items;
    int32_t blanks = 0;
    for (int32_t i = first; i <= last; ++i) {
        const MarkdownLine& line = lines[i];
        if (line.kind == kMarkdownBlank) {
            ++blanks;
            continue;
        }
        // Before the first blank line other list kinds count as items too; the list node takes the
        // kind of its first line.
        if (line.indent == indent && (line.kind == kind || (blanks == 0 && isMarkdownListKind(line.kind))))
            items.push_back(i);
    }
    if (items.empty()) {
        setError(MarkdownResult::kUnhandledLine, first, 0);
        return false;
    }
    // Blank lines are counted over the whole block, those inside items included. Three items need
    // 2 of them to be loose, so 1 gives a tight list; a single item needs 1.
    const bool loose = blanks > 0 && blanks >= static_cast<int32_t>(items.size()) - 1;
    auto* list = new MarkdownNode(kind, first);
    if (!parent.addChild(list))
        return false;
    const bool goOn = (options.flags & MarkdownOptions::kContinueAfterError) != 0;
    bool allBuilt = true;
    for (size_t n = 0; n < items.size(); ++n) {
        // An item runs to the line before the next one: items at 4 and 7 with last 9 cover 4 to 6
        // and 7 to 9.
        const int32_t itemLast = n + 1 < items.size() ? items[n + 1] - 1 : last;
        if (!buildListItem(*list, items[n], itemLast, loose)) {
            allBuilt = false;
            if (!goOn)
                return false;
        }
    }
    return allBuilt;
}

bool MarkdownParser::buildListItem(MarkdownNode& list, int32_t first, int32_t last, bool loose) {
    auto* item = new MarkdownNode(kMarkdownListItem, first);
    if (!list.addChild(item))
        return false;
    work.clear();
    work.append(lines[first].content.c_str());
    int32_t next = first + 1;
    // Only plain lines directly below join the item's text; from the first other line on, blank
    // included, the rest goes to buildRange as child blocks.
    for (; next <= last && lines[next].kind == kMarkdownPlain; ++next)
        work.appendChar(options.joinChar).append(lines[next].content.c_str());
    auto* textNode = new MarkdownNode(loose ? kMarkdownParagraph : kMarkdownPlain, first);
    // Assigned before buildRange runs, because the nested blocks clear and reuse work.
    PString::assign(textNode->text, work.getText());
    if (!item->addChild(textNode))
        return false;
    return buildRange(*item, next, last);
}
