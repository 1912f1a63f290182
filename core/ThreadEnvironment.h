// The environment variables that steer the thread manager, read into one value:
//   KELP_NUM_THREADS          threads of a job whose thread count is 0 (automatic) when 1 or more (atoi)
//   KELP_USE_THREAD_AFFINITY  0 (atoi): threads are never bound to processors
//   KELP_USE_CPU_GROUPS       0 (exactly one number, "%i"): no processor groups, NUMA nodes of group 0 only
//   KELP_THREADS_IGNORE_NUMA  non-zero ("%i"): processor groups only, no NUMA nodes
// A variable set to an empty text counts as unset, as on Windows.
//
//   KUtils::ThreadEnvironment settings = KUtils::ThreadEnvironment::read();
#pragma once

#include <cstdint>

namespace KUtils {

struct ThreadEnvironment {
    int32_t numThreads = 0;
    bool useThreadAffinity = true;
    bool useCpuGroups = true;
    bool ignoreNuma = false;

    // The variables' present values.
    static ThreadEnvironment read();
    // KELP_THREADS_IGNORE_NUMA as the process read it first; later changes are not seen.
    static bool processIgnoresNuma();
};

} // namespace KUtils
