#include "platform/NamedEvents.h"

#include "platform/ErrorCodes.h"
#include "platform/Machine.h"
#include "platform/posix/Errno.h"
#include "platform/posix/ServiceFault.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <semaphore.h>

namespace Platform {

namespace {

constexpr uint32_t kWaitWithoutLimit = 0xFFFFFFFFu;

uint64_t fnv1a(std::string_view text, uint64_t hash) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

uint32_t semaphoreName(std::string_view name, std::string& nameOut) {
    if (name.empty() || name.find('\\') != std::string_view::npos)
        return kErrorInvalidParameter;
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    // The root and the name are separated by a byte a path never holds, so no two pairs share a text.
    uint64_t hash = fnv1a(machine->root(), 0xCBF29CE484222325ull);
    hash = fnv1a(std::string_view("\0", 1), hash);
    hash = fnv1a(name, hash);
    char text[40];
    std::snprintf(text, sizeof text, "/tarvo-event-%016llx", static_cast<unsigned long long>(hash));
    nameOut = text;
    return kErrorSuccess;
}

sem_t* semaphoreOf(void* semaphore) {
    return static_cast<sem_t*>(semaphore);
}

} // namespace

uint32_t NamedEvent::openOrCreate(std::string_view name, bool create, std::unique_ptr<NamedEvent>& eventOut) {
    std::string hostName;
    if (uint32_t error = semaphoreName(name, hostName))
        return error;
    if (uint32_t error = injectedFault(MachineSetting::kEventFault))
        return error;
    bool existed = true;
    sem_t* semaphore = SEM_FAILED;
    if (create) {
        semaphore = ::sem_open(hostName.c_str(), O_CREAT | O_EXCL, 0600, 0);
        existed = semaphore == SEM_FAILED && errno == EEXIST;
        if (semaphore == SEM_FAILED && !existed)
            return errorFromErrno(errno);
    }
    if (semaphore == SEM_FAILED)
        semaphore = ::sem_open(hostName.c_str(), 0);
    if (semaphore == SEM_FAILED)
        return errno == ENOENT ? kErrorFileNotFound : errorFromErrno(errno);
    eventOut.reset(new NamedEvent(semaphore, existed));
    return kErrorSuccess;
}

uint32_t NamedEvent::create(std::string_view name, std::unique_ptr<NamedEvent>& eventOut) {
    return openOrCreate(name, true, eventOut);
}

uint32_t NamedEvent::open(std::string_view name, std::unique_ptr<NamedEvent>& eventOut) {
    return openOrCreate(name, false, eventOut);
}

uint32_t NamedEvent::unlink(std::string_view name) {
    std::string hostName;
    if (uint32_t error = semaphoreName(name, hostName))
        return error;
    if (::sem_unlink(hostName.c_str()) != 0)
        return errno == ENOENT ? kErrorFileNotFound : errorFromErrno(errno);
    return kErrorSuccess;
}

NamedEvent::~NamedEvent() {
    ::sem_close(semaphoreOf(semaphore_));
}

uint32_t NamedEvent::set() {
    int value = 0;
    if (::sem_getvalue(semaphoreOf(semaphore_), &value) != 0)
        return errorFromErrno(errno);
    // An event is set or not; a semaphore counts. Two setters at once may both post, which lets two waits
    // through: the same as a second set that comes just after a wait.
    if (value > 0)
        return kErrorSuccess;
    return ::sem_post(semaphoreOf(semaphore_)) == 0 ? kErrorSuccess : errorFromErrno(errno);
}

uint32_t NamedEvent::wait(uint32_t timeoutMilliseconds) {
    sem_t* semaphore = semaphoreOf(semaphore_);
    if (timeoutMilliseconds == kWaitWithoutLimit) {
        while (::sem_wait(semaphore) != 0)
            if (errno != EINTR)
                return errorFromErrno(errno);
        return kErrorSuccess;
    }
    // sem_clockwait on the monotonic clock, so that a change of the wall clock does not move the deadline.
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(timeoutMilliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(timeoutMilliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (::sem_clockwait(semaphore, CLOCK_MONOTONIC, &deadline) != 0) {
        if (errno == ETIMEDOUT)
            return kWaitTimeout;
        if (errno != EINTR)
            return errorFromErrno(errno);
    }
    return kErrorSuccess;
}

} // namespace Platform
