// Named events that processes of one machine share, such as the start and end signals between an installer
// and the uninstaller it starts. On this system an event is a POSIX named semaphore whose name is made from a
// hash of the machine's root and the event's name, so that machines never see each other's events.
// An event is auto-reset: one wait takes a set; setting a set event changes nothing.
//
//   std::unique_ptr<Platform::NamedEvent> started;
//   if (uint32_t error = Platform::NamedEvent::create("UninstallerStart", started)) ...
//   if (started->wait(60000) == Platform::kWaitTimeout) ...
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

namespace MachineSetting {
// A Windows error code that every creating and opening of an event fails with (tests).
inline constexpr std::string_view kEventFault = "eventFault";
} // namespace MachineSetting

class NamedEvent {
public:
    // Creates the event, not set, or opens it when it exists (then alreadyExisted() is true).
    // 87 for an empty name or one holding '\' (Windows keeps such names for its namespaces).
    static uint32_t create(std::string_view name, std::unique_ptr<NamedEvent>& eventOut);
    // Opens an existing event: 2 when there is none.
    static uint32_t open(std::string_view name, std::unique_ptr<NamedEvent>& eventOut);
    // Removes the name: later opens fail; objects already open keep working. 2 when there is none.
    static uint32_t unlink(std::string_view name);

    ~NamedEvent(); // closes it
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    bool alreadyExisted() const { return alreadyExisted_; }
    uint32_t set();
    // ERROR_SUCCESS when the event was set (and it is reset), WAIT_TIMEOUT when the time ran out first;
    // kInfiniteWait (0xFFFFFFFF) waits without limit.
    uint32_t wait(uint32_t timeoutMilliseconds);

private:
    NamedEvent(void* semaphore, bool alreadyExisted)
        : semaphore_(semaphore), alreadyExisted_(alreadyExisted) {}
    static uint32_t openOrCreate(std::string_view name, bool create, std::unique_ptr<NamedEvent>& eventOut);

    void* semaphore_;
    bool alreadyExisted_;
};

} // namespace Platform
