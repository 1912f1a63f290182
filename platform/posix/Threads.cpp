#include "platform/Threads.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/Errno.h"

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace Platform {

namespace {

// The nice values that stand in for the Windows thread priorities.
constexpr int kNiceNormal = 0;
constexpr int kNiceBelowNormal = 5;

// A kernel processor list ("0-3,8,10-11") as processor numbers; empty when it cannot be read.
std::vector<uint32_t> parseProcessorList(const std::string& text) {
    std::vector<uint32_t> processors;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find(',', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(position, end - position);
        position = end + 1;
        unsigned first = 0;
        unsigned last = 0;
        const int read = std::sscanf(item.c_str(), "%u-%u", &first, &last);
        if (read < 1)
            continue;
        if (read == 1)
            last = first;
        for (unsigned processor = first; processor <= last && processor < 65536; ++processor)
            processors.push_back(processor);
    }
    return processors;
}

std::vector<uint32_t> readProcessorList(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    if (!file || !std::getline(file, text))
        return {};
    return parseProcessorList(text);
}

std::vector<uint32_t> onlineProcessors() {
    std::vector<uint32_t> processors = readProcessorList("/sys/devices/system/cpu/online");
    if (processors.empty()) {
        const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
        for (long processor = 0; processor < count; ++processor)
            processors.push_back(static_cast<uint32_t>(processor));
    }
    return processors;
}

// The NUMA node numbers the kernel lists, in increasing order.
std::vector<uint32_t> numaNodes() {
    std::vector<uint32_t> nodes;
    DIR* directory = ::opendir("/sys/devices/system/node");
    if (!directory)
        return nodes;
    while (const dirent* entry = ::readdir(directory)) {
        unsigned node = 0;
        char rest = 0;
        if (std::sscanf(entry->d_name, "node%u%c", &node, &rest) == 1)
            nodes.push_back(node);
    }
    ::closedir(directory);
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

std::vector<uint32_t> nodeProcessors(uint32_t node) {
    return readProcessorList("/sys/devices/system/node/node" + std::to_string(node) + "/cpulist");
}

// Adds processors to per-group masks of one node, one entry per group, in group order.
void appendGroupMasks(uint32_t node, const std::vector<uint32_t>& processors, std::vector<NumaNodeMask>& masks) {
    std::vector<NumaNodeMask> nodeMasks;
    for (uint32_t processor : processors) {
        const auto group = static_cast<uint16_t>(processor / kProcessorsPerGroup);
        auto found = std::find_if(nodeMasks.begin(), nodeMasks.end(),
                                  [group](const NumaNodeMask& entry) { return entry.group == group; });
        if (found == nodeMasks.end())
            found = nodeMasks.insert(nodeMasks.end(), NumaNodeMask{node, group, 0});
        found->mask |= uint64_t{1} << (processor % kProcessorsPerGroup);
    }
    std::sort(nodeMasks.begin(), nodeMasks.end(),
              [](const NumaNodeMask& left, const NumaNodeMask& right) { return left.group < right.group; });
    masks.insert(masks.end(), nodeMasks.begin(), nodeMasks.end());
}

uint64_t groupZeroMask(const std::vector<uint32_t>& processors) {
    uint64_t mask = 0;
    for (uint32_t processor : processors) {
        if (processor < kProcessorsPerGroup)
            mask |= uint64_t{1} << processor;
    }
    return mask;
}

// The processors the process may run on: those the main thread (whose id is the process id) may use.
struct ProcessorSet {
    cpu_set_t* set = nullptr;
    size_t size = 0;
    int count = 0;

    explicit ProcessorSet(int processors) : set(CPU_ALLOC(processors)), size(CPU_ALLOC_SIZE(processors)), count(processors) {
        if (set)
            CPU_ZERO_S(size, set);
    }
    ProcessorSet(const ProcessorSet&) = delete;
    ProcessorSet& operator=(const ProcessorSet&) = delete;
    ~ProcessorSet() {
        if (set)
            CPU_FREE(set);
    }
};

constexpr int kMaximumProcessors = 65536;

uint32_t readProcessAffinity(ProcessorSet& processors) {
    if (!processors.set)
        return kErrorNotEnoughMemory;
    if (::sched_getaffinity(::getpid(), processors.size, processors.set) != 0)
        return errorFromErrno(errno);
    return kErrorSuccess;
}

} // namespace

uint32_t getSystemProcessorCount() {
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint32_t>(count) : 1;
}

uint16_t getActiveProcessorGroupCount() {
    const std::vector<uint32_t> processors = onlineProcessors();
    if (processors.empty())
        return 0;
    const uint32_t highest = *std::max_element(processors.begin(), processors.end());
    return static_cast<uint16_t>(highest / kProcessorsPerGroup + 1);
}

uint32_t getActiveProcessorCount(uint16_t group) {
    const std::vector<uint32_t> processors = onlineProcessors();
    return static_cast<uint32_t>(std::count_if(processors.begin(), processors.end(), [group](uint32_t processor) {
        return processor / kProcessorsPerGroup == group;
    }));
}

uint32_t getNumaNodeMasks(std::vector<NumaNodeMask>& masks) {
    masks.clear();
    for (uint32_t node : numaNodes())
        appendGroupMasks(node, nodeProcessors(node), masks);
    if (masks.empty())
        appendGroupMasks(0, onlineProcessors(), masks);
    return masks.empty() ? kErrorInvalidFunction : kErrorSuccess;
}

uint32_t getNumaHighestNodeNumber(uint32_t& highest) {
    const std::vector<uint32_t> nodes = numaNodes();
    highest = nodes.empty() ? 0 : nodes.back();
    return kErrorSuccess;
}

uint32_t getNumaNodeProcessorMask(uint32_t node, uint64_t& mask) {
    const std::vector<uint32_t> nodes = numaNodes();
    if (nodes.empty() && node == 0) {
        mask = groupZeroMask(onlineProcessors());
        return kErrorSuccess;
    }
    if (!std::binary_search(nodes.begin(), nodes.end(), node))
        return kErrorInvalidParameter;
    mask = groupZeroMask(nodeProcessors(node));
    return kErrorSuccess;
}

uint32_t getProcessAffinityMask(uint64_t& mask) {
    ProcessorSet processors(kMaximumProcessors);
    if (uint32_t error = readProcessAffinity(processors))
        return error;
    mask = 0;
    for (uint32_t processor = 0; processor < kProcessorsPerGroup; ++processor) {
        if (CPU_ISSET_S(processor, processors.size, processors.set))
            mask |= uint64_t{1} << processor;
    }
    return kErrorSuccess;
}

uint32_t setCurrentThreadAffinity(uint16_t group, uint64_t mask) {
    if (mask == 0)
        return kErrorInvalidParameter;
    const int first = group * static_cast<int>(kProcessorsPerGroup);
    ProcessorSet processors(first + static_cast<int>(kProcessorsPerGroup));
    if (!processors.set)
        return kErrorNotEnoughMemory;
    for (uint32_t bit = 0; bit < kProcessorsPerGroup; ++bit) {
        if (mask & (uint64_t{1} << bit))
            CPU_SET_S(first + bit, processors.size, processors.set);
    }
    const int error = ::pthread_setaffinity_np(::pthread_self(), processors.size, processors.set);
    return error == 0 ? kErrorSuccess : errorFromErrno(error);
}

uint32_t setCurrentThreadAffinityToProcess() {
    ProcessorSet processors(kMaximumProcessors);
    if (uint32_t error = readProcessAffinity(processors))
        return error;
    const int error = ::pthread_setaffinity_np(::pthread_self(), processors.size, processors.set);
    return error == 0 ? kErrorSuccess : errorFromErrno(error);
}

uint32_t setCurrentThreadPriority(ThreadPriority priority) {
    sched_param parameters{};
    const int policy = priority == ThreadPriority::Idle ? SCHED_IDLE : SCHED_OTHER;
    if (int error = ::pthread_setschedparam(::pthread_self(), policy, &parameters))
        return errorFromErrno(error);
    // On Linux a nice value belongs to one thread, addressed by its thread id.
    const int nice = priority == ThreadPriority::BelowNormal ? kNiceBelowNormal : kNiceNormal;
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice) != 0)
        return errorFromErrno(errno);
    return kErrorSuccess;
}

uint32_t getCurrentThreadId() {
    return static_cast<uint32_t>(::gettid());
}

void setCurrentThreadName(std::string_view name) {
    // The kernel keeps 15 bytes of a thread name.
    const std::string kept(name.substr(0, 15));
    ::pthread_setname_np(::pthread_self(), kept.c_str());
}

void setCurrentThreadFastFloatingPoint() {
#if defined(__x86_64__) || defined(__i386__)
    constexpr unsigned kExceptionFlags = 0x3F;
    constexpr unsigned kMaskedFlushToZeroDenormalsAreZero = 0x9FC0;
    _mm_setcsr((_mm_getcsr() & ~kExceptionFlags) | kMaskedFlushToZeroDenormalsAreZero);
#endif
}

} // namespace Platform
