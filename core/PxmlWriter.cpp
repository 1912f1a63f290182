// The writer of PXML and the entity encoding both directions share.
#include "core/Pxml.h"

#include <cstring>

#include "core/Memory.h"
#include "core/PxmlOutputs.h"
#include "core/SystemUtilsFiles.h"

namespace {

// One character and its encoded form; length leaves out the terminating zero, so it can serve
// directly as the count to copy or compare.
struct Entity {
    char character;
    const char* text;
    size_t length;
};

// Looked up in this order by both directions.
constexpr Entity kEntities[] = {
    {'&', "&amp;", 5}, {'<', "&lt;", 4}, {'\'', "&apos;", 6}, {'"', "&quot;", 6}, {'>', "&gt;", 4},
};

// Texts shorter than this are encoded into a fixed buffer; six bytes per input byte cover any text.
constexpr size_t kShortTextLimit = 1024;
// The longest short text has 1023 bytes, which become at most 6138 plus the terminator, so escape
// never has to cut one.
constexpr size_t kShortTextBuffer = 6144;
// The length of the longest entries in the table; a longer entity there would need this and the
// fixed buffer raised with it.
constexpr size_t kMaxEntityLength = 6;

const Entity* entityFor(char c) {
    for (const Entity& entity : kEntities) {
        if (entity.character == c)
            return &entity;
    }
    return nullptr;
}

bool writeText(PXMLOutput& output, const char* text) { return output.write(text, std::strlen(text)); }

// Writes in pieces of at most 32, the length of the constant: 70 spaces go out as 32, 32 and 6. A
// count of zero or less writes nothing and succeeds.
bool writeSpaces(PXMLOutput& output, int32_t count) {
    static constexpr char kSpaces[] = "                                ";
    while (count > 0) {
        const int32_t chunk = count < 32 ? count : 32;
        if (!output.write(kSpaces, static_cast<size_t>(chunk)))
            return false;
        count -= chunk;
    }
    return true;
}

bool writeEscaped(PXMLOutput& output, const char* text) {
    const size_t length = std::strlen(text);
    if (length < kShortTextLimit) {
        char buffer[kShortTextBuffer];
        const size_t written = PXML::escape(buffer, sizeof buffer, text, static_cast<int64_t>(length));
        return output.write(buffer, written);
    }
    // Keeps the multiplication below from wrapping round to a buffer that is too small.
    if (length > (SIZE_MAX - 1) / kMaxEntityLength)
        return false;
    const size_t capacity = length * kMaxEntityLength + 1;
    char* buffer = static_cast<char*>(KUtils::memAlloc(capacity));
    if (!buffer)
        return false;
    const size_t written = PXML::escape(buffer, capacity, text, static_cast<int64_t>(length));
    const bool ok = output.write(buffer, written);
    KUtils::memFree(buffer);
    return ok;
}

} // namespace

// Returns the bytes written without the terminator, which is always added when there is room for
// one byte. A null source gives an empty string.
size_t PXML::escape(char* dest, size_t capacity, const char* source, int64_t length) {
    if (!dest || capacity < 1)
        return 0;
    size_t out = 0;
    for (int64_t i = 0; source && i < length; ++i) {
        const Entity* entity = entityFor(source[i]);
        const char* chunk = entity ? entity->text : source + i;
        const size_t chunkLength = entity ? entity->length : 1;
        // An entity is written whole or not at all, and output ends at the first piece that does
        // not fit. With a capacity of 5, "a<b" gives just "a", as only 3 bytes are left for the 4
        // of "&lt;"; with 6 it gives "a&lt;".
        if (capacity - 1 - out < chunkLength)
            break;
        std::memcpy(dest + out, chunk, chunkLength);
        out += chunkLength;
    }
    dest[out] = '\0';
    return out;
}

// Decodes in a single pass and never looks at its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<". An "&" that starts none of the table's entities is copied as it stands. Each step
// writes one byte for at least one read, so length + 1 bytes of room always suffice.
size_t PXML::unescape(char* dest, size_t capacity, const char* source, int64_t length) {
    if (!dest || capacity < 1)
        return 0;
    size_t out = 0;
    for (int64_t i = 0; source && i < length && out < capacity - 1;) {
        char c = source[i];
        int64_t consumed = 1;
        if (c == '&') {
            for (const Entity& entity : kEntities) {
                // The length is compared first so that an entity cut off by the end of the input,
                // such as "&am", is not read past that end.
                if (static_cast<int64_t>(entity.length) <= length - i &&
                    std::memcmp(source + i, entity.text, entity.length) == 0) {
                    c = entity.character;
                    consumed = static_cast<int64_t>(entity.length);
                    break;
                }
            }
        }
        dest[out++] = c;
        i += consumed;
    }
    dest[out] = '\0';
    return out;
}

namespace {

// Writes "<name attributes>" of a tag.
bool writeOpening(const PXMLTag& tag, PXMLOutput& output, int32_t indent) {
    if (!writeSpaces(output, indent) || !output.write("<", 1) || !writeText(output, tag.name))
        return false;
    for (int32_t i = 0; tag.attributes && i < tag.attributes->count(); ++i) {
        const PXMLAttribute& attribute = (*tag.attributes)[i];
        // An attribute whose value was taken away is written with an empty one.
        if (!output.write(" ", 1) || !writeText(output, attribute.name) || !output.write("=\"", 2) ||
            !writeEscaped(output, attribute.value ? attribute.value : "") || !output.write("\"", 1))
            return false;
    }
    return output.write(">", 1);
}

bool writeClosing(const PXMLTag& tag, PXMLOutput& output, int32_t indent) {
    return writeSpaces(output, indent) && output.write("</", 2) && writeText(output, tag.name) &&
           output.write(">\n", 2);
}

// The first child of `parent` after `after`; children always lie after their parent in the table.
int32_t nextChild(const PXML& xml, int32_t parent, int32_t after) {
    for (int32_t i = after + 1; i < xml.tags.count; ++i) {
        if (xml.tags[i].parent == parent)
            return i;
    }
    return -1;
}

} // namespace

// Walks the subtree in document order and returns 0, or 1 for a bad index, a failed write or a
// lack of memory. For a root a with the children b (text x) and c it writes "<a>", then "
// <b>x</b>" and " <c></c>" on lines of their own, then "</a>".
int32_t PXML::writeTag(int32_t tag, PXMLOutput& output, int32_t indent) const {
    if (tag < 0 || tag >= tags.count)
        return 1;
    // Elements still open, with the child to write next; kept here rather than on the call stack, so that
    // a deeply nested document cannot exhaust it.
    struct OpenElement {
        int32_t tag;
        int32_t indent;
        int32_t nextChild;
    };
    GrowableArray<OpenElement> open(-1);
    int32_t current = tag;
    int32_t currentIndent = indent;
    for (;;) {
        if (current >= 0) {
            const PXMLTag& element = tags[current];
            if (!writeOpening(element, output, currentIndent))
                return 1;
            const int32_t child = nextChild(*this, current, current);
            // Text is written only for an element without children. Its closing tag follows on the
            // same line, hence the indent of 0.
            if (child < 0) {
                if (element.text && *element.text && !writeEscaped(output, element.text))
                    return 1;
                if (!writeClosing(element, output, 0))
                    return 1;
            } else {
                if (!output.write("\n", 1) || !open.setCount(open.count + 1))
                    return 1;
                open[open.count - 1] = OpenElement{current, currentIndent, child};
            }
        }
        if (open.count == 0)
            return 0;
        // Fetched anew in each round, because a push or a pop changes which element is innermost.
        OpenElement& top = open[open.count - 1];
        if (top.nextChild < 0) {
            if (!writeClosing(tags[top.tag], output, top.indent))
                return 1;
            open.setCount(open.count - 1);
            // No element to open in the next round: it goes straight to the parent, or returns
            // once the list is empty.
            current = -1;
            continue;
        }
        current = top.nextChild;
        currentIndent = top.indent + 1;
        // Looked up before current is written, so that the parent already knows where to go on
        // when the walk comes back from that child's subtree.
        top.nextChild = nextChild(*this, top.tag, current);
    }
}

// Starts only at tags without a parent, as writeTag reaches the others through them. An empty
// table writes nothing and succeeds.
int32_t PXML::writeTopLevel(PXMLOutput& output) const {
    for (int32_t i = 0; i < tags.count; ++i) {
        if (tags[i].parent == -1 && writeTag(i, output, 0) != 0)
            return 1;
    }
    return 0;
}

// Returns 0 on success, -1 when there is no name or the file cannot be opened, and 1 when writing
// fails. Opening empties an existing file, so a failure later on leaves it incomplete.
int32_t PXML::writeToFile(const char* fileName) const {
    if (!fileName || !*fileName)
        return -1;
    std::FILE* file = KUtils::fopenUtf8(fileName, "wt");
    if (!file)
        return -1;
    PXMLCFileOutput output(file);
    int32_t status = writeTopLevel(output);
    // Closing writes out what the run time still holds, so a full disk may show only here.
    if (std::fclose(file) != 0)
        status = 1;
    return status;
}
