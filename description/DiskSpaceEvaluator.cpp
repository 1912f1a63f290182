#include "description/DiskSpaceEvaluator.h"

#include <cstring>

#include "core/InstallerFileUtils.h"
#include "core/InstallerTexts.h"
#include "core/SystemUtilsPaths.h"
#include "description/FileSets.h"
#include "description/Installer.h"
#include "description/VariableManager.h"

namespace {

constexpr const char* kEvaluateSource = "DiskSpaceEvaluator::evaluateDiskSpace";
constexpr size_t kMaxReferenceName = 511;

bool sameText(const PString* stored, const char* value) {
    const char* text = PString::text(stored);
    if (!text || !value)
        return !text && !value;
    return std::strcmp(text, value) == 0;
}

// Calls `visit` with each name written as [NAME] in a condition, in order.
template <class Visit>
void forEachReference(const char* text, Visit visit) {
    if (!text)
        return;
    for (const char* open = std::strchr(text, '['); open; open = std::strchr(open, '[')) {
        const char* close = std::strchr(open + 1, ']');
        if (!close)
            return;
        char name[kMaxReferenceName + 1];
        const size_t length = static_cast<size_t>(close - open - 1);
        copyStringN(name, open + 1, static_cast<int>((length < kMaxReferenceName ? length : kMaxReferenceName) + 1));
        visit(name);
        open = close + 1;
    }
}

bool hasReference(const char* text) {
    bool found = false;
    forEachReference(text, [&](const char*) { found = true; });
    return found;
}

} // namespace

DiskSpaceResult::DiskSpaceResult(const DiskSpaceResult& other) {
    *this = other;
}

DiskSpaceResult& DiskSpaceResult::operator=(const DiskSpaceResult& other) {
    if (this != &other) {
        PString::copyHandle(directory, other.directory);
        required = other.required;
        free = other.free;
    }
    return *this;
}

DiskSpaceResult::~DiskSpaceResult() {
    PString::release(directory);
}

DiskSpaceEvaluator::TrackedVariable::TrackedVariable(const TrackedVariable& other) {
    *this = other;
}

DiskSpaceEvaluator::TrackedVariable& DiskSpaceEvaluator::TrackedVariable::operator=(const TrackedVariable& other) {
    if (this != &other) {
        PString::copyHandle(directory, other.directory);
        required = other.required;
    }
    return *this;
}

DiskSpaceEvaluator::TrackedVariable::~TrackedVariable() {
    PString::release(directory);
}

DiskSpaceEvaluator::ConditionDependency::ConditionDependency(const ConditionDependency& other) {
    *this = other;
}

DiskSpaceEvaluator::ConditionDependency&
DiskSpaceEvaluator::ConditionDependency::operator=(const ConditionDependency& other) {
    if (this != &other) {
        PString::copyHandle(lastValue, other.lastValue);
        entries = other.entries;
    }
    return *this;
}

DiskSpaceEvaluator::ConditionDependency::~ConditionDependency() {
    PString::release(lastValue);
}

DiskSpaceEvaluator::DiskSpaceEvaluator() = default;
DiskSpaceEvaluator::~DiskSpaceEvaluator() = default;

void DiskSpaceEvaluator::trackVariable(const char* name) {
    if (name && *name)
        tracked_.insert(name, TrackedVariable{});
}

bool DiskSpaceEvaluator::isTracked(const char* name) const {
    return tracked_.find(name) != tracked_.capacity;
}

DiskSpaceEvaluator::TrackedVariable* DiskSpaceEvaluator::trackedVariable(const char* name) {
    const uint32_t slot = tracked_.find(name);
    return slot == tracked_.capacity ? nullptr : &tracked_.slots[slot].value;
}

int64_t DiskSpaceEvaluator::requiredBytes(const char* name) const {
    const uint32_t slot = tracked_.find(name);
    return slot == tracked_.capacity ? -1 : tracked_.slots[slot].value.required;
}

const DiskSpaceEvaluator::FileEntry* DiskSpaceEvaluator::fileEntry(int32_t index) const {
    return index >= 0 && index < files_.count ? &files_[index] : nullptr;
}

bool DiskSpaceEvaluator::isVariableObserved(const char* name) const {
    return isTracked(name) || dependencies_.find(name) != dependencies_.capacity;
}

KUtils::ErrorRecord* DiskSpaceEvaluator::addFileSet(const FileSetRecord& fileSet) {
    if (fileSetConditions_.setCount(fileSetConditions_.count + 1))
        copyStringN(fileSetConditions_[fileSetConditions_.count - 1].text, fileSet.condition, 512);
    return nullptr;
}

int32_t DiskSpaceEvaluator::addFile(const FileRecord& file, int32_t fileSetIndex) {
    const char* open = std::strchr(file.destination, '[');
    if (!open)
        return -1;
    const char* close = std::strchr(open + 1, ']');
    if (!close)
        return -1;
    FileEntry entry;
    const size_t length = static_cast<size_t>(close - open - 1);
    entry.destinationVariable.assign(open + 1, length);
    if (!isTracked(entry.destinationVariable))
        return -1;
    entry.fileSetIndex = fileSetIndex;
    entry.size = file.size;
    entry.condition = file.condition;
    entry.destination = file.destination;
    if (!files_.setCount(files_.count + 1))
        return -1;
    const int32_t index = files_.count - 1;
    files_[index] = entry;

    const char* setCondition = fileSetIndex >= 0 && fileSetIndex < fileSetConditions_.count
                                   ? fileSetConditions_[fileSetIndex].text
                                   : nullptr;
    addDependencies(entry.condition, index);
    addDependencies(setCondition, index);
    // Conditions that name no variable never change: such a file counts from the start when they hold,
    // so that a product without conditions needs its full size.
    if (!hasReference(entry.condition) && !hasReference(setCondition))
        updateEntry(index);
    return 0;
}

void DiskSpaceEvaluator::addDependencies(const char* condition, int32_t entryIndex) {
    forEachReference(condition, [&](const char* name) {
        const auto position = dependencies_.insert(name, ConditionDependency{});
        if (position.index == dependencies_.capacity)
            return;
        PIntArray& entries = dependencies_.slots[position.index].value.entries;
        if (entries.setCount(entries.count + 1))
            entries[entries.count - 1] = entryIndex;
    });
}

bool DiskSpaceEvaluator::conditionHolds(const char* condition) const {
    if (!condition || !*condition)
        return true;
    VariableManager* variables = installer_ ? installer_->getVariableManager() : nullptr;
    // A faulty condition (-1) counts as holding, as everywhere else.
    return !variables || variables->evaluateCondition(condition) != 0;
}

void DiskSpaceEvaluator::updateEntry(int32_t index) {
    FileEntry& entry = files_[index];
    bool holds = conditionHolds(entry.condition);
    if (holds && entry.fileSetIndex >= 0 && entry.fileSetIndex < fileSetConditions_.count)
        holds = conditionHolds(fileSetConditions_[entry.fileSetIndex].text);
    const int32_t included = holds ? 1 : 0;
    if (included != entry.included) {
        TrackedVariable* variable = trackedVariable(entry.destinationVariable);
        if (!variable) {
            const auto position = tracked_.insert(entry.destinationVariable, TrackedVariable{});
            variable = position.index == tracked_.capacity ? nullptr : &tracked_.slots[position.index].value;
        }
        if (variable)
            variable->required += included ? entry.size : -entry.size;
    }
    entry.included = included;
}

KUtils::ErrorRecord* DiskSpaceEvaluator::onVariableChanged(const char* name, const char* value) {
    if (TrackedVariable* variable = trackedVariable(name)) {
        PString* normalised = nullptr;
        KUtils::normalizePathString(normalised, value ? value : "");
        if (!sameText(variable->directory, PString::text(normalised)))
            PString::moveAssign(variable->directory, normalised);
        PString::release(normalised);
        return nullptr;
    }
    const uint32_t slot = dependencies_.find(name);
    if (slot == dependencies_.capacity)
        return nullptr;
    ConditionDependency& dependency = dependencies_.slots[slot].value;
    if (sameText(dependency.lastValue, value))
        return nullptr;
    PString::assign(dependency.lastValue, value);
    // The list is copied: updating an entry may grow the tracked table, never this one, but the copy
    // keeps the walk independent of both.
    const PIntArray entries = dependency.entries;
    for (int32_t index : entries)
        updateEntry(index);
    return nullptr;
}

KUtils::ErrorRecord* DiskSpaceEvaluator::evaluateDiskSpace(KUtils::ErrorRecord*& error, const PStringArray& names,
                                                           DiskSpaceResultList& results) {
    KUtils::releaseError(error);
    results.destroyItems();
    DiskSpaceResultList items(100);
    VariableManager* variables = installer_ ? installer_->getVariableManager() : nullptr;

    for (const PString* handle : names) {
        const char* name = PString::text(handle);
        TrackedVariable* variable = trackedVariable(name);
        if (!variable) {
            KUtils::makeError(error, kEvaluateSource, -1, "The destination variable \"%s\" is not from the tracked variables",
                              name ? name : "");
            return error;
        }
        if (!items.setCount(items.count + 1)) {
            KUtils::makeError(error, kEvaluateSource, -1, "Failed to allocate memory for the disk space items");
            return error;
        }
        DiskSpaceResult& item = items[items.count - 1];
        PString::copyHandle(item.directory, variable->directory);
        if (!PString::text(item.directory) || !*PString::text(item.directory)) {
            PString* reference = PString::concat3("[", name, "]");
            PString* expanded = nullptr;
            if (variables && variables->expand(PString::text(reference), expanded, true) > 0)
                KUtils::normalizePathString(item.directory, PString::text(expanded));
            PString::release(expanded);
            PString::release(reference);
        }
        const char* directory = PString::text(item.directory);
        if (!directory || !*directory) {
            KUtils::makeError(error, kEvaluateSource, -1,
                              "Could not get free disk space from an empty directory with variable name \"%s\"", name);
            return error;
        }
        PString* existing = InstallerFileUtils::findExistingParent(directory);
        const bool exists = PString::text(existing) && *PString::text(existing);
        PString::release(existing);
        if (!exists) {
            KUtils::makeError(error, kEvaluateSource, -1, "Could not get free disk space from invalid directory name \"%s\"",
                              directory);
            return error;
        }
        item.required = variable->required;
    }

    // Group the items: each ungrouped item joins the first group whose head shares a root with it.
    GrowableArray<uint8_t> grouped(100);
    if (!grouped.setCount(items.count)) {
        KUtils::makeError(error, kEvaluateSource, -1, "Failed to allocate memory for the disk space items");
        return error;
    }
    for (int32_t head = 0; head < items.count; ++head) {
        if (grouped[head])
            continue;
        grouped[head] = 1;
        for (int32_t other = head + 1; other < items.count; ++other) {
            if (grouped[other])
                continue;
            PString* root = InstallerFileUtils::getCommonPathRoot(items[head].directory, items[other].directory);
            if (!root)
                continue;
            grouped[other] = 1;
            PString::moveAssign(items[head].directory, root);
            items[head].required += items[other].required;
        }
        if (items[head].required <= 0)
            continue;
        uint64_t freeBytes = 0;
        KUtils::ErrorRecord* cause = nullptr;
        if (InstallerFileUtils::getDiskFreeSpace(cause, PString::text(items[head].directory), freeBytes)) {
            results.destroyItems();
            KUtils::wrapError(error, cause, kEvaluateSource, -1, "Could not get the free disk space of \"%s\" directory",
                              PString::text(items[head].directory));
            return error;
        }
        if (!results.setCount(results.count + 1)) {
            results.destroyItems();
            KUtils::makeError(error, kEvaluateSource, -1, "Failed to allocate memory for the disk space results");
            return error;
        }
        DiskSpaceResult& result = results[results.count - 1];
        result = items[head];
        result.free = static_cast<int64_t>(freeBytes);
    }
    return error;
}
