/*
 * Parses XML text by recursive descent into a flat list of elements, each naming its parent by
 * index, or reports the first error with its line. Blanks, comments and processing instructions
 * are passed over before and after a single root; document types are refused. One offset moves
 * forward through the text, and each step begins where the previous one stopped. Elements enter
 * the list at their opening tag, so parents precede their children.
 */
#include "tools/pack/WellFormedXml.h"

#include <algorithm>

namespace Pack {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}

// Tests single bytes: every byte of a multi-byte UTF-8 character is at least 0x80 and so counts as
// part of a name.
bool isNameCharacter(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Splits the code into groups of six bits behind the lead byte: 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Holds the parse state for one text. Methods that return bool leave at_ behind what they read, or
// record an error and return false, which callers pass straight up. at_ never goes beyond the end
// of the text. An object serves a single read(), which moves the result out.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    WellFormedReading read() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            at_ = 3;
        if (!readMisc() || !expectRoot() || !readElement(-1) || !readMisc())
            return failed();
        if (at_ < text_.size())
            return fail("text after the root element"), failed();
        return std::move(reading_);
    }

private:
    // Drops the elements read so far, so that a caller never sees half a tree; the error and its
    // line stay.
    WellFormedReading failed() {
        reading_.elements.clear();
        return std::move(reading_);
    }

    // Keeps the first message only and takes the line from at_, so at_ must stand at the offending
    // place when this is called. Returns false so that callers can return it directly.
    bool fail(const std::string& message) {
        if (reading_.error.empty()) {
            reading_.error = message;
            reading_.errorLine = lineOf(at_);
        }
        return false;
    }

    int32_t lineOf(size_t offset) {
        offset = std::min(offset, text_.size());
        while (counted_ < offset) {
            if (text_[counted_++] == '\n')
                ++line_;
        }
        while (counted_ > offset) {
            if (text_[--counted_] == '\n')
                --line_;
        }
        return line_;
    }

    bool startsWith(std::string_view prefix) const { return text_.substr(at_, prefix.size()) == prefix; }

    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }

    bool readName(std::string& name) {
        if (at_ >= text_.size() || !isNameStart(text_[at_]))
            return fail("a name is expected here");
        const size_t start = at_;
        while (at_ < text_.size() && isNameCharacter(text_[at_]))
            ++at_;
        name.assign(text_.substr(start, at_ - start));
        return true;
    }

    bool readComment() {
        // The search starts behind "<!--", so the opening's own dashes cannot close the comment.
        const size_t end = text_.find("--", at_ + 4);
        if (end == std::string_view::npos)
            return fail("a comment is not closed");
        if (end + 2 >= text_.size() || text_[end + 2] != '>') {
            // Moves to the stray dashes, so that the error names their line and not the one where
            // the comment began.
            at_ = end;
            return fail("\"--\" inside a comment (a comment ends at the first \"-->\")");
        }
        at_ = end + 3;
        return true;
    }

    bool readInstruction() {
        const size_t end = text_.find("?>", at_ + 2);
        if (end == std::string_view::npos)
            return fail("a processing instruction is not closed");
        at_ = end + 2;
        return true;
    }

    // A comment or a processing instruction at at_, passed over; `found` tells whether one stood there.
    bool skipMarkup(bool& found) {
        found = startsWith("<!--") || startsWith("<?");
        if (!found)
            return true;
        return startsWith("<?") ? readInstruction() : readComment();
    }

    // Blanks, comments and processing instructions, before and after the root.
    bool readMisc() {
        // `found` is set anew by skipMarkup, so the loop ends at the first thing that is neither
        // comment nor instruction, with the blanks before it already skipped.
        for (bool found = true; found;) {
            skipBlanks();
            if (!skipMarkup(found))
                return false;
        }
        return true;
    }

    bool expectRoot() {
        if (startsWith("<!DOCTYPE"))
            return fail("a document type declaration, which the installer does not read");
        if (at_ >= text_.size())
            return fail("the text holds no element");
        if (text_[at_] != '<')
            return fail("text before the root element");
        return true;
    }

    // A reference after "&" at at_, decoded onto `out`.
    bool readReference(std::string& out, bool& numeric) {
        const size_t end = text_.find(';', at_);
        // The limit keeps a bare "&" from being paired with a semicolon far away in the text. The
        // longest code point still fits: in "&#1114111;" the semicolon is 9 characters after the
        // "&".
        if (end == std::string_view::npos || end - at_ > 12)
            return fail("\"&\" that starts no reference (write \"&amp;\")");
        const std::string_view name = text_.substr(at_ + 1, end - at_ - 1);
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
        for (const auto& [entity, character] : kNamed) {
            if (name == entity) {
                out += character;
                at_ = end + 1;
                return true;
            }
        }
        if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            bool valid = !digits.empty();
            for (char c : digits) {
                const int digit = (c >= '0' && c <= '9')                ? c - '0'
                                  : hex && (c >= 'a' && c <= 'f')        ? c - 'a' + 10
                                  : hex && (c >= 'A' && c <= 'F')        ? c - 'A' + 10
                                                                         : -1;
                // Testing code before it is multiplied prevents overflow: at most 0x10FFFF * 16 +
                // 15 is reached, which fits 32 bits. "&#x41;" gives 4 * 16 + 1 = 65, the letter A.
                if (digit < 0 || code > 0x10FFFF) {
                    valid = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + uint32_t(digit);
            }
            if (valid && code != 0 && code <= 0x10FFFF) {
                appendUtf8(out, code);
                numeric = true;
                at_ = end + 1;
                return true;
            }
        }
        return fail("unknown entity \"&" + std::string(name) + ";\"");
    }

    // Ends with at_ on ">" or "/", which lets readElement look at that character without a bounds
    // check.
    bool readAttributes(XmlElement& element) {
        for (;;) {
            const size_t before = at_;
            skipBlanks();
            if (at_ >= text_.size())
                return fail("the text ends inside the tag <" + element.name + ">");
            if (text_[at_] == '>' || text_[at_] == '/')
                return true;
            // Nothing was skipped, so this attribute touches the previous value or the tag's name,
            // as in a="1"b="2".
            if (at_ == before)
                return fail("attributes must be separated by blanks");
            std::string name;
            if (!readName(name))
                return false;
            skipBlanks();
            if (at_ >= text_.size() || text_[at_] != '=')
                return fail("the attribute " + name + " has no \"=\"");
            ++at_;
            skipBlanks();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\''))
                return fail("the value of the attribute " + name + " is not quoted");
            const char quote = text_[at_++];
            std::string value;
            while (at_ < text_.size() && text_[at_] != quote) {
                const char c = text_[at_];
                if (c == '<')
                    return fail("\"<\" inside the value of the attribute " + name);
                // The decoded character goes straight to the value, so "&lt;" or "&quot;" is
                // neither refused as "<" nor taken for the closing quote.
                if (c == '&') {
                    if (!readReference(value, element.hasCharacterReference))
                        return false;
                    continue;
                }
                value += c;
                ++at_;
            }
            if (at_ >= text_.size())
                return fail("the value of the attribute " + name + " is not closed");
            ++at_;
            for (const auto& [known, ignored] : element.attributes) {
                if (known == name)
                    return fail("the attribute " + name + " is given twice");
            }
            element.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    // The element whose "<" is at at_, and everything in it.
    bool readElement(int32_t parent) {
        // Descriptions nest a few levels; a text nested deeper than this is no description.
        constexpr int kDeepest = 256;
        // readElement and readContent call each other, so this limit also bounds the stack that a
        // text can use up.
        if (++depth_ > kDeepest)
            return fail("elements nested deeper than " + std::to_string(kDeepest) + " levels");
        const int32_t line = lineOf(at_);
        ++at_;
        XmlElement element;
        element.parent = parent;
        element.line = line;
        if (!readName(element.name) || !readAttributes(element))
            return false;
        // The index the element is about to get. Children are told this number and not an address,
        // because adding them can move the list's storage.
        const int32_t index = static_cast<int32_t>(reading_.elements.size());
        if (parent >= 0)
            reading_.elements[size_t(parent)].hasChildren = true;
        const bool empty = text_[at_] == '/';
        if (empty && (at_ + 1 >= text_.size() || text_[at_ + 1] != '>'))
            return fail("\"/\" inside the tag <" + element.name + ">");
        // Steps over "/>" or ">". An empty element has no content or closing tag to read, so its
        // text stays empty.
        at_ += empty ? 2 : 1;
        reading_.elements.push_back(std::move(element));
        const bool ok = empty || readContent(index);
        --depth_;
        return ok;
    }

    // Collects the text of one element until its closing tag, with comments left out and CDATA
    // taken literally: "a<!-- x -->b" gives "ab".
    bool readContent(int32_t index) {
        std::string text;
        int32_t firstTextLine = 0;
        for (;;) {
            if (at_ >= text_.size())
                return fail("the element <" + reading_.elements[size_t(index)].name + "> is not closed");
            const char c = text_[at_];
            if (c == '&') {
                // A reference counts as text even when it stands for a blank, whereas blanks
                // written directly do not set the line.
                if (!firstTextLine)
                    firstTextLine = lineOf(at_);
                if (!readReference(text, reading_.elements[size_t(index)].hasCharacterReference))
                    return false;
                continue;
            }
            if (c != '<') {
                if (!firstTextLine && !isBlank(c))
                    firstTextLine = lineOf(at_);
                text += c;
                ++at_;
                continue;
            }
            bool skipped = false;
            // Has to come before readElement, which would take "<!--" or "<?" for a tag without a
            // name.
            if (!skipMarkup(skipped))
                return false;
            if (skipped)
                continue;
            if (startsWith("<![CDATA[")) {
                const size_t end = text_.find("]]>", at_);
                if (end == std::string_view::npos)
                    return fail("a CDATA section is not closed");
                text.append(text_.substr(at_ + 9, end - at_ - 9));
                reading_.elements[size_t(index)].hasCdata = true;
                at_ = end + 3;
            } else if (startsWith("</")) {
                return readClosing(index, text, firstTextLine);
            } else if (!readElement(index)) {
                return false;
            }
        }
    }

    bool readClosing(int32_t index, std::string& text, int32_t firstTextLine) {
        // Holding a reference is possible here because no element is added before the method
        // returns.
        XmlElement& element = reading_.elements[size_t(index)];
        at_ += 2;
        std::string name;
        if (!readName(name))
            return false;
        skipBlanks();
        if (name != element.name) {
            return fail("the closing tag </" + name + "> does not close <" + element.name + "> of line " +
                        std::to_string(element.line));
        }
        if (at_ >= text_.size() || text_[at_] != '>')
            return fail("the closing tag </" + name + "> is not closed");
        ++at_;
        // An element has either children or text. Beside children the text is dropped and only the
        // line of its first non-blank character is kept, 0 if there was none; indentation between
        // child tags therefore leaves no trace.
        if (element.hasChildren)
            element.textLineBesideChildren = firstTextLine;
        else
            element.text = std::move(text);
        return true;
    }

    std::string_view text_;
    size_t at_ = 0;
    // lineOf's place: line_ is the line of offset counted_, so the two must change together.
    size_t counted_ = 0;
    int32_t line_ = 1;
    int depth_ = 0;
    WellFormedReading reading_;
};

} // namespace

WellFormedReading readWellFormedXml(std::string_view text) {
    return Reader(text).read();
}

} // namespace Pack
