// The record the variable store keeps for each variable, its flag bits, the result codes of a lookup and
// the table type that holds the records (keyed by name). Callers that list the variables (the action log,
// the configuration file) receive a copy of that table from VariableManager::copyVariables.
//
//   VariableTable copy(10, 0.8f, 0.25f);
//   variables.copyVariables(copy);
//   for (uint32_t i = 0; i < copy.capacity; ++i)
//       if (copy.isOccupied(i)) write(copy.slots[i].value.name, copy.slots[i].value.value);
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/StringHashMap.h"

// Flag bits of a variable.
inline constexpr uint32_t kVariableRecalculate = 1u << 0;  // rebuilt from its formula when others change
inline constexpr uint32_t kVariableVerbatim = 1u << 1;     // texts stored as given, without path clean-up
inline constexpr uint32_t kVariableTemporary = 1u << 2;
// A call option of setVariable, never stored: an existing variable keeps the flags it has.
inline constexpr uint32_t kVariableKeepStoredFlags = 0x10000;

// Result codes of a lookup.
inline constexpr int32_t kVariableFoundEmbedded = 0;   // alias/NAME found in an embedded manager
inline constexpr int32_t kVariableAnswered = 1;        // predefined, environment ($NAME) or a ?NAME test
inline constexpr int32_t kVariableNotFound = 2;        // also for an empty name
inline constexpr int32_t kVariableFoundStored = 3;     // found in the manager's own table

// Sizes of the record's texts, terminating NUL included.
inline constexpr size_t kVariableNameSize = 1024;
inline constexpr size_t kVariableValueSize = 1560;

struct VariableRecord {
    uint32_t flags = 0;
    char name[kVariableNameSize] = {};
    char value[kVariableValueSize] = {};
    // Text with $NAME references from which a recalculated variable is rebuilt; empty when none.
    char formula[kVariableValueSize] = {};
    // What a reset to the default restores; also the first value of a variable created from a default.
    char defaultValue[kVariableValueSize] = {};
};

// Name -> record. The store asks for room for 10 records (16 slots), grows at a load of 0.8.
using VariableTable = StringHashTable<VariableRecord>;

inline constexpr uint32_t kVariableTableExpectedCount = 10;
inline constexpr float kVariableTableGrowLimit = 0.8f;
inline constexpr float kVariableTableShrinkLimit = 0.25f;
