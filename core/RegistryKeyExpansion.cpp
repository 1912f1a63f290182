#include "core/RegistryKeyExpansion.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/Environment.h"

namespace KUtils {

namespace {

// The value of a set, non-empty variable (Windows keeps no empty ones); nothing otherwise.
std::optional<std::string> valueOf(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    std::optional<std::string> value = Platform::getEnvironmentVariable(name);
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

} // namespace

bool expandEnvironmentReferences(const char* text, PString*& out) {
    if (!text) {
        PString::release(out);
        return true;
    }
    const std::string_view source(text);
    std::string expanded;
    expanded.reserve(source.size());
    size_t position = 0;
    while (position < source.size()) {
        const size_t opening = source.find('%', position);
        if (opening == std::string_view::npos) {
            expanded.append(source.substr(position));
            break;
        }
        expanded.append(source.substr(position, opening - position));
        const size_t closing = source.find('%', opening + 1);
        if (closing == std::string_view::npos) {
            expanded.append(source.substr(opening));
            break;
        }
        if (std::optional<std::string> value = valueOf(source.substr(opening + 1, closing - opening - 1)))
            expanded.append(*value);
        else
            expanded.append(source.substr(opening, closing - opening + 1));
        position = closing + 1;
    }
    PString* result = nullptr;
    PString::fromBytes(result, expanded.data(), expanded.size());
    if (!result || !result->buffer) {
        PString::release(result);
        return false;
    }
    PString::moveAssign(out, result);
    return true;
}

} // namespace KUtils
