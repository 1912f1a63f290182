// The firewall as the firewall functions of the platform layer speak to it: its inbound allowing rules, their
// adding and removal, and whether it is on for the current profiles. The real one calls the firewall's COM
// policy (INetFwPolicy2); tests put one of their own in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Win32 {

// An inbound rule that allows traffic: for an application (its full path) or for a local port of one
// protocol (6 TCP, 17 UDP), in every profile.
struct FirewallRule {
    std::string name;
    std::string application;
    std::string localPorts;
    uint32_t protocol = 0;
    bool enabled = true;
};

class FirewallPolicy {
public:
    virtual ~FirewallPolicy() = default;
    // The inbound allowing rules.
    virtual uint32_t rules(std::vector<FirewallRule>& rulesOut) = 0;
    virtual uint32_t addRule(const FirewallRule& rule) = 0;
    // Removes the rules of this name.
    virtual uint32_t removeRule(const std::string& name) = 0;
    // On when it is on for one of the current profiles.
    virtual uint32_t isOn(bool& onOut) = 0;
    // Switches it for the current profiles.
    virtual uint32_t setOn(bool on) = 0;
};

// The policy the firewall functions use: the replacement when one is set, else a new real one.
std::shared_ptr<FirewallPolicy> firewallPolicy();

// Puts `policy` in place of the real one until it is called with nullptr (tests).
void replaceFirewallPolicy(std::shared_ptr<FirewallPolicy> policy);

// The real policy, on COM for the calling thread while it lives.
std::shared_ptr<FirewallPolicy> makeComFirewallPolicy();

} // namespace Platform::Win32
