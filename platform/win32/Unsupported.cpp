// Services the Windows build does not have yet: shell links and Internet shortcuts, symbolic links, the
// firewall and the USB device list. Each reports ERROR_NOT_SUPPORTED, which callers log with its text
// ("The request is not supported."), so that an installation names what it could not do.
#include "platform/ErrorCodes.h"
#include "platform/Firewall.h"
#include "platform/Shortcuts.h"
#include "platform/UsbDevices.h"

namespace Platform {

uint32_t saveShellLink(std::string_view, const ShellLink&) {
    return kErrorNotSupported;
}

uint32_t loadShellLink(std::string_view, ShellLink&) {
    return kErrorNotSupported;
}

uint32_t saveInternetShortcut(std::string_view, std::string_view) {
    return kErrorNotSupported;
}

uint32_t loadInternetShortcut(std::string_view, std::string&) {
    return kErrorNotSupported;
}

uint32_t createSymbolicLink(std::string_view, std::string_view) {
    return kErrorNotSupported;
}

uint32_t addFirewallApplication(std::string_view, std::string_view) {
    return kErrorNotSupported;
}

uint32_t removeFirewallApplication(std::string_view) {
    return kErrorNotSupported;
}

uint32_t isFirewallApplicationEnabled(std::string_view, bool&) {
    return kErrorNotSupported;
}

uint32_t addFirewallPort(int32_t, FirewallProtocol, std::string_view) {
    return kErrorNotSupported;
}

uint32_t removeFirewallPort(int32_t, FirewallProtocol) {
    return kErrorNotSupported;
}

uint32_t isFirewallPortOpen(int32_t, FirewallProtocol, bool&) {
    return kErrorNotSupported;
}

uint32_t setFirewallServiceOn(bool) {
    return kErrorNotSupported;
}

uint32_t isFirewallServiceOn(bool&) {
    return kErrorNotSupported;
}

uint32_t listUsbHardwareIds(std::vector<std::string>&) {
    return kErrorNotSupported;
}

uint32_t isUsbDeviceAttached(uint16_t, uint16_t, bool&) {
    return kErrorNotSupported;
}

} // namespace Platform
