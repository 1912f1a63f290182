#include "core/ThreadTopology.h"

#include <bit>

namespace KUtils {

namespace {

class SystemProcessorTopology final : public ProcessorTopology {
public:
    uint32_t systemProcessorCount() override { return Platform::getSystemProcessorCount(); }
    uint16_t activeGroupCount() override { return Platform::getActiveProcessorGroupCount(); }
    uint32_t activeProcessorCount(uint16_t group) override { return Platform::getActiveProcessorCount(group); }
    bool numaNodeMasks(std::vector<Platform::NumaNodeMask>& masks) override {
        return Platform::getNumaNodeMasks(masks) == 0;
    }
    bool numaHighestNode(uint32_t& highest) override { return Platform::getNumaHighestNodeNumber(highest) == 0; }
    bool numaNodeProcessorMask(uint32_t node, uint64_t& mask) override {
        return Platform::getNumaNodeProcessorMask(node, mask) == 0;
    }
    bool processAffinityMask(uint64_t& mask) override { return Platform::getProcessAffinityMask(mask) == 0; }
};

void addSet(ProcessorSets& result, uint16_t group, uint64_t mask, uint32_t processors, bool countsAsNonEmpty) {
    result.totalProcessors += processors;
    result.sets.push_back({group, mask, result.totalProcessors});
    if (countsAsNonEmpty)
        ++result.nonEmptySets;
}

ProcessorSets groupSets(ProcessorTopology& topology) {
    ProcessorSets result;
    const uint16_t groups = topology.activeGroupCount();
    for (uint16_t group = 0; group < groups; ++group)
        addSet(result, group, 0, topology.activeProcessorCount(group), true);
    return result;
}

ProcessorSets nodeSets(ProcessorTopology& topology) {
    ProcessorSets result;
    std::vector<Platform::NumaNodeMask> masks;
    if (!topology.numaNodeMasks(masks))
        return result;
    for (const Platform::NumaNodeMask& node : masks)
        addSet(result, node.group, node.mask, static_cast<uint32_t>(std::popcount(node.mask)), node.mask != 0);
    return result;
}

// Nodes of group 0 within the process's processors; only for a machine with more than one node.
ProcessorSets groupZeroNodeSets(ProcessorTopology& topology) {
    ProcessorSets result;
    uint32_t highest = 0;
    uint64_t processMask = 0;
    if (!topology.numaHighestNode(highest) || highest == 0 || !topology.processAffinityMask(processMask))
        return result;
    uint32_t cumulative = 0;
    for (uint32_t node = 0; node <= highest; ++node) {
        uint64_t nodeMask = 0;
        if (!topology.numaNodeProcessorMask(node, nodeMask))
            return ProcessorSets{};
        const uint64_t mask = nodeMask & processMask;
        if (mask != 0) {
            cumulative += static_cast<uint32_t>(std::popcount(mask));
            ++result.nonEmptySets;
        }
        result.sets.push_back({0, mask, cumulative});
    }
    result.totalProcessors = static_cast<uint32_t>(std::popcount(processMask));
    return result;
}

} // namespace

ProcessorTopology& systemProcessorTopology() {
    static SystemProcessorTopology topology;
    return topology;
}

ProcessorSets computeProcessorSets(ProcessorTopology& topology, TopologyAccess access, bool ignoreNuma) {
    if (ignoreNuma)
        return groupSets(topology);
    ProcessorSets result;
    if (access.numa && access.groups)
        result = nodeSets(topology);
    if (result.sets.empty() && access.numa)
        result = groupZeroNodeSets(topology);
    return result;
}

uint32_t countProcessors(ProcessorTopology& topology, bool ignorePlacement, bool ignoreNuma) {
    if (!ignorePlacement) {
        if (ignoreNuma) {
            uint32_t processors = 0;
            const uint16_t groups = topology.activeGroupCount();
            for (uint16_t group = 0; group < groups; ++group)
                processors += topology.activeProcessorCount(group);
            return processors;
        }
        std::vector<Platform::NumaNodeMask> masks;
        if (topology.numaNodeMasks(masks)) {
            uint32_t processors = 0;
            for (const Platform::NumaNodeMask& node : masks)
                processors += static_cast<uint32_t>(std::popcount(node.mask));
            return processors;
        }
    }
    return topology.systemProcessorCount();
}

const ProcessorSet* ThreadPlacement::next() {
    if (sets_.nonEmptySets < 2 || sets_.sets.empty())
        return nullptr;
    while (setIndex_ + 1 < sets_.sets.size() && placed_ >= sets_.sets[setIndex_].cumulativeCount)
        ++setIndex_;
    const ProcessorSet* set = &sets_.sets[setIndex_];
    if (++placed_ >= sets_.totalProcessors) {
        placed_ = 0;
        setIndex_ = 0;
    }
    return set;
}

} // namespace KUtils
