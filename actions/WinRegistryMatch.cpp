// The registry match read of the default values: the first subkey whose name (and, on request, one of
// whose values) matches a regular expression, and one string value of it.
#include "actions/WinRegistryOperations.h"

#include <string>
#include <vector>

#include "actions/WinRegistryKeys.h"
#include "core/RegistryKey.h"
#include "core/RegularExpression.h"
#include "core/Utf.h"
#include "platform/ErrorCodes.h"

namespace WinRegistryOperations {

namespace {

constexpr const char* kSource = "WinRegistryOperations::getWinRegStrMatch";
constexpr int32_t kNoMatchingKey = 2;

bool isGiven(const char* text) {
    return text && *text;
}

// The UTF-16 units of a text, as the expressions see names on Windows.
std::u16string wideText(const char* text) {
    const size_t units = KUtils::utf8ToWide(text, nullptr, 0);
    std::u16string utf16(units, u'\0');
    KUtils::utf8ToWide(text, utf16.data(), units + 1);
    return utf16;
}

// Compiles an ECMAScript expression, case-sensitive; false (with the reason) when it does not compile.
bool compileExpression(const char* text, KUtils::RegularExpression& out, std::string& reason) {
    return out.compile(wideText(text), reason);
}

// A whole-text match. The matcher runs in bounded stack whatever the text's length.
bool matchesWhole(const KUtils::RegularExpression& expression, const char* text) {
    return expression.matchesWhole(wideText(text));
}

// The string value `name` of the subkey `subkey` of `parent` as text: 0, or the code of the conversion
// (1 not a string type, 2 no data, 3 expansion failed); -1 when the key or the value cannot be read, the
// chain of that failure in `error` (which the caller may drop).
int32_t readSubkeyString(KUtils::ErrorRecord*& error, const KUtils::RegistryKey& parent, const char* subkey,
                         const char* name, PString*& textOut) {
    KUtils::RegistryKey key;
    if (key.open(error, parent, subkey, KUtils::RegistryKey::kRead))
        return -1;
    KUtils::RegistryValue value;
    if (KUtils::readRegistryValue(error, key, name, value))
        return -1;
    return KUtils::expandEnvironmentStrings(value, textOut);
}

// The first candidate whose value `valueName` is a non-empty text wholly matching `expression`; null when
// none is.
const std::string* firstValueMatch(const KUtils::RegistryKey& parent,
                                   const std::vector<std::string>& candidates, const char* valueName,
                                   const KUtils::RegularExpression& expression) {
    for (const std::string& candidate : candidates) {
        KUtils::ErrorRecord* skipped = nullptr;
        PString* text = nullptr;
        const int32_t read = readSubkeyString(skipped, parent, candidate.c_str(), valueName, text);
        KUtils::releaseError(skipped);
        const char* value = PString::text(text);
        const bool matches = read == 0 && value && *value && matchesWhole(expression, value);
        PString::release(text);
        if (matches)
            return &candidate;
    }
    return nullptr;
}

} // namespace

KUtils::ErrorRecord* getWinRegStrMatch(KUtils::ErrorRecord*& error, PString*& result, const char* place,
                                       const char* keyName, const char* matchKey, const char* valueName,
                                       const char* matchValueName, const char* matchValue) {
    if (!isGiven(place) || !isGiven(keyName) || !isGiven(matchKey))
        return KUtils::makeError(error, kSource, -1, "Registry place and key name are requried");
    const std::optional<Platform::RegistryRoot> root = parseRegistryPlace(place);
    if (!root)
        return KUtils::makeError(error, kSource, -2, "Invalid registry place specified (%s)", place);
    std::string path;
    if (!normaliseKeyPath(keyName, path))
        return KUtils::makeError(error, kSource, static_cast<int32_t>(Platform::kErrorBadPathname),
                                 "Registry key path is too long (%s)", keyName);

    const KUtils::RegistryKey rootKey(*root);
    KUtils::RegistryKey key;
    if (key.open(error, rootKey, path.c_str(), KUtils::RegistryKey::kRead))
        return error;
    std::shared_ptr<Platform::RegistryStore> store;
    uint32_t code = KUtils::currentRegistry(store);
    Platform::RegKeyInfo info;
    if (code == Platform::kErrorSuccess)
        code = store->queryInfoKey(key.handle(), info);
    if (code != Platform::kErrorSuccess) {
        PString* reason = KUtils::getWin32ErrorText(code);
        KUtils::makeError(error, kSource, static_cast<int32_t>(code), "Could not query number of subkeys: %s",
                          PString::text(reason) ? PString::text(reason) : "");
        PString::release(reason);
        return error;
    }

    const bool testValue = isGiven(matchValueName) && isGiven(matchValue);
    KUtils::RegularExpression nameExpression;
    std::string reason;
    if (!compileExpression(matchKey, nameExpression, reason))
        return KUtils::makeError(error, kSource, -3, "Invalid regular expression for the key name (%s): %s",
                                 matchKey, reason.c_str());
    std::vector<std::string> candidates;
    std::vector<std::string> names;
    listSubkeyNames(*store, key.handle(), names);
    for (const std::string& name : names) {
        if (!matchesWhole(nameExpression, name.c_str()))
            continue;
        candidates.push_back(name);
        if (!testValue)
            break;
    }
    if (candidates.empty())
        return KUtils::makeError(error, kSource, kNoMatchingKey, "Matching key does not exist");

    const std::string* chosen = &candidates.front();
    if (testValue) {
        KUtils::RegularExpression valueExpression;
        if (!compileExpression(matchValue, valueExpression, reason))
            return KUtils::makeError(error, kSource, -3, "Invalid regular expression for the value (%s): %s",
                                     matchValue, reason.c_str());
        chosen = firstValueMatch(key, candidates, matchValueName, valueExpression);
    }
    if (!chosen || chosen->empty())
        return KUtils::makeError(error, kSource, kNoMatchingKey, "Matching key does not exist");

    PString* text = nullptr;
    const int32_t converted = readSubkeyString(error, key, chosen->c_str(), valueName, text);
    if (converted < 0)
        return error;
    if (converted > 0)
        return KUtils::makeError(error, kSource, converted, "Could not read string from value: %s",
                                 valueName ? valueName : "");
    PString::moveAssign(result, text);
    return nullptr;
}

} // namespace WinRegistryOperations
