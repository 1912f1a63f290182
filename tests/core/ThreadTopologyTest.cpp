#include "core/ThreadTopology.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KUtils::ProcessorSet;
using KUtils::ProcessorSets;
using Platform::NumaNodeMask;

// A machine described by the test.
class FakeTopology : public KUtils::ProcessorTopology {
public:
    uint32_t systemProcessors = 6;
    std::vector<uint32_t> groupProcessors;     // processors per active group
    std::vector<NumaNodeMask> nodeMasks;       // what the node query answers
    bool nodeQueryFails = false;
    std::vector<uint64_t> groupZeroNodeMasks;  // node n's processors in group 0
    int failingNode = -1;
    uint64_t processMask = ~uint64_t{0};

    uint32_t systemProcessorCount() override { return systemProcessors; }
    uint16_t activeGroupCount() override { return static_cast<uint16_t>(groupProcessors.size()); }
    uint32_t activeProcessorCount(uint16_t group) override { return groupProcessors.at(group); }
    bool numaNodeMasks(std::vector<NumaNodeMask>& masks) override {
        masks = nodeMasks;
        return !nodeQueryFails;
    }
    bool numaHighestNode(uint32_t& highest) override {
        if (groupZeroNodeMasks.empty())
            return false;
        highest = static_cast<uint32_t>(groupZeroNodeMasks.size() - 1);
        return true;
    }
    bool numaNodeProcessorMask(uint32_t node, uint64_t& mask) override {
        if (static_cast<int>(node) == failingNode || node >= groupZeroNodeMasks.size())
            return false;
        mask = groupZeroNodeMasks[node];
        return true;
    }
    bool processAffinityMask(uint64_t& mask) override {
        mask = processMask;
        return true;
    }
};

std::vector<uint64_t> masksOf(const ProcessorSets& sets) {
    std::vector<uint64_t> masks;
    for (const ProcessorSet& set : sets.sets)
        masks.push_back(set.mask);
    return masks;
}

// The sets the threads of one job get, in order (mask 0xFF.. for a thread that is not placed).
std::vector<uint64_t> placements(const ProcessorSets& sets, int threads) {
    KUtils::ThreadPlacement placement(sets);
    std::vector<uint64_t> result;
    for (int thread = 0; thread < threads; ++thread) {
        const ProcessorSet* set = placement.next();
        result.push_back(set ? set->mask : ~uint64_t{0});
    }
    return result;
}

TEST(ThreadTopology, NumaNodesGiveOneSetPerNodeAndGroupAndThreadsFillEachInTurn) {
    FakeTopology machine;
    machine.nodeMasks = {{0, 0, 0x3}, {1, 0, 0x0}, {2, 1, 0xF0}};  // an empty node in the middle
    const ProcessorSets sets = KUtils::computeProcessorSets(machine, {true, true}, false);

    EXPECT_EQ(masksOf(sets), (std::vector<uint64_t>{0x3, 0x0, 0xF0}));
    EXPECT_EQ(sets.nonEmptySets, 2u);
    EXPECT_EQ(sets.totalProcessors, 6u);
    EXPECT_EQ(sets.sets[2].group, 1);
    EXPECT_EQ(sets.sets[2].cumulativeCount, 6u);
    // Two threads on the first node, four on the last, then round again; the empty node gets none.
    EXPECT_EQ(placements(sets, 8), (std::vector<uint64_t>{0x3, 0x3, 0xF0, 0xF0, 0xF0, 0xF0, 0x3, 0x3}));
}

TEST(ThreadTopology, IgnoringNumaGivesOneWholeSetPerProcessorGroup) {
    FakeTopology machine;
    machine.groupProcessors = {64, 16};
    machine.nodeMasks = {{0, 0, 0x3}, {1, 0, 0xC}};
    const ProcessorSets sets = KUtils::computeProcessorSets(machine, {false, false}, true);

    EXPECT_EQ(masksOf(sets), (std::vector<uint64_t>{0, 0}));
    EXPECT_EQ(sets.nonEmptySets, 2u);
    EXPECT_EQ(sets.totalProcessors, 80u);
    EXPECT_EQ(sets.sets[1].group, 1);
    EXPECT_EQ(KUtils::countProcessors(machine, false, true), 80u);
}

TEST(ThreadTopology, WithoutProcessorGroupsTheNodesOfGroupZeroWithinTheProcessAreUsed) {
    FakeTopology machine;
    machine.nodeMasks = {{0, 0, 0xF}, {1, 0, 0xF0}};
    machine.groupZeroNodeMasks = {0x0F, 0xF0};
    machine.processMask = 0x3C;
    const ProcessorSets sets = KUtils::computeProcessorSets(machine, {true, false}, false);

    EXPECT_EQ(masksOf(sets), (std::vector<uint64_t>{0x0C, 0x30}));
    EXPECT_EQ(sets.nonEmptySets, 2u);
    EXPECT_EQ(sets.totalProcessors, 4u);

    machine.failingNode = 1;
    EXPECT_TRUE(KUtils::computeProcessorSets(machine, {true, false}, false).sets.empty());
    machine.failingNode = -1;
    machine.groupZeroNodeMasks = {0xFF};  // a single node: nothing to spread over
    EXPECT_TRUE(KUtils::computeProcessorSets(machine, {true, false}, false).sets.empty());
}

TEST(ThreadTopology, WithoutAffinityOrWithOneSetNoThreadIsPlaced) {
    FakeTopology machine;
    machine.nodeMasks = {{0, 0, 0xF}, {1, 0, 0xF0}};
    machine.groupZeroNodeMasks = {0x0F, 0xF0};
    const ProcessorSets unplaced = KUtils::computeProcessorSets(machine, {false, false}, false);
    EXPECT_TRUE(unplaced.sets.empty());
    EXPECT_EQ(placements(unplaced, 2), (std::vector<uint64_t>{~uint64_t{0}, ~uint64_t{0}}));

    machine.nodeMasks = {{0, 0, 0xFF}};
    const ProcessorSets oneNode = KUtils::computeProcessorSets(machine, {true, true}, false);
    EXPECT_EQ(oneNode.nonEmptySets, 1u);
    EXPECT_EQ(placements(oneNode, 1), (std::vector<uint64_t>{~uint64_t{0}}));
}

TEST(ThreadTopology, TheAutomaticProcessorCountFollowsPlacementAndNuma) {
    FakeTopology machine;
    machine.systemProcessors = 6;
    machine.groupProcessors = {4};
    machine.nodeMasks = {{0, 0, 0x7}, {1, 0, 0x70}};

    EXPECT_EQ(KUtils::countProcessors(machine, false, false), 6u);  // bits of every node
    EXPECT_EQ(KUtils::countProcessors(machine, false, true), 4u);   // processors of every group
    EXPECT_EQ(KUtils::countProcessors(machine, true, true), 6u);    // placement ignored: the system count
    machine.systemProcessors = 9;
    machine.nodeQueryFails = true;
    EXPECT_EQ(KUtils::countProcessors(machine, false, false), 9u);
}

TEST(ThreadTopology, ThisMachineHasProcessorsAndAtLeastOneNode) {
    KUtils::ProcessorTopology& machine = KUtils::systemProcessorTopology();
    EXPECT_GE(machine.systemProcessorCount(), 1u);
    EXPECT_GE(machine.activeGroupCount(), 1u);
    std::vector<NumaNodeMask> nodes;
    ASSERT_TRUE(machine.numaNodeMasks(nodes));
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(KUtils::countProcessors(machine, false, false), machine.systemProcessorCount());
}

} // namespace
