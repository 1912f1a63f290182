// The inline pass of MarkdownParser: splits node texts into plain, emphasis and strong runs, and
// removes the escapes of texts without emphasis.
#include "document/MarkdownParser.h"

#include <cstring>

namespace {

struct Run {
    uint32_t kind;
    std::string text;
};

bool isEscapable(char c) {
    return c != '\0' && std::strchr("\\*_#+-.", c) != nullptr;
}

// True when the text holds at least two "*" or two "_" that no backslash escapes.
bool hasEmphasisCandidates(const std::string& text) {
    int stars = 0;
    int underscores = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        stars += text[i] == '*';
        underscores += text[i] == '_';
    }
    return stars >= 2 || underscores >= 2;
}

std::string removeEscapes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            if (!isEscapable(text[i + 1]))
                out.push_back('\\');
            out.push_back(text[++i]);
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

char charAt(const std::string& text, size_t at) {
    return at < text.size() ? text[at] : '\0';
}

// The number of delimiters (1 or 2) that open a run at `at`, or 0.
size_t openingWidth(const std::string& text, size_t at) {
    const char delimiter = text[at];
    const char next = charAt(text, at + 1);
    if (next != '\0' && next != delimiter)
        return 1;
    if (next == delimiter && charAt(text, at + 2) != '\0' && charAt(text, at + 2) != delimiter)
        return 2;
    return 0;
}

// Where the run opened at `from` (its text starting there) closes, or npos.
size_t findClosing(const std::string& text, size_t from, char delimiter, size_t width) {
    for (size_t at = from; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
            continue;
        }
        if (text.compare(at, width, std::string(width, delimiter)) == 0 && charAt(text, at + width) != delimiter)
            return at;
    }
    return std::string::npos;
}

std::vector<Run> splitRuns(const std::string& text) {
    std::vector<Run> runs;
    std::string pending;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '\\') {
            pending.append(text, at, 2);
            at += 2;
            continue;
        }
        const size_t width = c == '*' || c == '_' ? openingWidth(text, at) : 0;
        if (width == 0) {
            pending.push_back(c);
            ++at;
            continue;
        }
        const size_t closing = findClosing(text, at + width, c, width);
        if (closing == std::string::npos) {
            pending.append(text, at, std::string::npos);
            break;
        }
        if (!pending.empty())
            runs.push_back({kMarkdownPlain, std::move(pending)});
        pending.clear();
        runs.push_back({width == 2 ? kMarkdownBold : kMarkdownItalic, text.substr(at + width, closing - at - width)});
        at = closing + width;
        if (at < text.size())
            pending.push_back(text[at++]);
    }
    if (!pending.empty())
        runs.push_back({kMarkdownPlain, std::move(pending)});
    return runs;
}

} // namespace

void MarkdownParser::inlinePass(MarkdownNode& node) {
    if (node.hasText()) {
        const std::string text = node.getText();
        if (!hasEmphasisCandidates(text)) {
            const std::string plain = removeEscapes(text);
            if (plain != text)
                PString::assign(node.text, plain.c_str());
        } else {
            std::vector<Run> runs = splitRuns(text);
            if (runs.size() > 1) {
                PString::release(node.text);
                for (Run& run : runs) {
                    auto* child = new MarkdownNode(run.kind, node.line);
                    PString::assign(child->text, run.text.c_str());
                    node.addChild(child);
                }
                if (node.kind == kMarkdownPlain)
                    node.kind = kMarkdownComposite;
            } else if (runs.size() == 1 && runs[0].text != text) {
                // Only a plain text turns into its run; a paragraph, heading or emphasis keeps its kind
                // and holds the run as its child.
                if (node.kind == kMarkdownPlain) {
                    node.kind = runs[0].kind;
                    PString::assign(node.text, runs[0].text.c_str());
                    // The run's own text may hold emphasis in turn.
                    inlinePass(node);
                    return;
                } else {
                    PString::release(node.text);
                    auto* child = new MarkdownNode(runs[0].kind, node.line);
                    PString::assign(child->text, runs[0].text.c_str());
                    node.addChild(child);
                }
            } else {
                setError(MarkdownResult::kNoEmphasis, node.line, 0);
            }
        }
    }
    for (MarkdownNode* child : node.children)
        inlinePass(*child);
}
