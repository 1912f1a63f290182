// The package-path attributes of a file set (InstallerFileUtils.h).
#include "core/InstallerFileUtils.h"

#include <cstring>

namespace InstallerFileUtils {

namespace {

bool namesEqual(const char* name, const char* wanted) {
    if (!name)
        return false;
    for (; *name && *wanted; ++name, ++wanted) {
        const char a = (*name >= 'A' && *name <= 'Z') ? static_cast<char>(*name - 'A' + 'a') : *name;
        const char b = (*wanted >= 'A' && *wanted <= 'Z') ? static_cast<char>(*wanted - 'A' + 'a') : *wanted;
        if (a != b)
            return false;
    }
    return *name == *wanted;
}

bool valueIsOne(const char* value) {
    return value && std::strcmp(value, "1") == 0;
}

// Appends a pair whose variable reference is `reference`; false when memory ran out.
bool appendPair(PStringPairArray& pairs, const char* reference) {
    if (!pairs.setCount(pairs.count + 1))
        return false;
    PStringPair& pair = pairs[pairs.count - 1];
    pair.clear();
    PString::assign(pair.first, reference);
    return true;
}

} // namespace

ErrorRecord* getZipVarValues(ErrorRecord*& error, std::span<const AttributeText> attributes,
                             PStringPairArray& pairs, uint8_t& zipSkip, uint8_t& installSkip) {
    pairs.destroyItems();
    for (size_t i = 0; i < attributes.size(); ++i) {
        const AttributeText& attribute = attributes[i];
        if (namesEqual(attribute.name, "ZipSkip") && valueIsOne(attribute.value)) {
            zipSkip = 1;
            break;
        }
        if (namesEqual(attribute.name, "InstallSkip") && valueIsOne(attribute.value)) {
            installSkip = 1;
            break;
        }
        if (!namesEqual(attribute.name, "ZipPathVar") || i + 1 == attributes.size())
            continue;
        if (!appendPair(pairs, attribute.value)) {
            KUtils::makeError(error, "getZipVarValues", -1,
                              "Failed to allocate memory for the package paths");
            break;
        }
        const AttributeText& next = attributes[i + 1];
        if (!namesEqual(next.name, "ZipPathValue")) {
            const char* reference = attribute.value && *attribute.value ? attribute.value : "unknown";
            KUtils::makeError(error, "getZipVarValues", -1,
                              "ZipPathVar (%s) does not have a corresponding ZipPathValue exactly after it",
                              reference);
            break;
        }
        PString::assign(pairs[pairs.count - 1].second, next.value);
        ++i;
    }
    if (zipSkip)
        pairs.destroyItems();
    return error;
}

} // namespace InstallerFileUtils
