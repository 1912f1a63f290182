// PXML: the program's own strict XML reader and writer, for the installation description, the
// configuration files of default values and other applications' installation XML. A document is one flat
// table of tags in document order; a tag knows its parent by index, tags are never removed, so an index
// stays valid for the life of the document. Queries walk the table; they never fail (-1 or null).
//
//   PXML xml;
//   KUtils::ErrorRecord* error = nullptr;
//   if (xml.ParseFileStrict(error, "C:\\Setup\\install.xml", PXML::kAllChecks)) { ...; releaseError(error); }
//   int32_t fullName = xml.findTag("TarvoGroupInstallation/Desc/ProductDesc/Fullname", -1, nullptr);
//   const char* text = fullName < 0 ? nullptr : xml.tags[fullName].text;
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ErrorChain.h"
#include "core/GrowableArray.h"
#include "core/PString.h"
#include "core/PxmlAttributes.h"

class PStream;

// One element. The document owns its texts and its attribute list.
struct PXMLTag {
    PXMLAttributeList* attributes = nullptr; // every tag made by the parser or createPath has one
    char* text = nullptr;                    // null: never set (an element with children); "" is empty
    char* name = nullptr;
    int32_t index = -1;                      // own position in the table
    int32_t parent = -1;                     // -1 at the top level
    int32_t line = 0;                        // line of its "<" in the parsed text (from 1); 0 when built

    PXMLTag() = default;
    PXMLTag(const PXMLTag&) = delete;
    PXMLTag& operator=(const PXMLTag&) = delete;
    PXMLTag(PXMLTag&& other) noexcept { swap(other); }
    PXMLTag& operator=(PXMLTag&& other) noexcept {
        swap(other);
        return *this;
    }
    ~PXMLTag();

    void swap(PXMLTag& other) noexcept;
};

// Where the writer puts its text: a file, a stream, a buffer in tests.
class PXMLOutput {
public:
    virtual ~PXMLOutput() = default;
    // False when the bytes could not all be written.
    virtual bool write(const char* data, size_t length) = 0;
};

class PXML {
public:
    // Parse checks, bits of the flags argument.
    static constexpr uint32_t kCheckNestedOpening = 1;   // "<" inside a tag
    static constexpr uint32_t kCheckClosingName = 2;     // a closing tag names the element it closes
    static constexpr uint32_t kCheckEofInTag = 4;        // the text ends inside a tag
    static constexpr uint32_t kCheckSingleRoot = 8;      // one top-level element per parse
    static constexpr uint32_t kCheckAllClosed = 16;      // every element closed at the end
    static constexpr uint32_t kCheckTagNames = 32;       // invalid characters in tag names
    static constexpr uint32_t kCheckAttributeNames = 64; // invalid characters in attribute names
    static constexpr uint32_t kAllChecks = 127;

    PXML() = default;
    PXML(const PXML&) = delete;
    PXML& operator=(const PXML&) = delete;

    GrowableArray<PXMLTag> tags{-1}; // the table, in document order; grows by doubling

    int32_t getTagCount() const { return tags.count; }
    // The tag at an index, null out of range.
    const PXMLTag* getTag(int32_t tag) const;

    // ---- Parsing. Errors come back in `error` (released first, empty on success), also returned. The
    // complete tags that a failed parse added stay in the document.

    // A whole file (UTF-8 name, opened for reading with read sharing) as top-level content.
    KUtils::ErrorRecord* ParseFileStrict(KUtils::ErrorRecord*& error, const char* fileName, uint32_t flags);
    // The whole content of a stream at the top level.
    KUtils::ErrorRecord* ParseStreamStrict(KUtils::ErrorRecord*& error, PStream& stream, uint32_t flags);
    // The content of a stream, from its current position, inserted under `parentTag` (-1: top level). A
    // stream that is not open is opened; the stream is closed afterwards in every case.
    KUtils::ErrorRecord* ParseAndInsertStreamStrict(KUtils::ErrorRecord*& error, PStream& stream,
                                                    int32_t parentTag, uint32_t flags);
    // The parser itself, over a NUL-terminated UTF-8 text; a text that begins with a UTF-16 byte-order mark
    // (either order) is refused with a message naming it. When the parse fails and `failureLine` is given,
    // it receives the line (from 1) of the tag or text at which the parse stopped.
    KUtils::ErrorRecord* parseTextStrict(KUtils::ErrorRecord*& error, const char* text, int32_t parentTag,
                                         uint32_t flags, int32_t* failureLine = nullptr);

    // ---- Queries

    // The tag at a "/"-separated path, looked for among the tags after `startTag` (-1: all) and from the
    // level of `startTag`'s parent. A component that matches nothing is skipped (the next one is looked
    // for at the same level), so a missing intermediate element does not stop the lookup; the result is
    // that of the last component. With `startTag` set to a found tag, the same path gives the next tag of
    // that name under the same parent. Each matched index is appended to `chainOut` when given.
    int32_t findTag(const char* path, int32_t startTag, PIntArray* chainOut) const;
    // The first tag after `afterTag` with exactly that name, wherever it lies.
    int32_t findNextTagByName(const char* name, int32_t afterTag) const;
    // The first tag after `afterTag` with that parent and name.
    int32_t findNextChildTag(int32_t parentTag, const char* name, int32_t afterTag) const;
    // The tag reached from `startTag` (-1: the top level) by a relative path, each component the first
    // child of that name; -1 as soon as one is missing. A leading "/" is skipped.
    int32_t findChildPath(int32_t startTag, const char* path) const;
    // Appends every child of `parentTag` (-1: the top-level tags) in table order. 0, or -1 when memory ran
    // out.
    int32_t getChildTags(int32_t parentTag, PIntArray& listOut) const;
    // The value of the last attribute of that name; null when there is none or the tag does not exist.
    const char* getAttribute(int32_t tag, const char* name) const;

    // ---- Building

    // The last attribute of that name gets a copy of the value (null allowed); without one a new attribute
    // is appended. 0; -1 for a tag out of range, a null name or memory that ran out.
    int32_t setAttribute(int32_t tag, const char* name, const char* value);
    // The tag's text becomes a copy of `text` (null allowed). 0; -1 for a tag out of range or memory that
    // ran out.
    int32_t setTagText(int32_t tag, const char* text);
    // Makes sure the tags of a relative path exist below `startTag` (-1: top level), creating the missing
    // ones (with empty texts), and gives the last one a copy of `text`. With `alwaysAddLast` the last
    // component is always a new tag. The last tag's index; -1 for a bad start, an empty path or memory that
    // ran out.
    int32_t createPath(int32_t startTag, const char* path, const char* text, bool alwaysAddLast);

    // ---- Writing: one line per element (an element with children spans lines), one space of
    // indentation per level; writeTag ends lines with LF, files and streams get CR LF.

    // 0; -1 when the file cannot be opened; 1 when a write failed (the partly written file stays).
    int32_t writeToFile(const char* fileName) const;
    // The same text written to a stream (opened first and closed afterwards when it was not open): 0; -1
    // with an error when it cannot be opened; 1 with an error when a write failed.
    int32_t writeToStream(KUtils::ErrorRecord*& error, PStream& stream) const;
    // One tag and everything below it, indented by `indent` spaces; 0, or 1 at the first failed write.
    int32_t writeTag(int32_t tag, PXMLOutput& output, int32_t indent) const;

    // Entity encoding and decoding of `length` bytes into `capacity` bytes: the output length; the output
    // never exceeds the capacity and is NUL-terminated (capacity >= 1). A length below 1 gives "".
    static size_t escape(char* dest, size_t capacity, const char* source, int64_t length);
    static size_t unescape(char* dest, size_t capacity, const char* source, int64_t length);

private:
    friend class PXMLParser;

    // Appends a tag with a copy of the name, an empty attribute list and a copy of the text; its index, or
    // -1 when memory ran out.
    int32_t appendTag(const char* name, size_t nameLength, int32_t parent, const char* text);
    // Moves a tag made elsewhere into the table as its last entry, setting its index and parent; the
    // index, or -1 when memory ran out (the tag is then left with the caller).
    int32_t adoptTag(PXMLTag& tag, int32_t parent);
    // Every top-level tag in table order; 0, or 1 at the first failed write.
    int32_t writeTopLevel(PXMLOutput& output) const;
};
