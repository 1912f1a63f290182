#include "core/ThreadManager.h"

#include <new>

#include "core/WinThreadManager.h"

namespace KUtils {

ThreadProcedure::~ThreadProcedure() = default;

const char* ThreadProcedure::getName() {
    return nullptr;
}

void ThreadProcedure::requestStop() {}

MultiThreadProcedure::~MultiThreadProcedure() = default;

const char* MultiThreadProcedure::getName() {
    return nullptr;
}

ThreadManager::~ThreadManager() = default;

MemoryTracked* ThreadManager::getMemoryTracked() {
    return nullptr;
}

ThreadManager* createThreadManager() {
    return new (std::nothrow) WinThreadManager();
}

} // namespace KUtils
