/*
 * Maps element names to kinds and manages the one heap-allocated part of a record, its text. The
 * copy operations go through set, which duplicates the text, while the move operations take the
 * pointer over. Every path that replaces the text frees the previous one, so each record owns its
 * text alone.
 */
#include "description/StaticElementRecord.h"

#include <cstring>
#include <new>
#include <utility>

#include "description/DescriptionAttributes.h"

// Scans the table in order and returns at the first match; 0 is free to mean "none" because the
// kinds start at 10.
uint32_t staticElementKind(const char* elementName) {
    static constexpr struct {
        const char* name;
        uint32_t kind;
    } kKinds[] = {
        {"Text", kStaticText},         {"Image", kStaticImage},         {"HLine", kStaticHLine},
        {"RichEditText", kStaticRichEditText}, {"Progress", kStaticProgress}, {"List", kStaticList},
        {"TaskLB", kStaticTaskList},   {"Border", kStaticBorder},       {"SlideShow", kStaticSlideShow},
        {"HtmlEditText", kStaticHtmlEditText}, {"PlainEditText", kStaticPlainEditText},
    };
    for (const auto& entry : kKinds) {
        if (equalsNoCase(elementName, entry.name))
            return entry.kind;
    }
    return 0;
}

// Assignment may free the old text here because the member initialisers have already set it to
// null.
StaticElementRecord::StaticElementRecord(const StaticElementRecord& other) {
    *this = other;
}

StaticElementRecord& StaticElementRecord::operator=(const StaticElementRecord& other) {
    if (this == &other)
        return *this;
    kind = other.kind;
    layout = other.layout;
    set(other.name, other.condition, other.details, other.text);
    return *this;
}

StaticElementRecord::StaticElementRecord(StaticElementRecord&& other) noexcept {
    *this = std::move(other);
}

// Only the element text changes hands; name, condition and details are arrays inside the record
// and have to be copied. The source keeps those but is left without a text.
StaticElementRecord& StaticElementRecord::operator=(StaticElementRecord&& other) noexcept {
    // Without this check a self-move would free the text and then store the freed pointer again.
    if (this == &other)
        return *this;
    kind = other.kind;
    layout = other.layout;
    copyText(name, other.name);
    copyText(condition, other.condition);
    copyText(details, other.details);
    delete[] text;
    text = std::exchange(other.text, nullptr);
    return *this;
}

StaticElementRecord::~StaticElementRecord() {
    delete[] text;
}

void StaticElementRecord::set(const char* nameText, const char* conditionText, const char* detailsText,
                              const char* elementText) {
    copyText(name, nameText);
    copyText(condition, conditionText);
    copyText(details, detailsText);
    char* copy = nullptr;
    if (elementText) {
        const size_t length = std::strlen(elementText);
        // One byte more for the NUL: "OK" has length 2 and takes 3 bytes. A failed allocation
        // gives null instead of an exception, which the noexcept-free callers then see as no text.
        copy = new (std::nothrow) char[length + 1];
        if (copy)
            std::memcpy(copy, elementText, length + 1);
    }
    // Freed only after the copy is made, so elementText may be this record's own text.
    delete[] text;
    text = copy;
}
