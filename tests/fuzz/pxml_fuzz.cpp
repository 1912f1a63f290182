// Fuzzes the PXML parser: any bytes, under flags taken from the first byte, then the queries and the
// writer over what was parsed. A document that the writer wrote must parse back into the same tags.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Pxml.h"

namespace {

class CollectingOutput : public PXMLOutput {
public:
    bool write(const char* data, size_t length) override {
        text.append(data, length);
        return true;
    }
    std::string text;
};

bool sameText(const char* a, const char* b) {
    // The writer writes a null and an empty text alike.
    if (!a || !*a || !b || !*b)
        return (!a || !*a) == (!b || !*b);
    return std::strcmp(a, b) == 0;
}

// A tag name that begins like a processing instruction or a comment ("< ?x>" read without the name
// checks) cannot be written so that it reads back as a tag.
bool hasWritableNames(const PXML& xml) {
    for (int32_t i = 0; i < xml.getTagCount(); ++i) {
        if (xml.tags[i].name[0] == '?' || xml.tags[i].name[0] == '!')
            return false;
    }
    return true;
}

bool sameTags(const PXML& a, const PXML& b) {
    if (a.getTagCount() != b.getTagCount())
        return false;
    for (int32_t i = 0; i < a.getTagCount(); ++i) {
        const PXMLTag& x = a.tags[i];
        const PXMLTag& y = b.tags[i];
        if (std::strcmp(x.name, y.name) != 0 || x.parent != y.parent || x.index != i || y.index != i ||
            !sameText(x.text, y.text) || x.attributes->count() != y.attributes->count())
            return false;
        for (int32_t k = 0; k < x.attributes->count(); ++k) {
            const PXMLAttribute& p = (*x.attributes)[k];
            const PXMLAttribute& q = (*y.attributes)[k];
            if (std::strcmp(p.name, q.name) != 0 || !sameText(p.value, q.value))
                return false;
        }
    }
    return true;
}

void exerciseQueries(PXML& xml, const std::string& text) {
    const std::string path = text.substr(0, 64);
    PIntArray chain;
    const int32_t found = xml.findTag(path.c_str(), -1, &chain);
    if (found >= xml.getTagCount())
        std::abort();
    xml.findTag(path.c_str(), found, nullptr);
    xml.findChildPath(-1, path.c_str());
    for (int32_t i = -1; i < xml.getTagCount() && i < 64; ++i) {
        PIntArray children;
        xml.getChildTags(i, children);
        for (int32_t child : children) {
            if (xml.tags[child].parent != i || child <= i)
                std::abort();
        }
        xml.getAttribute(i, "a");
        if (i >= 0)
            xml.findNextTagByName(xml.tags[i].name, i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint32_t flags = data[0] & PXML::kAllChecks;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    PXML xml;
    KUtils::ErrorRecord* error = nullptr;
    xml.parseTextStrict(error, text.c_str(), -1, flags);
    KUtils::releaseError(error);
    exerciseQueries(xml, text);

    CollectingOutput output;
    for (int32_t i = 0; i < xml.getTagCount(); ++i) {
        if (xml.tags[i].parent == -1 && xml.writeTag(i, output, 0) != 0)
            std::abort();
    }
    PXML back;
    back.parseTextStrict(error, output.text.c_str(), -1, 0);
    KUtils::releaseError(error);
    if (hasWritableNames(xml) && !sameTags(xml, back))
        std::abort();

    // A second parse inserted below a tag of the first.
    if (xml.getTagCount() > 0) {
        xml.parseTextStrict(error, text.c_str(), data[0] % xml.getTagCount(), flags);
        KUtils::releaseError(error);
        xml.createPath(xml.getTagCount() - 1, text.substr(0, 32).c_str(), "t", (data[0] & 128) != 0);
    }

    char small[16];
    PXML::unescape(small, sizeof small, text.data(), static_cast<int64_t>(text.size()));
    PXML::escape(small, sizeof small, text.data(), static_cast<int64_t>(text.size()));
    return 0;
}
