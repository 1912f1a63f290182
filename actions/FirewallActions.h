// The firewall action of an installation: the children of the description's first Firewall element become
// open ports (Port) and authorised applications (Application) through the installer's firewall operations,
// and each rule this action creates is recorded in the action log as a FIREWALL record ("PORT", port,
// protocols, name; or "APP", path) before the rule is added, so that the uninstallation removes exactly it.
//
//   int32_t result = addFirewallRules(installer, installer.actionLogSink(), ui);   // 0, or -1: a rule failed
//
// A firewall whose service is off is reported, but is no error: nothing is recorded for it.
#pragma once

#include <cstdint>

class Installer;
class InstallerUI;
class PConsole;

// A port rule as the installer's addFirewallPort takes it.
struct FirewallPortRule {
    static constexpr uint32_t kTcp = 1;
    static constexpr uint32_t kUdp = 2;
    static constexpr int32_t kNameSize = 512;

    int32_t port = 0;
    char name[kNameSize] = {};
    uint32_t protocols = 0;
};

// Results of the installer's firewall operations.
inline constexpr int32_t kFirewallDone = 0;
inline constexpr int32_t kFirewallServiceOff = 1;
inline constexpr int32_t kFirewallFailed = 2;

// The protocol bits of a ";"-separated list of "TCP" and "UDP" (compared exactly); an empty list item is
// passed over and any other item counted in `unknownItems` (when given).
uint32_t parseFirewallProtocols(const char* list, int32_t* unknownItems);

int32_t addFirewallRules(Installer& installer, PConsole& actionLog, InstallerUI* ui);
