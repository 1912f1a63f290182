#include "actions/FirewallActionsOperations.h"

#include "core/Exceptions.h"
#include "platform/ErrorCodes.h"
#include "platform/Firewall.h"

namespace {

Platform::FirewallProtocol protocolCode(uint32_t flags) {
    const uint32_t both = FirewallOperations::kTcp | FirewallOperations::kUdp;
    if ((flags & both) == both)
        return Platform::FirewallProtocol::Any;
    if (flags & FirewallOperations::kTcp)
        return Platform::FirewallProtocol::Tcp;
    if (flags & FirewallOperations::kUdp)
        return Platform::FirewallProtocol::Udp;
    throw GenericError("Invalid firewall protocol or none specified!");
}

// A call that finds the service gone is the same condition as a firewall that cannot be reached at all.
void throwIfServiceOff(uint32_t error) {
    if (error == Platform::kErrorServiceNotActive)
        throw NonFatalError("CoCreateInstance failed (Firewall service stopped/unaccessible)! Error(%d)",
                            static_cast<int>(error));
}

void requireArgument(const char* text, const char* operation) {
    if (!text)
        throw GenericError("Invalid input arguments - FirewallOperations::%s()", operation);
}

} // namespace

FirewallOperations::FirewallOperations() {
    bool on = false;
    const uint32_t error = Platform::isFirewallServiceOn(on);
    if (error == 0 && !on)
        throwIfServiceOff(Platform::kErrorServiceNotActive);
    throwIfServiceOff(error);
    if (error)
        throw GenericError("Getting Local policy failed! Error(%d)", static_cast<int>(error));
    initialised_ = true;
}

void FirewallOperations::requireInitialised() const {
    if (!initialised_)
        throw GenericError("Firewall Operations is not properly initialized!");
}

bool FirewallOperations::appIsEnabled(const char* path) const {
    requireInitialised();
    requireArgument(path, "appIsEnabled");
    bool enabled = false;
    const uint32_t error = Platform::isFirewallApplicationEnabled(path, enabled);
    throwIfServiceOff(error);
    if (error == Platform::kErrorNotFound || error == Platform::kErrorFileNotFound)
        return false;
    if (error)
        throw GenericError("Getting Application Enabled call failed! Error(%d)", static_cast<int>(error));
    return enabled;
}

void FirewallOperations::addApplication(const char* path, const char* name) {
    requireInitialised();
    requireArgument(path, "addApplication");
    requireArgument(name, "addApplication");
    if (appIsEnabled(path))
        return;
    const uint32_t error = Platform::addFirewallApplication(path, name);
    throwIfServiceOff(error);
    if (error)
        throw GenericError("Adding the application %s failed!", name);
}

void FirewallOperations::removeApplication(const char* path) {
    requireInitialised();
    requireArgument(path, "removeApplication");
    const uint32_t error = Platform::removeFirewallApplication(path);
    throwIfServiceOff(error);
    if (error)
        throw GenericError("Removing application %s", path);
}

void FirewallOperations::addPort(int32_t port, uint32_t protocolFlags, const char* name) {
    requireInitialised();
    requireArgument(name, "addPort");
    const Platform::FirewallProtocol protocol = protocolCode(protocolFlags);
    bool open = false;
    uint32_t error = Platform::isFirewallPortOpen(port, protocol, open);
    throwIfServiceOff(error);
    if (error && error != Platform::kErrorNotFound)
        throw GenericError("Getting Globally opened ports failed! Error(%d)", static_cast<int>(error));
    if (open)
        return;
    error = Platform::addFirewallPort(port, protocol, name);
    throwIfServiceOff(error);
    if (error)
        throw GenericError("Adding the port %d failed! Error(%d)", static_cast<int>(port),
                           static_cast<int>(error));
}

void FirewallOperations::removePort(int32_t port, uint32_t protocolFlags) {
    requireInitialised();
    const Platform::FirewallProtocol protocol = protocolCode(protocolFlags);
    const uint32_t error = Platform::removeFirewallPort(port, protocol);
    throwIfServiceOff(error);
    if (error)
        throw GenericError("Removing port %ld! Error (%d)", static_cast<long>(port), static_cast<int>(error));
}
