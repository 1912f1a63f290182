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
        return ERROR_SUCCESS;
    std::optional<std::string> value = machine->settings().get(name);
    if (!value)
        return ERROR_SUCCESS;
    uint32_t code = 0;
    const char* end = value->data() + value->size();
    auto [stop, error] = std::from_chars(value->data(), end, code);
    if (error != std::errc() || stop != end || code == 0)
        return ERROR_GEN_FAILURE;
    return code;
}

} // namespace Platform
