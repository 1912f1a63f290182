#include "document/MarkdownParser.h"

#include <cstring>

#include "core/Utf.h"

namespace {

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the content starts behind a marker: after the white space that follows it.
size_t skipWhite(const std::string& text, size_t at) {
    while (at < text.size() && isWhite(text[at]))
        ++at;
    return at;
}

} // namespace

MarkdownParser::MarkdownParser(const MarkdownOptions& parserOptions)
    : options(parserOptions), debugSink(parserOptions.debugSink) {}

MarkdownParser::~MarkdownParser() {
    delete root;
}

void MarkdownParser::setError(int32_t bit, int32_t line, int32_t column) {
    MarkdownResult& result = *current;
    result.status |= bit;
    if (result.errorLine < 0 || line < result.errorLine ||
        (line == result.errorLine && column < result.errorColumn)) {
        result.errorLine = line;
        result.errorColumn = column;
    }
}

void MarkdownParser::parse(MarkdownResult& result, const char* text) {
    delete root;
    root = nullptr;
    lines.clear();
    work.clear();
    result = MarkdownResult{};
    current = &result;
    if (!text) {
        result.status = MarkdownResult::kNullText;
        return;
    }
    if (!*text) {
        result.status = MarkdownResult::kEmptyText;
        return;
    }
    const int64_t needed = static_cast<int64_t>(std::strlen(text)) + 1;
    if (needed > work.getBlockSize())
        work.setBlockSize(needed);

    splitLines(text);
    for (MarkdownLine& line : lines)
        classifyLine(line);
    if (options.flags & MarkdownOptions::kCheckUtf8)
        checkUtf8();
    const bool goOn = (options.flags & MarkdownOptions::kContinueAfterError) != 0;
    if (result.status != 0 && !goOn)
        return;

    root = new MarkdownNode(kMarkdownDocument, -1);
    buildRange(*root, 0, static_cast<int32_t>(lines.size()) - 1);
    if (debugSink) {
        dumpLines();
        debugSink->append("\n\n============ Topology Tree: ============\n\n");
        root->dump(*debugSink, 0);
    }
    if (inlineFlag == 1 && (result.status == 0 || goOn)) {
        inlinePass(*root);
        if (debugSink) {
            debugSink->append("\n\n============ Finalized Tree: ============\n\n");
            root->dump(*debugSink, 0);
        }
    }
}

void MarkdownParser::splitLines(const char* text) {
    std::string copy;
    for (const char* p = text; *p; ++p) {
        if (*p != '\r')
            copy.push_back(*p);
    }
    size_t start = 0;
    for (;;) {
        const size_t end = copy.find('\n', start);
        MarkdownLine line;
        line.wholeText = copy.substr(start, end == std::string::npos ? std::string::npos : end - start);
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (!lines.back().wholeText.empty())
        lines.emplace_back();
}

void MarkdownParser::classifyLine(MarkdownLine& line) const {
    const std::string& text = line.wholeText;
    size_t at = 0;
    uint32_t level = 0;
    int32_t pending = 0;
    for (; at < text.size() && isWhite(text[at]); ++at) {
        if (text[at] == '\t') {
            ++level;
            pending = 0;
        } else if (text[at] == ' ' && ++pending >= options.spacesPerIndent) {
            ++level;
            pending = 0;
        }
    }
    if (at == text.size()) {
        line.kind = kMarkdownBlank;
        line.indent = 0;
        return;
    }
    line.indent = level == 0 && pending > 0 ? 1 : level;

    const char first = text[at];
    const char second = at + 1 < text.size() ? text[at + 1] : '\0';
    const char third = at + 2 < text.size() ? text[at + 2] : '\0';
    line.kind = kMarkdownPlain;
    size_t content = at;
    if ((options.flags & MarkdownOptions::kLetterLists) && first >= 'a' && first <= 'z' && second == '.' &&
        (third == '\0' || isBlankOrTab(third))) {
        line.kind = kMarkdownLetterList;
        content = skipWhite(text, at + 2);
    } else if (first == '#') {
        size_t marker = at + 1;
        while (marker < text.size() && marker - at < 6 && text[marker] == '#')
            ++marker;
        line.kind = kMarkdownHeading1 + static_cast<uint32_t>(marker - at - 1);
        content = skipWhite(text, marker);
    } else if ((first == '*' || first == '+' || first == '-') && isBlankOrTab(second)) {
        line.kind = kMarkdownBulletList;
        content = skipWhite(text, at + 1);
    } else if (isDigit(first)) {
        size_t marker = at;
        while (marker < text.size() && isDigit(text[marker]))
            ++marker;
        if (marker + 1 < text.size() && text[marker] == '.' && isBlankOrTab(text[marker + 1])) {
            line.kind = kMarkdownNumberList;
            content = skipWhite(text, marker + 1);
        }
    } else if (first == '>') {
        line.kind = kMarkdownQuote;
        content = second != '\0' ? at + 2 : at + 1;
    }
    line.content = text.substr(content);
}

void MarkdownParser::checkUtf8() {
    for (size_t index = 0; index < lines.size(); ++index) {
        const char* p = lines[index].wholeText.c_str();
        const char* end = p + lines[index].wholeText.size();
        for (int32_t column = 0; p < end; ++column) {
            const int length = KUtils::utf8CharLength(p);
            if (length == 0) {
                setError(MarkdownResult::kInvalidUtf8, static_cast<int32_t>(index), column);
                return;
            }
            p += length;
        }
    }
}

void MarkdownParser::dumpLines() {
    for (size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].blockEnd < 0)
            lines[index].blockEnd = blockExtent(static_cast<int32_t>(index));
        const MarkdownLine& line = lines[index];
        debugSink->appendFormat("%4d : [%s] (%4d)", static_cast<int>(index), markdownKindName(line.kind),
                                static_cast<int>(line.blockEnd));
        if (!line.content.empty())
            debugSink->appendChar(' ').append(line.content.c_str());
        debugSink->appendChar('\n');
    }
}

std::string MarkdownParser::dumpTree() const {
    if (!root)
        return std::string();
    PStringBuilder out;
    root->dump(out, 0);
    return out.getText() ? out.getText() : "";
}

void MarkdownParser::translate(TMKTranslator& translator) const {
    if (!root)
        return;
    translator.reserve(work.getBlockSize());
    walk(*root, translator);
}

void MarkdownParser::walk(const MarkdownNode& node, TMKTranslator& translator) {
    const uint32_t kind = node.kind;
    const int32_t listKind = static_cast<int32_t>(kind) - kMarkdownBulletList;
    const int32_t level = static_cast<int32_t>(kind) - kMarkdownHeading1 + 1;
    switch (kind) {
    case kMarkdownDocument: translator.beginDocument(); break;
    case kMarkdownParagraph: translator.beginParagraph(); break;
    case kMarkdownBold: translator.beginBold(); break;
    case kMarkdownItalic: translator.beginItalic(); break;
    case kMarkdownBulletList:
    case kMarkdownNumberList:
    case kMarkdownLetterList: translator.beginList(listKind); break;
    case kMarkdownListItem: translator.beginListItem(); break;
    case kMarkdownQuote: translator.beginQuote(); break;
    case kMarkdownComposite: translator.beginComposite(); break;
    default:
        if (isMarkdownHeadingKind(kind))
            translator.beginHeading(level);
        break;
    }
    if (node.hasText())
        translator.text(node.getText());
    for (const MarkdownNode* child : node.children)
        walk(*child, translator);
    switch (kind) {
    case kMarkdownDocument: translator.endDocument(); break;
    case kMarkdownParagraph: translator.endParagraph(); break;
    case kMarkdownBold: translator.endBold(); break;
    case kMarkdownItalic: translator.endItalic(); break;
    case kMarkdownBulletList:
    case kMarkdownNumberList:
    case kMarkdownLetterList: translator.endList(listKind); break;
    case kMarkdownListItem: translator.endListItem(); break;
    case kMarkdownQuote: translator.endQuote(); break;
    case kMarkdownComposite: translator.endComposite(); break;
    default:
        if (isMarkdownHeadingKind(kind))
            translator.endHeading(level);
        break;
    }
}
