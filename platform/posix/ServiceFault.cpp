#include "platform/posix/ServiceFault.h"

#include "platform/ErrorCodes.h"
#include "platform/Machine.h"

#include <charconv>
#include <optional>
#include <string>

namespace Platform {

uint32_t injectedFault(std::string_view name) {
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorSuccess;
    std::optional<std::string> value = machine->settings().get(name);
    if (!value)
        return kErrorSuccess;
    uint32_t code = 0;
    const char* end = value->data() + value->size();
    auto [stop, error] = std::from_chars(value->data(), end, code);
    if (error != std::errc() || stop != end || code == 0)
        return kErrorGenFailure;
    return code;
}

} // namespace Platform
