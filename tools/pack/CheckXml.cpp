// The XML rule of the description check: the installer's parser accepts texts that are not well-formed
// (a closing tag that names another element, an attribute without "=", "--" in a comment) and reads some
// well-formed ones otherwise than they say (character references kept as written). Both readings are
// compared element by element.
#include "core/Pxml.h"
#include "tools/pack/CheckReport.h"
#include "tools/pack/ShownText.h"
#include "tools/pack/WellFormedXml.h"

#include <cstring>

namespace Pack {

namespace {

// The installer trims an element's text of blanks at both ends.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// What differs between the installer's tag and the well-formed element at the same place; empty when
// nothing does.
std::string difference(const PXMLTag& tag, const XmlElement& element) {
    if (element.name != tag.name)
        return "the installer reads an element <" + std::string(tag.name) + "> here, not <" + element.name + ">";
    const int32_t count = tag.attributes ? tag.attributes->count() : 0;
    if (count != static_cast<int32_t>(element.attributes.size()))
        return "the installer reads the attributes of <" + element.name + "> otherwise than they are written";
    for (int32_t i = 0; i < count; ++i) {
        const PXMLAttribute& attribute = (*tag.attributes)[i];
        const auto& [name, value] = element.attributes[std::size_t(i)];
        if (name != attribute.name)
            return "the installer reads an attribute " + quoted(attribute.name) + " of <" + element.name +
                   "> where " + quoted(name) + " is written";
        if (value != (attribute.value ? attribute.value : "")) {
            return "the installer reads the attribute " + name + " of <" + element.name + "> as " +
                   quoted(attribute.value ? attribute.value : "") + ", not as " + quoted(value);
        }
    }
    if (!element.hasChildren && tag.text && trimmed(element.text) != tag.text)
        return "the installer reads the text of <" + element.name + "> as " + quoted(tag.text) + ", not as " +
               quoted(trimmed(element.text));
    return "";
}

} // namespace

void checkXmlReading(CheckReport& report, const WellFormedReading& reading) {
    if (!reading.error.empty()) {
        report.add(reading.errorLine, Severity::Error,
                   "not well-formed XML: " + reading.error + " (the installer's parser lets it pass and reads "
                   "something else than is written)");
        return;
    }
    const PXML& document = report.document();
    const int32_t count = document.getTagCount();
    for (int32_t i = 0; i < count && std::size_t(i) < reading.elements.size(); ++i) {
        const XmlElement& element = reading.elements[std::size_t(i)];
        const PXMLTag& tag = document.tags[i];
        std::string differs = tag.parent != element.parent
                                  ? "the installer places <" + element.name + "> elsewhere in the tree than it is written"
                                  : difference(tag, element);
        if (element.hasCharacterReference)
            differs = "the installer does not decode character references (\"&#...;\") in <" + element.name +
                      ">: it keeps them as written";
        if (!differs.empty()) {
            report.add(element.line, Severity::Error, differs);
            return;
        }
        if (element.textLineBesideChildren)
            report.add(element.textLineBesideChildren, Severity::Warning,
                       "the text beside the child elements of <" + element.name + "> is not read");
    }
    if (std::size_t(count) != reading.elements.size()) {
        report.add(0, Severity::Error, "the installer reads " + std::to_string(count) + " elements where " +
                                          std::to_string(reading.elements.size()) + " are written");
    }
}

} // namespace Pack
