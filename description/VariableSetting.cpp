// The writers of VariableManager: the full setter and its short forms, assignments and resets.
#include "description/VariableManager.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "core/SystemUtilsEnvironment.h"
#include "core/TextFunctions.h"
#include "description/VariableText.h"

namespace {

// Copies a text into a record field (cut to fit) and cleans its separators unless the variable is verbatim.
void setRecordText(char (&field)[kVariableValueSize], const char* text, bool verbatim) {
    copyTextCut(field, sizeof field, text);
    if (!verbatim)
        cleanSeparatorRuns(field);
}

// The flags an existing variable keeps: the effective ones, recalculating only when the call asks for it too.
uint32_t storedFlagsOfExisting(uint32_t effective, uint32_t requested) {
    const uint32_t recalculate = effective & requested & kVariableRecalculate;
    return (effective & ~(kVariableRecalculate | kVariableKeepStoredFlags)) | recalculate;
}

// True when the text holds `open` with a later `close`.
bool hasEnclosedPart(const char* text, char open, char close) {
    const char* first = std::strchr(text, open);
    const char* last = std::strrchr(text, close);
    return first && last && last > first;
}

} // namespace

int32_t VariableManager::setVariable(const char* name, const char* value, const char* formula, uint32_t flags,
                                     const char* defaultValue) {
    std::lock_guard guard(lock_);
    if (!name || !*name)
        return -1;
    const char* innerName = nullptr;
    if (VariableManager* embedded = embeddedManagerFor(name, &innerName))
        return embedded->setVariable(innerName, value, formula, flags, defaultValue);
    if (name[0] == '$') {
        // The environment is written, nothing is stored; callers ignore the result.
        KUtils::setEnvVariable(name + 1, value ? value : defaultValue ? defaultValue : "");
        return -1;
    }

    // The record (about 5.7 kB, as many again for the copy the recalculation gets) lives on the heap.
    auto record = std::make_unique<VariableRecord>();
    const int32_t code = findVariable(name, nullptr, 0, record.get());
    if (code == kVariableAnswered)
        return -1;
    char storedName[kVariableNameSize];
    copyTextCut(storedName, sizeof storedName, name);
    // A substring reference answers with its base variable's record; that is not this name's record.
    const bool exists = code == kVariableFoundStored && std::strcmp(record->name, storedName) == 0;
    if (!exists)
        *record = VariableRecord{};

    const uint32_t effective = exists && (flags & kVariableKeepStoredFlags) ? record->flags : flags;
    const bool verbatim = (effective & kVariableVerbatim) != 0;
    std::memcpy(record->name, storedName, sizeof storedName);
    if (defaultValue)
        setRecordText(record->defaultValue, defaultValue, verbatim);
    if (value)
        setRecordText(record->value, value, verbatim);
    else if (!exists)
        std::memcpy(record->value, record->defaultValue, sizeof record->value);
    if (formula)
        setRecordText(record->formula, formula, verbatim);
    record->flags = exists ? storedFlagsOfExisting(effective, flags) : flags & ~kVariableKeepStoredFlags;

    const uint32_t slot = table_.find(record->name);
    if (slot != table_.capacity) {
        table_.slots[slot].value = *record;
    } else if (!table_.insert(record->name, *record).inserted) {
        return -1;  // no memory for the new entry
    }
    if (exists)
        recalculate(record.get());
    return 0;
}

int32_t VariableManager::setValue(const char* name, const char* value) {
    return setVariable(name, value, nullptr, kVariableKeepStoredFlags, nullptr);
}

int32_t VariableManager::setDefaultValue(const char* name, const char* defaultValue) {
    return setVariable(name, nullptr, nullptr, kVariableKeepStoredFlags, defaultValue);
}

int32_t VariableManager::parseAssignment(const char* text) {
    if (!text || !*text || !hasEnclosedPart(text, '[', ']') || !hasEnclosedPart(text, '\'', '\''))
        return -1;
    char name[kVariableNameSize];
    char value[kVariableNameSize];
    if (!KUtils::extractBetween(text, '[', ']', name, sizeof name) ||
        !KUtils::extractBetween(text, '\'', '\'', value, sizeof value) || !*name)
        return -1;
    return setVariable(name, value, nullptr, kVariableKeepStoredFlags, nullptr);
}

int32_t VariableManager::resetVariable(const char* name, int32_t mode) {
    std::lock_guard guard(lock_);
    if (!name || !*name)
        return -1;
    auto record = std::make_unique<VariableRecord>();
    const int32_t code = findVariable(name, nullptr, 0, record.get());
    if (code != kVariableFoundStored && code != kVariableFoundEmbedded)
        return -1;
    char value[kVariableValueSize];
    if (mode == kResetToDefault)
        copyTextCut(value, sizeof value, record->defaultValue);
    else
        expandFormula(record->formula, value, sizeof value);  // a failed expansion keeps its partial text
    return storeValue(name, value) ? 0 : -1;
}

bool VariableManager::storeValue(const char* name, const char* value) {
    std::lock_guard guard(lock_);
    const char* innerName = nullptr;
    if (VariableManager* embedded = embeddedManagerFor(name, &innerName)) {
        if (embedded->storeValue(innerName, value))
            return true;
    }
    const uint32_t slot = table_.find(name);
    if (slot == table_.capacity)
        return false;
    VariableRecord& record = table_.slots[slot].value;
    copyTextCut(record.value, sizeof record.value, value);
    return true;
}
