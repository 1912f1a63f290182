/*
 * Turns the children of a dialog element into static element records. The entry function walks the
 * children and asks staticElementKind for each name; a recognised child gets a new record at the
 * end of the dialog's list, filled from its text and attributes. The document is only read,
 * through the context that also supplies the log and the colours.
 */
#include "description/StaticElementReader.h"

#include <string>

#include "core/Pxml.h"
#include "description/DescriptionAttributes.h"
#include "description/DescriptionContext.h"
#include "description/DialogRecord.h"

namespace {

// The element text with every backslash-n pair written in the description turned into CR LF.
std::string withLineBreaks(const char* text) {
    std::string result;
    for (const char* p = text; *p; ++p) {
        // Looking at p[1] is within bounds because p[0] is not the NUL. The four characters a, \,
        // n, b become a, CR, LF, b; a backslash before any other character is kept.
        if (p[0] == '\\' && p[1] == 'n') {
            result += "\r\n";
            // Skips the n; the loop's own step then moves past the pair.
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}

// Expects a node that is a valid tag index and a kind that is not 0, as the loop below ensures.
void readStaticElement(const DescriptionContext& context, DialogRecord& dialog, int32_t node, uint32_t kind) {
    const PXML& document = context.document;
    if (kind == kStaticRichEditText)
        logLine(context.log,
                "WARNING: The initialization of the RichEditText could be very slow, use the HtmlEditText instead");

    // The record is appended first and filled in place. If none can be had, this element is
    // dropped silently and the remaining ones are still read.
    StaticElementRecord* element = appendRecord(dialog.staticElements);
    if (!element)
        return;
    const char* text = document.tags[node].text;
    // Has to live until set has duplicated it. An absent text is passed on as null, not as this
    // empty string, so the record can tell the two apart.
    const std::string converted = text ? withLineBreaks(text) : std::string();
    element->kind = kind;
    element->set(findAttribute(document, node, "Name"), findAttribute(document, node, "Condition"),
                 findAttribute(document, node, "Details"), text ? converted.c_str() : nullptr);

    ElementLayout& layout = element->layout;
    layout.x = integerAttribute(document, node, "x", 0);
    layout.y = integerAttribute(document, node, "y", 0);
    layout.width = integerAttribute(document, node, "w", 0);
    layout.height = integerAttribute(document, node, "h", 0);
    layout.horizontalAlignment = parseHorizontalAlignment(findAttribute(document, node, "HAlign"), true);
    layout.verticalAlignment = parseVerticalAlignment(findAttribute(document, node, "VAlign"), true);
    layout.fontSize = readFontSize(document, node, context.log);
    layout.fontWeight = parseFontWeight(findAttribute(document, node, "FontWeight"));
    layout.colours[0] = {context.colourAttribute(node, "BkgColour"), context.colourAttribute(node, "FgColour")};
}

} // namespace

int32_t readStaticElements(const DescriptionContext& context, DialogRecord& dialog) {
    PIntArray children;
    // The node is checked before its children are asked for. An invalid node or a failed child
    // query leaves the records as they were and still returns 0.
    if (!context.document.getTag(dialog.node) || context.document.getChildTags(dialog.node, children) < 0)
        return 0;
    for (const int32_t child : children) {
        const uint32_t kind = staticElementKind(context.document.tags[child].name);
        // Kind 0 marks a child that is no static element; it is passed over without a warning.
        if (kind != 0)
            readStaticElement(context, dialog, child, kind);
    }
    return 0;
}
