// What the thread manager needs of the operating system: the processors and how they are grouped, the
// NUMA nodes, and the placement, priority, name and floating-point mode of the calling thread.
//
// Processors are numbered the Windows way, in groups of up to 64: processor p is bit p % 64 of the mask
// of group p / 64. Results that can fail are Windows error codes (0 = success).
//
//   std::vector<Platform::NumaNodeMask> nodes;
//   if (Platform::getNumaNodeMasks(nodes) == 0) ...
//   Platform::setCurrentThreadAffinity(node.group, node.mask);
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

inline constexpr uint32_t kProcessorsPerGroup = 64;

// The processors of one NUMA node within one processor group.
struct NumaNodeMask {
    uint32_t node;
    uint16_t group;
    uint64_t mask;
};

// Processors the system has online, whatever the process may use.
uint32_t getSystemProcessorCount();

// Processor groups that hold at least one online processor, and the online processors of one group.
uint16_t getActiveProcessorGroupCount();
uint32_t getActiveProcessorCount(uint16_t group);

// Every NUMA node's processors, node by node, one entry for each group a node spans. A system without
// NUMA information answers one node 0 holding every online processor.
uint32_t getNumaNodeMasks(std::vector<NumaNodeMask>& masks);

// The highest NUMA node number, and one node's processors within group 0.
uint32_t getNumaHighestNodeNumber(uint32_t& highest);
uint32_t getNumaNodeProcessorMask(uint32_t node, uint64_t& mask);

// The processors of group 0 that the process may run on.
uint32_t getProcessAffinityMask(uint64_t& mask);

// Binds the calling thread to the processors of the mask in one group.
uint32_t setCurrentThreadAffinity(uint16_t group, uint64_t mask);
// Lets the calling thread run on every processor the process may use again.
uint32_t setCurrentThreadAffinityToProcess();

enum class ThreadPriority { Normal, BelowNormal, Idle };

// The scheduling priority of the calling thread. Threads on this system get no priority boost.
uint32_t setCurrentThreadPriority(ThreadPriority priority);

// The operating system's id of the calling thread (as log lines show it).
uint32_t getCurrentThreadId();

// Names the calling thread for a debugger (cut to what the system keeps).
void setCurrentThreadName(std::string_view name);

// Masks every floating-point exception of the calling thread and turns flush-to-zero and
// denormals-are-zero on, so that denormal values never slow its work.
void setCurrentThreadFastFloatingPoint();

} // namespace Platform
