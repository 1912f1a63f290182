// The firewall functions on Windows, on the firewall's rules: an application is allowed by an inbound rule
// for its path, a port by one for the port and protocol ("any protocol" as one rule for TCP and one for UDP,
// since a port rule names one protocol). The rules are found by what they allow, not by their name.
#include "platform/Firewall.h"

#include "platform/ErrorCodes.h"
#include "platform/Paths.h"
#include "platform/win32/FirewallPolicy.h"

#include <mutex>

namespace Platform {

namespace {

using Win32::FirewallRule;

std::vector<uint32_t> protocolsOf(FirewallProtocol protocol) {
    switch (protocol) {
    case FirewallProtocol::Tcp:
        return {6};
    case FirewallProtocol::Udp:
        return {17};
    case FirewallProtocol::Any:
        return {6, 17};
    }
    return {};
}

bool validPort(int32_t port, FirewallProtocol protocol) {
    return port >= 1 && port <= 65535 && !protocolsOf(protocol).empty();
}

bool isApplicationRule(const FirewallRule& rule, std::string_view imagePath) {
    return !rule.application.empty() && fileNamesEqual(rule.application, imagePath);
}

bool isPortRule(const FirewallRule& rule, int32_t port, uint32_t protocol) {
    return rule.application.empty() && rule.protocol == protocol && rule.localPorts == std::to_string(port);
}

template <typename Matches>
uint32_t anyEnabled(Win32::FirewallPolicy& policy, Matches matches, bool& foundOut) {
    std::vector<FirewallRule> rules;
    if (uint32_t error = policy.rules(rules))
        return error;
    foundOut = false;
    for (const FirewallRule& rule : rules)
        if (rule.enabled && matches(rule))
            foundOut = true;
    return kErrorSuccess;
}

template <typename Matches>
uint32_t removeMatching(Win32::FirewallPolicy& policy, Matches matches) {
    std::vector<FirewallRule> rules;
    if (uint32_t error = policy.rules(rules))
        return error;
    for (const FirewallRule& rule : rules)
        if (matches(rule))
            if (uint32_t error = policy.removeRule(rule.name))
                return error;
    return kErrorSuccess;
}

} // namespace

namespace Win32 {

namespace {
std::mutex replacementMutex;
std::shared_ptr<FirewallPolicy> replacement;
} // namespace

std::shared_ptr<FirewallPolicy> firewallPolicy() {
    {
        std::lock_guard lock(replacementMutex);
        if (replacement)
            return replacement;
    }
    return makeComFirewallPolicy();
}

void replaceFirewallPolicy(std::shared_ptr<FirewallPolicy> policy) {
    std::lock_guard lock(replacementMutex);
    replacement = std::move(policy);
}

} // namespace Win32

uint32_t addFirewallApplication(std::string_view imagePath, std::string_view name) {
    if (imagePath.empty() || name.empty())
        return kErrorInvalidParameter;
    auto policy = Win32::firewallPolicy();
    bool allowed = false;
    if (uint32_t error = anyEnabled(
            *policy, [&](const FirewallRule& rule) { return isApplicationRule(rule, imagePath); }, allowed))
        return error;
    if (allowed)
        return kErrorSuccess;
    FirewallRule rule;
    rule.name = std::string(name);
    rule.application = std::string(imagePath);
    return policy->addRule(rule);
}

uint32_t removeFirewallApplication(std::string_view imagePath) {
    if (imagePath.empty())
        return kErrorInvalidParameter;
    auto policy = Win32::firewallPolicy();
    return removeMatching(*policy, [&](const FirewallRule& rule) { return isApplicationRule(rule, imagePath); });
}

uint32_t isFirewallApplicationEnabled(std::string_view imagePath, bool& enabledOut) {
    if (imagePath.empty())
        return kErrorInvalidParameter;
    auto policy = Win32::firewallPolicy();
    return anyEnabled(
        *policy, [&](const FirewallRule& rule) { return isApplicationRule(rule, imagePath); }, enabledOut);
}

uint32_t addFirewallPort(int32_t port, FirewallProtocol protocol, std::string_view name) {
    if (!validPort(port, protocol) || name.empty())
        return kErrorInvalidParameter;
    auto policy = Win32::firewallPolicy();
    for (uint32_t code : protocolsOf(protocol)) {
        bool open = false;
        if (uint32_t error = anyEnabled(
                *policy, [&](const FirewallRule& rule) { return isPortRule(rule, port, code); }, open))
            return error;
        if (open)
            continue;
        FirewallRule rule;
        rule.name = std::string(name);
        rule.localPorts = std::to_string(port);
        rule.protocol = code;
        if (uint32_t error = policy->addRule(rule))
            return error;
    }
    return kErrorSuccess;
}

uint32_t removeFirewallPort(int32_t port, FirewallProtocol protocol) {
    if (!validPort(port, protocol))
        return kErrorInvalidParameter;
    auto policy = Win32::firewallPolicy();
    for (uint32_t code : protocolsOf(protocol))
        if (uint32_t error =
                removeMatching(*policy, [&](const FirewallRule& rule) { return isPortRule(rule, port, code); }))
            return error;
    return kErrorSuccess;
}

uint32_t isFirewallPortOpen(int32_t port, FirewallProtocol protocol, bool& openOut) {
    if (!validPort(port, protocol))
        return kErrorInvalidParameter;
    auto policy = Win32::firewallPolicy();
    bool allOpen = true;
    for (uint32_t code : protocolsOf(protocol)) {
        bool open = false;
        if (uint32_t error = anyEnabled(
                *policy, [&](const FirewallRule& rule) { return isPortRule(rule, port, code); }, open))
            return error;
        allOpen = allOpen && open;
    }
    openOut = allOpen;
    return kErrorSuccess;
}

uint32_t setFirewallServiceOn(bool on) {
    return Win32::firewallPolicy()->setOn(on);
}

uint32_t isFirewallServiceOn(bool& onOut) {
    return Win32::firewallPolicy()->isOn(onOut);
}

} // namespace Platform
