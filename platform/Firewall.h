// The firewall of the machine: its authorised applications, its globally open ports, and whether its service
// is on. On this system they are tables of the machine's database (machine.db, beside the registry's), each
// call one transaction. With the service off, or the machine setting MachineSetting::kFirewallOff, every
// call fails with ERROR_SERVICE_NOT_ACTIVE, as Windows does when the service cannot be reached. On Windows
// they are inbound rules of the system's firewall (platform/win32/FirewallPolicy.h).
//
//   if (uint32_t error = Platform::addFirewallApplication("C:\\Program Files\\App\\app.exe", "App")) ...
//   if (uint32_t error = Platform::addFirewallPort(8080, Platform::FirewallProtocol::Tcp, "App TCP")) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// The protocol codes of a port rule, as the firewall numbers them.
enum class FirewallProtocol : uint32_t { Tcp = 6, Udp = 17, Any = 256 };

// An application is keyed by its full Windows path, compared without regard to case. Adding one that is
// there already changes nothing; removing one that is not there succeeds. 87 for an empty path or name.
uint32_t addFirewallApplication(std::string_view imagePath, std::string_view name);
uint32_t removeFirewallApplication(std::string_view imagePath);
uint32_t isFirewallApplicationEnabled(std::string_view imagePath, bool& enabledOut);

// A port rule is keyed by port and protocol; adding one that is open already changes nothing, removing one
// that is not there succeeds. 87 for a port outside 1..65535, an unknown protocol or an empty name.
uint32_t addFirewallPort(int32_t port, FirewallProtocol protocol, std::string_view name);
uint32_t removeFirewallPort(int32_t port, FirewallProtocol protocol);
uint32_t isFirewallPortOpen(int32_t port, FirewallProtocol protocol, bool& openOut);

// The firewall service, on for a new machine. Switching it is possible while the kFirewallOff setting holds.
uint32_t setFirewallServiceOn(bool on);
uint32_t isFirewallServiceOn(bool& onOut);

} // namespace Platform
