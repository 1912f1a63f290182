// The lookup of VariableManager: presence tests, substrings, embedded managers, the environment, the
// predefined variables and the table, in that order.
#include "description/VariableManager.h"

#include <cstring>
#include <mutex>
#include <string>

#include "core/SystemUtilsEnvironment.h"
#include "core/TextFunctions.h"
#include "description/VariableText.h"

int32_t VariableManager::findVariable(const char* name, char* out, int32_t outSize,
                                      VariableRecord* recordOut) const {
    std::lock_guard guard(lock_);
    if (!name || !*name)
        return kVariableNotFound;
    if (name[0] == '?')
        return lookupPresence(name, out, outSize);
    if (std::strchr(name, ':'))
        return lookupSubstring(name, out, outSize, recordOut);
    if (std::strchr(name, '/')) {
        const int32_t code = lookupEmbedded(name, out, outSize, recordOut);
        if (code != kVariableNotFound)
            return code;
    }
    return lookupOwn(name, out, outSize, recordOut);
}

int32_t VariableManager::getValue(const char* name, char* out, int32_t outSize) const {
    return findVariable(name, out, outSize, nullptr);
}

int32_t VariableManager::getDefaultValue(const char* name, char* out, int32_t outSize) const {
    if (!name || !out)
        return kVariableNotFound;
    VariableRecord record;
    const int32_t code = findVariable(name, out, outSize, &record);
    if (code == kVariableFoundStored || code == kVariableFoundEmbedded)
        copyTextCut(out, outSize, record.defaultValue);
    return code;
}

// "?NAME" writes "1" when NAME is found with a non-empty value, else "0", and answers 1. "?" alone is
// unresolved. Chains of question marks are taken from the inside out, without recursion.
int32_t VariableManager::lookupPresence(const char* name, char* out, int32_t outSize) const {
    size_t marks = 0;
    while (name[marks] == '?')
        ++marks;
    const char* base = name + marks;
    if (!*base && marks == 1)
        return kVariableNotFound;
    if (!out || outSize < 1)
        return kVariableAnswered;
    int32_t code;
    if (*base) {
        code = findVariable(base, out, outSize, nullptr);
    } else {
        code = kVariableNotFound;  // the innermost "?" alone
        --marks;
    }
    for (; marks > 0; --marks) {
        const bool present = code != kVariableNotFound && out[0] != '\0';
        copyTextCut(out, outSize, present ? "1" : "0");
        code = kVariableAnswered;
    }
    return kVariableAnswered;
}

int32_t VariableManager::lookupSubstring(const char* name, char* out, int32_t outSize,
                                         VariableRecord* recordOut) const {
    const char* colon = std::strchr(name, ':');
    if (colon == name)
        return kVariableNotFound;
    const std::string base(name, colon);
    const int32_t code = findVariable(base.c_str(), out, outSize, recordOut);
    const char* modifiers = colon + 1;
    if (code == kVariableNotFound || !out || outSize < 1 || !*modifiers)
        return code;
    applySubstringModifiers(out, modifiers, name);
    return code;
}

namespace {

// A position given by a modifier: a number, or a search for the text after '#'.
enum class Modifier { Empty, Search, Number, Invalid };

Modifier readModifier(const std::string& text, int32_t& number) {
    if (text.empty())
        return Modifier::Empty;
    if (text[0] == '#')
        return Modifier::Search;
    return KUtils::parseInt(number, text.c_str()) ? Modifier::Number : Modifier::Invalid;
}

} // namespace

// Cuts the value in place to the part that "start:length" selects.
void VariableManager::applySubstringModifiers(char* value, const char* modifiers, const char* reference) const {
    const char* separator = std::strchr(modifiers, ':');
    const std::string startText = separator ? std::string(modifiers, separator) : std::string(modifiers);
    const std::string lengthText = separator ? std::string(separator + 1) : std::string();
    const size_t valueLength = std::strlen(value);

    size_t start = 0;
    int32_t number = 0;
    switch (readModifier(startText, number)) {
    case Modifier::Empty:
        break;
    case Modifier::Search:
        if (const char* found = std::strstr(value, startText.c_str() + 1))
            start = static_cast<size_t>(found - value) + startText.size() - 1;
        break;
    case Modifier::Number:
        // A start before the value has no meaning; it is reported like any other bad start.
        if (number >= 0) {
            start = static_cast<size_t>(number) < valueLength ? static_cast<size_t>(number) : valueLength;
            break;
        }
        [[fallthrough]];
    case Modifier::Invalid:
        warn("WARNING: Invalid modifier used for substring of a variable: [%s]", reference);
        break;
    }

    size_t end = valueLength;
    switch (readModifier(lengthText, number)) {
    case Modifier::Empty:
        break;
    case Modifier::Search:
        if (const char* found = std::strstr(value + start, lengthText.c_str() + 1))
            end = static_cast<size_t>(found - value);
        break;
    case Modifier::Number:
        if (number < 0)
            end = start;
        else if (static_cast<size_t>(number) < valueLength - start)
            end = start + static_cast<size_t>(number);
        break;
    case Modifier::Invalid:
        warn("WARNING: Invalid modifier used for length of a substring of variable: [%s]", reference);
        break;
    }

    std::memmove(value, value + start, end - start);
    value[end - start] = '\0';
}

int32_t VariableManager::lookupEmbedded(const char* name, char* out, int32_t outSize,
                                        VariableRecord* recordOut) const {
    const char* innerName = nullptr;
    const VariableManager* embedded = embeddedManagerFor(name, &innerName);
    if (!embedded)
        return kVariableNotFound;
    const int32_t code = embedded->findVariable(innerName, out, outSize, recordOut);
    return code == kVariableNotFound ? kVariableNotFound : kVariableFoundEmbedded;
}

int32_t VariableManager::lookupOwn(const char* name, char* out, int32_t outSize, VariableRecord* recordOut) const {
    if (name[0] == '$') {
        PString* environment = nullptr;
        if (KUtils::getEnvVariable(name + 1, environment)) {
            copyTextCut(out, outSize, PString::text(environment));
            PString::release(environment);
            return kVariableAnswered;
        }
        copyTextCut(out, outSize, "");
        warn("WARNING: Environment variable \"%s\" is not defined!", name + 1);
        return kVariableNotFound;
    }
    if (callback_) {
        const int32_t code = callback_->getPredefinedValue(name, out, outSize);
        if (code != kVariableNotFound)
            return code;
    }
    const uint32_t slot = table_.find(name);
    if (slot == table_.capacity)
        return kVariableNotFound;
    const VariableRecord& record = table_.slots[slot].value;
    copyTextCut(out, outSize, record.value);
    if (recordOut)
        *recordOut = record;
    return kVariableFoundStored;
}
