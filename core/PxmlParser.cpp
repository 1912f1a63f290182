// The strict parser of PXML: one pass over a NUL-terminated text that appends the elements it reads to
// the document's table, under seven independently switched checks.
#include "core/Pxml.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/Memory.h"

namespace {

// Names and offsets quoted in messages are cut so that the record keeps its other parts.
constexpr size_t kQuotedNameLimit = 200;

int quotedLength(size_t length) { return static_cast<int>(std::min(length, kQuotedNameLimit)); }
int offsetOf(size_t offset) { return static_cast<int>(std::min<size_t>(offset, INT32_MAX)); }

// White space, wherever the parser trims or separates: exactly space, TAB, LF and CR.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void trimRange(const char* text, size_t& start, size_t& end) {
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
}

// The characters that may appear nowhere in a tag or attribute name, when the checks are on; a name may
// not start with "-", "." or a digit either.
bool hasValidNameCharacters(const char* name, size_t length) {
    static constexpr char kInvalid[] = "!\"#$%&'()*+,/;<=>?@[\\]^`{|}~";
    if (length > 0 && (name[0] == '-' || name[0] == '.' || (name[0] >= '0' && name[0] <= '9')))
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::memchr(kInvalid, name[i], sizeof kInvalid - 1))
            return false;
    }
    return true;
}

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

// One run of the parser over one text. Tags are built aside and moved into the table only once their
// content has been read in full, so a tag whose content fails is never kept.
class PXMLParser {
public:
    PXMLParser(PXML& xml, const char* text, int32_t parent, uint32_t flags)
        : xml_(xml), text_(text), length_(std::strlen(text)), flags_(flags), startParent_(parent),
          level_(parent) {}
    ~PXMLParser() { KUtils::memFree(scratch_); }
    PXMLParser(const PXMLParser&) = delete;
    PXMLParser& operator=(const PXMLParser&) = delete;

    // False with an error in `error` when a check or the memory failed.
    bool run(KUtils::ErrorRecord*& error);
    // The line of the tag being read, or of the end of the text after the last one.
    int32_t currentLine() const { return line_; }

private:
    bool has(uint32_t check) const { return (flags_ & check) != 0; }

    // Position behind the ">" that ends a comment whose text starts at `from`; false when it never ends.
    bool skipComment(size_t from, size_t& behind) const;
    bool readTag(KUtils::ErrorRecord*& error, size_t open, bool& textEnded);
    bool openTag(KUtils::ErrorRecord*& error, size_t start, size_t end, size_t afterOpening);
    bool closeTag(KUtils::ErrorRecord*& error, const char* closingName, size_t closingLength, size_t closeOffset,
                  bool emptyElement, size_t segmentEnd);
    bool readTagContent(KUtils::ErrorRecord*& error, size_t start, size_t end, PXMLTag& tag);
    bool readAttributes(KUtils::ErrorRecord*& error, size_t position, size_t end, PXMLAttributeList& attributes);
    // Finds the attributes of a tag's content in spans_, checking each as it goes.
    bool scanAttributes(KUtils::ErrorRecord*& error, size_t position, size_t end);
    // A buffer of at least `size` bytes for decoding; null when memory ran out.
    char* scratch(size_t size);
    bool outOfMemory(KUtils::ErrorRecord*& error, const char* what);

    PXML& xml_;
    const char* text_;
    size_t length_;
    uint32_t flags_;
    int32_t startParent_;
    int32_t level_;            // the innermost open element
    int32_t lastOpened_ = -1;  // the tag this parse added most recently
    size_t position_ = 0;      // where the pending text segment starts
    // Lines are counted as the parse goes, once over each byte: line_ is the line of byte lineCounted_.
    int32_t line_ = 1;
    size_t lineCounted_ = 0;
    void countLinesTo(size_t offset);
    char* scratch_ = nullptr;
    size_t scratchSize_ = 0;
    // Where the attributes of the tag being read lie in the text; kept from tag to tag.
    struct AttributeSpan {
        size_t nameStart = 0;
        size_t nameLength = 0;
        size_t valueStart = 0;
        size_t valueLength = 0;
    };
    GrowableArray<AttributeSpan> spans_{-1};
};

char* PXMLParser::scratch(size_t size) {
    if (size > scratchSize_) {
        // With a margin, so that the values that follow mostly fit without growing it again.
        const size_t wanted = size + 2048;
        char* block = static_cast<char*>(KUtils::memRealloc(scratch_, wanted));
        if (!block)
            return nullptr;
        scratch_ = block;
        scratchSize_ = wanted;
    }
    return scratch_;
}

bool PXMLParser::outOfMemory(KUtils::ErrorRecord*& error, const char* what) {
    KUtils::makeError(error, nullptr, -1, "Failed to allocate memory for %s", what);
    return false;
}

void PXMLParser::countLinesTo(size_t offset) {
    // A plain counting loop over the bytes since the last tag: the compiler vectorises it, so the lines
    // cost next to nothing beside the parse itself.
    int32_t lines = 0;
    for (size_t i = lineCounted_; i < offset; ++i)
        lines += text_[i] == '\n';
    line_ += lines;
    if (offset > lineCounted_)
        lineCounted_ = offset;
}

bool PXMLParser::skipComment(size_t from, size_t& behind) const {
    int dashes = 0;
    for (size_t i = from; i < length_; ++i) {
        const char c = text_[i];
        if (c == '>' && dashes == 2) {
            behind = i + 1;
            return true;
        }
        // Any byte other than the first two dashes of a run, a third dash included, starts the count anew.
        dashes = (c == '-' && dashes < 2) ? dashes + 1 : 0;
    }
    return false;
}

bool PXMLParser::run(KUtils::ErrorRecord*& error) {
    while (position_ < length_) {
        const char* found = std::strchr(text_ + position_, '<');
        if (!found)
            break;
        const size_t open = static_cast<size_t>(found - text_);
        if (startsWith(found, "<!--")) {
            size_t behind = 0;
            if (!skipComment(open + 4, behind))
                break;
            position_ = behind;
            continue;
        }
        if (startsWith(found, "<?")) {
            // A processing instruction is dropped up to the ">" that ends it, so that nothing of it is
            // taken for text.
            const char* end = std::strchr(found + 2, '>');
            if (!end)
                break;
            position_ = static_cast<size_t>(end - text_) + 1;
            continue;
        }
        bool textEnded = false;
        countLinesTo(open);
        if (!readTag(error, open, textEnded))
            return false;
        if (textEnded)
            break;
    }
    if (has(PXML::kCheckAllClosed) && level_ != startParent_) {
        countLinesTo(length_);
        KUtils::makeError(error, nullptr, 1, "Root tag (<%s>) never closed",
                          xml_.tags[std::max(startParent_, 0)].name);
        return false;
    }
    return true;
}

bool PXMLParser::readTag(KUtils::ErrorRecord*& error, size_t open, bool& textEnded) {
    const size_t start = open + 1;
    const char* closing = std::strchr(text_ + start, '>');
    const size_t end = closing ? static_cast<size_t>(closing - text_) : length_;
    if (has(PXML::kCheckNestedOpening)) {
        const void* inner = std::memchr(text_ + start, '<', end - start);
        if (inner) {
            const size_t at = static_cast<size_t>(static_cast<const char*>(inner) - text_);
            if (lastOpened_ < 0)
                KUtils::makeError(error, nullptr, 1, "Opening tag at byte %d before root tag is closed", offsetOf(at));
            else
                KUtils::makeError(error, nullptr, 1, "Opening tag at byte %d before previous tag (<%s>) is closed",
                                  offsetOf(at), xml_.tags[lastOpened_].name);
            return false;
        }
    }
    if (!closing) {
        if (has(PXML::kCheckEofInTag)) {
            if (lastOpened_ < 0)
                KUtils::makeError(error, nullptr, 1, "Reached EOF before closing root tag");
            else
                KUtils::makeError(error, nullptr, 1, "Reached EOF before closing tag <%s>", xml_.tags[lastOpened_].name);
            return false;
        }
        textEnded = true;
    }
    const bool emptyElement = end > start && text_[end - 1] == '/';
    size_t contentStart = start;
    size_t contentEnd = end;
    trimRange(text_, contentStart, contentEnd);

    bool ok = true;
    if (contentStart < contentEnd && text_[contentStart] == '/') {
        size_t nameStart = contentStart + 1;
        size_t nameEnd = contentEnd;
        trimRange(text_, nameStart, nameEnd);
        ok = closeTag(error, text_ + nameStart, nameEnd - nameStart, end, false, open);
    } else {
        ok = openTag(error, contentStart, contentEnd, start);
        if (ok && emptyElement)
            ok = closeTag(error, nullptr, 0, end, true, open);
    }
    position_ = closing ? end + 1 : length_;
    return ok;
}

bool PXMLParser::openTag(KUtils::ErrorRecord*& error, size_t start, size_t end, size_t afterOpening) {
    if (has(PXML::kCheckSingleRoot) && lastOpened_ >= 0 && level_ == -1) {
        KUtils::makeError(error, nullptr, -1, "Multiple root tags: <%s> and then <%.*s> at byte %d", xml_.tags[0].name,
                          quotedLength(end - start), text_ + start, offsetOf(afterOpening));
        return false;
    }
    PXMLTag tag;
    if (!readTagContent(error, start, end, tag)) {
        if (level_ >= 0)
            KUtils::pushError(error, nullptr, KUtils::getErrorCode(error), "Tag parent: %s (%d)",
                              xml_.tags[level_].name, level_);
        return false;
    }
    tag.line = line_;
    const int32_t index = xml_.adoptTag(tag, level_);
    if (index < 0)
        return outOfMemory(error, "an XML tag");
    lastOpened_ = index;
    level_ = index;
    return true;
}

bool PXMLParser::closeTag(KUtils::ErrorRecord*& error, const char* closingName, size_t closingLength,
                          size_t closeOffset, bool emptyElement, size_t segmentEnd) {
    // A closing tag with no element of this parse open is ignored: the level never climbs above the
    // parent the parse started under.
    if (lastOpened_ < 0 || level_ == startParent_)
        return true;
    PXMLTag& last = xml_.tags[lastOpened_];
    if (emptyElement || !last.text) {
        if (!emptyElement && has(PXML::kCheckClosingName) &&
            !(std::strncmp(last.name, closingName, closingLength) == 0 && last.name[closingLength] == '\0')) {
            KUtils::makeError(error, nullptr, 1, "Closing tag (</%.*s>) at byte %d doesn't match last opening tag (<%s>)",
                              quotedLength(closingLength), closingName, offsetOf(closeOffset), last.name);
            return false;
        }
        size_t start = emptyElement ? segmentEnd : position_;
        size_t end = segmentEnd;
        trimRange(text_, start, end);
        char* text = static_cast<char*>(KUtils::memAlloc(end - start + 1));
        if (!text)
            return outOfMemory(error, "the text of an XML tag");
        PXML::unescape(text, end - start + 1, text_ + start, static_cast<int64_t>(end - start));
        KUtils::memFree(last.text);
        last.text = text;
    }
    level_ = xml_.tags[level_].parent;
    return true;
}

bool PXMLParser::readTagContent(KUtils::ErrorRecord*& error, size_t start, size_t end, PXMLTag& tag) {
    size_t nameEnd = start;
    while (nameEnd < end && !isSpace(text_[nameEnd]) && text_[nameEnd] != '/')
        ++nameEnd;
    if (nameEnd == start) {
        KUtils::makeError(error, nullptr, -1, "Invalid tag name - no name or leading whitespace");
        return false;
    }
    const size_t nameLength = nameEnd - start;
    if (has(PXML::kCheckTagNames) && !hasValidNameCharacters(text_ + start, nameLength)) {
        KUtils::makeError(error, nullptr, -1, "Invalid characters in tagname: %.*s", quotedLength(nameLength),
                          text_ + start);
        return false;
    }
    tag.name = static_cast<char*>(KUtils::memAlloc(nameLength + 1));
    tag.attributes = new (std::nothrow) PXMLAttributeList();
    if (!tag.name || !tag.attributes)
        return outOfMemory(error, "an XML tag");
    std::memcpy(tag.name, text_ + start, nameLength);
    tag.name[nameLength] = '\0';
    return readAttributes(error, nameEnd, end, *tag.attributes);
}

bool PXMLParser::scanAttributes(KUtils::ErrorRecord*& error, size_t position, size_t end) {
    spans_.count = 0;
    for (;;) {
        while (position < end && (isSpace(text_[position]) || text_[position] == '/'))
            ++position;
        if (position >= end)
            return true;
        const size_t nameStart = position;
        while (position < end && !isSpace(text_[position]) && text_[position] != '=')
            ++position;
        if (position >= end) {
            KUtils::makeError(error, nullptr, -1, "Invalid attrib name - length overrun (not possible?)");
            return false;
        }
        const char* name = text_ + nameStart;
        const size_t nameLength = position - nameStart;
        if (has(PXML::kCheckAttributeNames) && !hasValidNameCharacters(name, nameLength)) {
            KUtils::makeError(error, nullptr, -1, "Invalid attrib name - invalid characters: %.*s",
                              quotedLength(nameLength), name);
            return false;
        }
        // Whatever stands between the name and the opening quote ("=" or not) is passed over.
        while (position < end && text_[position] != '"' && text_[position] != '\'')
            ++position;
        if (position >= end) {
            KUtils::makeError(error, nullptr, -2, "Missing opening quotation for attribute: %.*s",
                              quotedLength(nameLength), name);
            return false;
        }
        const char quote = text_[position];
        const size_t valueStart = ++position;
        while (position < end && text_[position] != quote)
            ++position;
        if (position >= end) {
            KUtils::makeError(error, nullptr, -3, "Missing closing quotation for attribute: %.*s",
                              quotedLength(nameLength), name);
            return false;
        }
        if (!spans_.setCount(spans_.count + 1))
            return outOfMemory(error, "an XML attribute");
        spans_[spans_.count - 1] = {nameStart, nameLength, valueStart, position - valueStart};
        ++position;
    }
}

bool PXMLParser::readAttributes(KUtils::ErrorRecord*& error, size_t position, size_t end,
                                PXMLAttributeList& attributes) {
    if (!scanAttributes(error, position, end))
        return false;
    if (spans_.count == 0)
        return true;
    // The list takes exactly the room of its texts: decoding never makes a value longer.
    size_t bytes = 0;
    for (const AttributeSpan& span : spans_)
        bytes += span.nameLength + 1 + span.valueLength + 1;
    if (!attributes.reserve(spans_.count, bytes))
        return outOfMemory(error, "an XML attribute");
    for (const AttributeSpan& span : spans_) {
        char* value = scratch(span.valueLength + 1);
        if (!value)
            return outOfMemory(error, "an XML attribute");
        const size_t decoded = PXML::unescape(value, span.valueLength + 1, text_ + span.valueStart,
                                              static_cast<int64_t>(span.valueLength));
        if (!attributes.append(text_ + span.nameStart, span.nameLength, value, decoded))
            return outOfMemory(error, "an XML attribute");
    }
    return true;
}

KUtils::ErrorRecord* PXML::parseTextStrict(KUtils::ErrorRecord*& error, const char* text, int32_t parentTag,
                                           uint32_t flags, int32_t* failureLine) {
    KUtils::releaseError(error);
    if (parentTag < -1 || parentTag >= tags.count) {
        KUtils::makeError(error, nullptr, 4, "Trying to insert XML with non-existent parent tag");
        return error;
    }
    if (!text)
        return error;
    // A UTF-16 text would read as a few bytes before its first zero unit: name it instead.
    const unsigned char first = static_cast<unsigned char>(text[0]);
    const unsigned char second = first ? static_cast<unsigned char>(text[1]) : 0;
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
        KUtils::makeError(error, nullptr, -1, "The XML text is in UTF-16 (%s); only UTF-8 is read",
                          first == 0xFF ? "little-endian" : "big-endian");
        return error;
    }
    PXMLParser parser(*this, text, parentTag, flags);
    if (!parser.run(error) && failureLine)
        *failureLine = parser.currentLine();
    return error;
}
