// Processors, NUMA nodes and the calling thread's placement, priority and name through the Win32 calls of
// processor groups.
#include "platform/Threads.h"

#include "platform/ErrorCodes.h"
#include "platform/win32/Text.h"

#include <windows.h>

#include <pmmintrin.h>
#include <xmmintrin.h>

namespace Platform {

uint32_t getSystemProcessorCount() {
    return ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
}

uint16_t getActiveProcessorGroupCount() {
    return ::GetActiveProcessorGroupCount();
}

uint32_t getActiveProcessorCount(uint16_t group) {
    return ::GetActiveProcessorCount(group);
}

uint32_t getNumaNodeMasks(std::vector<NumaNodeMask>& masks) {
    masks.clear();
    ULONG highest = 0;
    if (!::GetNumaHighestNodeNumber(&highest))
        highest = 0;
    for (ULONG node = 0; node <= highest; ++node) {
        GROUP_AFFINITY affinity{};
        if (::GetNumaNodeProcessorMaskEx(static_cast<USHORT>(node), &affinity) && affinity.Mask)
            masks.push_back({node, affinity.Group, static_cast<uint64_t>(affinity.Mask)});
    }
    if (masks.empty()) {
        const uint32_t count = ::GetActiveProcessorCount(0);
        masks.push_back({0, 0, count >= 64 ? ~0ull : (1ull << count) - 1});
    }
    return kErrorSuccess;
}

uint32_t getNumaHighestNodeNumber(uint32_t& highest) {
    ULONG node = 0;
    if (!::GetNumaHighestNodeNumber(&node))
        return ::GetLastError();
    highest = node;
    return kErrorSuccess;
}

uint32_t getNumaNodeProcessorMask(uint32_t node, uint64_t& mask) {
    ULONGLONG found = 0;
    if (node > 255 || !::GetNumaNodeProcessorMask(static_cast<UCHAR>(node), &found))
        return node > 255 ? kErrorInvalidParameter : ::GetLastError();
    mask = found;
    return kErrorSuccess;
}

uint32_t getProcessAffinityMask(uint64_t& mask) {
    DWORD_PTR process = 0, system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system))
        return ::GetLastError();
    mask = process;
    return kErrorSuccess;
}

uint32_t setCurrentThreadAffinity(uint16_t group, uint64_t mask) {
    if (mask == 0)
        return kErrorInvalidParameter;
    GROUP_AFFINITY affinity{};
    affinity.Group = group;
    affinity.Mask = static_cast<KAFFINITY>(mask);
    return ::SetThreadGroupAffinity(::GetCurrentThread(), &affinity, nullptr) ? kErrorSuccess : ::GetLastError();
}

uint32_t setCurrentThreadAffinityToProcess() {
    DWORD_PTR process = 0, system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system))
        return ::GetLastError();
    return ::SetThreadAffinityMask(::GetCurrentThread(), process) ? kErrorSuccess : ::GetLastError();
}

uint32_t setCurrentThreadPriority(ThreadPriority priority) {
    const int value = priority == ThreadPriority::Idle          ? THREAD_PRIORITY_IDLE
                      : priority == ThreadPriority::BelowNormal ? THREAD_PRIORITY_BELOW_NORMAL
                                                                : THREAD_PRIORITY_NORMAL;
    if (!::SetThreadPriority(::GetCurrentThread(), value))
        return ::GetLastError();
    ::SetThreadPriorityBoost(::GetCurrentThread(), TRUE);
    return kErrorSuccess;
}

uint32_t getCurrentThreadId() {
    return ::GetCurrentThreadId();
}

void setCurrentThreadName(std::string_view name) {
    // SetThreadDescription is found at run time: older systems lack it.
    using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto describe = reinterpret_cast<Describe>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (describe)
        describe(::GetCurrentThread(), Win32::widen(name).c_str());
}

void setCurrentThreadFastFloatingPoint() {
    constexpr unsigned kExceptionFlags = 0x3F;
    constexpr unsigned kMaskedFlushToZeroDenormalsAreZero = 0x9FC0;
    _mm_setcsr((_mm_getcsr() & ~kExceptionFlags) | kMaskedFlushToZeroDenormalsAreZero);
}

} // namespace Platform
