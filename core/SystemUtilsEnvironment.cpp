/*
 * Reads and writes environment variables by UTF-8 name, treating an empty value like an unset one,
 * and lets an object keep the first reading of one variable for its lifetime.
 */
#include "core/SystemUtilsEnvironment.h"

#include <cerrno>
#include <optional>
#include <string>

#include "platform/Environment.h"
#include "platform/ErrorCodes.h"

namespace KUtils {

int setEnvVariable(const char* name, const char* value) {
    if (!name || !*name)
        return -1;
    const uint32_t code = Platform::setEnvironmentVariable(name, value ? value : "");
    switch (code) {
    case Platform::kErrorSuccess:
        return 0;
    case Platform::kErrorNotEnoughMemory:
    case Platform::kErrorOutOfMemory:
        return ENOMEM;
    default:
        return EINVAL;
    }
}

bool getEnvVariable(const char* name, PString*& out) {
    if (!name || !*name)
        return false;
    const std::optional<std::string> value = Platform::getEnvironmentVariable(name);
    if (!value || value->empty())
        return false;
    PString* text = nullptr;
    PString::fromBytes(text, value->data(), value->size());
    if (!text)
        return false;
    // Reached only once the new text exists, so every false return leaves out as it was.
    PString::moveAssign(out, text);
    return true;
}

EnvVariable::EnvVariable(const char* name, const char* defaultValue)
    : name_(name), defaultValue_(defaultValue) {}

EnvVariable::~EnvVariable() {
    PString::release(value_);
}

PString*& EnvVariable::getValue(PString*& out) {
    // The first caller fills value_ while others wait; afterwards it is only read, so later
    // changes to the environment do not show. The default also steps in when a value was found but
    // no PString could be made of it.
    std::call_once(read_, [this] {
        if (!getEnvVariable(name_, value_))
            PString::fromText(value_, defaultValue_);
    });
    PString::copyHandle(out, value_);
    return out;
}

} // namespace KUtils
