// The processor topology of a thread manager: the processor sets (one per NUMA node and processor group)
// over which a job's threads are spread, the automatic thread count, and the cursor that places one thread
// after another. The system's answers come through ProcessorTopology, so that tests can give their own.
//
//   ProcessorSets sets = computeProcessorSets(systemProcessorTopology(), {true, true}, false);
//   ThreadPlacement placement(sets);
//   if (const ProcessorSet* set = placement.next()) bind(set->group, set->mask);
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Threads.h"

namespace KUtils {

// The questions the topology asks of the system (each one false when the system cannot answer).
class ProcessorTopology {
public:
    virtual ~ProcessorTopology() = default;
    virtual uint32_t systemProcessorCount() = 0;
    virtual uint16_t activeGroupCount() = 0;
    virtual uint32_t activeProcessorCount(uint16_t group) = 0;
    virtual bool numaNodeMasks(std::vector<Platform::NumaNodeMask>& masks) = 0;
    virtual bool numaHighestNode(uint32_t& highest) = 0;
    virtual bool numaNodeProcessorMask(uint32_t node, uint64_t& mask) = 0;
    virtual bool processAffinityMask(uint64_t& mask) = 0;
};

// The answers of this machine.
ProcessorTopology& systemProcessorTopology();

// Which of the system's queries a manager uses: NUMA nodes of group 0, and nodes across processor groups.
struct TopologyAccess {
    bool numa = true;
    bool groups = true;
};

struct ProcessorSet {
    uint16_t group = 0;
    uint64_t mask = 0;              // 0: the set names a whole group, threads placed on it stay unbound
    uint32_t cumulativeCount = 0;   // processors of this set and all earlier ones
};

struct ProcessorSets {
    std::vector<ProcessorSet> sets;
    uint32_t nonEmptySets = 0;
    uint32_t totalProcessors = 0;
};

// The sets: one per processor group when NUMA is ignored; else one per node and group; else, with group 0
// alone, one per node restricted to the process's processors; else none.
ProcessorSets computeProcessorSets(ProcessorTopology& topology, TopologyAccess access, bool ignoreNuma);

// The processors a job of automatic size uses: every processor of every group (NUMA ignored), or of every
// NUMA node, or, when placement is ignored or the nodes cannot be read, what the system counts.
uint32_t countProcessors(ProcessorTopology& topology, bool ignorePlacement, bool ignoreNuma);

// Hands out the sets to the threads of one job in turn: each set gets as many threads as it has
// processors, then it starts again at the first. With fewer than two non-empty sets no thread is placed.
class ThreadPlacement {
public:
    explicit ThreadPlacement(const ProcessorSets& sets) : sets_(sets) {}

    // The set for the next thread, or null when this thread stays where it is.
    const ProcessorSet* next();

private:
    const ProcessorSets& sets_;
    uint32_t placed_ = 0;
    size_t setIndex_ = 0;
};

} // namespace KUtils
