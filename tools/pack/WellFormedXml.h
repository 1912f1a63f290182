// A reading of a text by the rules of well-formed XML (elements, attributes with "=" and quotes, comments
// without "--", processing instructions, CDATA, the five named entities and character references, one
// root), with the line of every element. The description check compares it with what the installer's own
// parser makes of the same text, so that a text the installer reads differently from what it says is
// found; it is no general XML reader (no DTD, no namespaces, no encodings but UTF-8).
//
//   Pack::WellFormedReading reading = Pack::readWellFormedXml(text);
//   if (!reading.error.empty()) report(reading.errorLine, reading.error);
//   for (const Pack::XmlElement& element : reading.elements) ... element.line ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Pack {

struct XmlElement {
    std::string name;
    int32_t parent = -1;   // index of the parent element; -1 for the root
    int32_t line = 0;      // of its "<", from 1
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order, values decoded
    std::string text;      // its character data, decoded, for an element without child elements
    bool hasChildren = false;
    bool hasCharacterReference = false;  // "&#...;" in its text or an attribute value
    bool hasCdata = false;
    int32_t textLineBesideChildren = 0;  // line of the first non-blank text of an element with children
};

struct WellFormedReading {
    std::vector<XmlElement> elements;  // in document order; empty when the text is not well-formed
    std::string error;                 // empty when it is
    int32_t errorLine = 0;
};

WellFormedReading readWellFormedXml(std::string_view text);

} // namespace Pack
