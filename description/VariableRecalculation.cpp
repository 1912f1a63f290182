// Recalculation of VariableManager: the variables with the recalculate flag are rebuilt from their
// formulas, each after the variables its formula refers to.
#include "description/VariableManager.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "description/VariableText.h"

namespace {

// The size of the buffer a recalculated value is expanded into.
constexpr size_t kRecalculatedValueSize = 1024;

bool isFormulaNameByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '_';
}

// True when the formula refers to the name: a '$' followed by exactly that name, read as expandFormula
// reads it (the longest run of name bytes), so "$AB" is no reference to A.
bool refersTo(const char* formula, const char* name) {
    const size_t nameLength = std::strlen(name);
    for (const char* p = std::strchr(formula, '$'); p; p = std::strchr(p, '$')) {
        const char* start = p + 1;
        const char* end = start;
        while (isFormulaNameByte(*end))
            ++end;
        if (static_cast<size_t>(end - start) == nameLength && std::memcmp(start, name, nameLength) == 0)
            return true;
        p = end;
    }
    return false;
}

// For n records, depends[i * n + j] tells that record i's formula refers to record j.
std::vector<bool> dependencyMatrix(const std::vector<VariableRecord*>& records) {
    const size_t n = records.size();
    std::vector<bool> depends(n * n, false);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (i != j && refersTo(records[i]->formula, records[j]->name))
                depends[i * n + j] = true;
        }
    }
    return depends;
}

// Every record after the records it depends on; among records free to go, the earlier one first. A cycle
// is broken at its earliest record, so every record appears once.
std::vector<size_t> recalculationOrder(const std::vector<bool>& depends, size_t n) {
    std::vector<size_t> waitingFor(n, 0);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j)
            waitingFor[i] += depends[i * n + j] ? 1 : 0;
    }
    std::vector<bool> placed(n, false);
    std::vector<size_t> order;
    order.reserve(n);
    while (order.size() < n) {
        size_t next = n;
        for (size_t i = 0; i < n && next == n; ++i) {
            if (!placed[i] && waitingFor[i] == 0)
                next = i;
        }
        for (size_t i = 0; i < n && next == n; ++i) {
            if (!placed[i])
                next = i;
        }
        placed[next] = true;
        order.push_back(next);
        for (size_t i = 0; i < n; ++i) {
            if (!placed[i] && depends[i * n + next])
                --waitingFor[i];
        }
    }
    return order;
}

// Records of a table that are rebuilt from a formula. A record without a formula has nothing to be
// rebuilt from and keeps its value.
void collectRecalculated(VariableTable& table, const VariableRecord* exceptRecord,
                         std::vector<VariableRecord*>& records) {
    for (uint32_t i = 0; i < table.capacity; ++i) {
        if (!table.isOccupied(i))
            continue;
        VariableRecord& record = table.slots[i].value;
        if (!(record.flags & kVariableRecalculate) || !record.formula[0])
            continue;
        if (exceptRecord && std::strcmp(record.name, exceptRecord->name) == 0)
            continue;
        records.push_back(&record);
    }
}

} // namespace

void VariableManager::recalculate(const VariableRecord* exceptRecord) {
    // The records are rewritten in place, so this manager and the embedded ones stay locked until the
    // end (outer before inner, as every lookup takes them).
    std::lock_guard guard(lock_);
    if (recalculationSuspended_)
        return;
    std::vector<std::unique_lock<KUtils::CriticalSection>> embeddedLocks;
    embeddedLocks.reserve(static_cast<size_t>(embedded_.count));
    for (VariableManager* embedded : embedded_)
        embeddedLocks.emplace_back(embedded->lock_);

    std::vector<VariableRecord*> records;
    collectRecalculated(table_, exceptRecord, records);
    for (VariableManager* embedded : embedded_)
        collectRecalculated(embedded->table_, exceptRecord, records);
    if (records.empty())
        return;

    const std::vector<bool> depends = dependencyMatrix(records);
    for (const size_t index : recalculationOrder(depends, records.size())) {
        VariableRecord& record = *records[index];
        char value[kRecalculatedValueSize];
        expandFormula(record.formula, value, sizeof value);  // a failed expansion keeps its partial text
        copyTextCut(record.value, sizeof record.value, value);
    }
}
