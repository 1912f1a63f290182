// Helpers of the PXML tests: a compact picture of a document's table, the text of an error chain, and an
// output that collects what the writer writes.
#pragma once

#include <cstdint>
#include <string>

#include "core/ErrorChain.h"
#include "core/Pxml.h"

namespace PxmlTesting {

// Every tag as name@parent, its attributes in braces, and ="text" unless the text is null; joined by " ".
inline std::string describeTags(const PXML& xml) {
    std::string out;
    for (int32_t i = 0; i < xml.getTagCount(); ++i) {
        const PXMLTag& tag = xml.tags[i];
        if (!out.empty())
            out += ' ';
        out += std::string(tag.name) + "@" + std::to_string(tag.parent);
        if (tag.attributes && tag.attributes->count() > 0) {
            out += '{';
            for (int32_t a = 0; a < tag.attributes->count(); ++a) {
                const PXMLAttribute& attribute = (*tag.attributes)[a];
                out += std::string(a ? "," : "") + attribute.name + "=" + (attribute.value ? attribute.value : "<null>");
            }
            out += '}';
        }
        if (tag.text)
            out += "=\"" + std::string(tag.text) + "\"";
    }
    return out;
}

// The chain's text ("" for success), released.
inline std::string takeErrorText(KUtils::ErrorRecord*& error) {
    if (!error)
        return "";
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text);
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

class StringOutput : public PXMLOutput {
public:
    bool write(const char* data, size_t length) override {
        text.append(data, length);
        return true;
    }
    std::string text;
};

} // namespace PxmlTesting
