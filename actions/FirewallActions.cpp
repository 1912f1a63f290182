#include "actions/FirewallActions.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "actions/ActionLog.h"
#include "actions/BackupFileSteps.h"
#include "core/InstallerTexts.h"
#include "core/PConsole.h"
#include "core/SystemUtilsPaths.h"
#include "description/DescriptionAttributes.h"
#include "description/Installer.h"
#include "description/InstallerUI.h"
#include "platform/ErrorCodes.h"
#include "platform/Firewall.h"

namespace {

constexpr const char* kBothProtocols = "TCP;UDP";
constexpr int32_t kHighestPort = 65535;

void logLine(const Installer& installer, const char* line) {
    if (PConsole* sink = installer.getLogSink())
        sink->print("%s", line);
}

// Reports one rule's outcome to the user interface and, unless it was added, to the error list.
void reportRule(Installer& installer, InstallerUI* ui, int32_t result, const std::string& addedText) {
    std::string text;
    if (result == kFirewallServiceOff)
        text = "Firewall: Service is NOT switched on and no exceptions can be added!";
    else
        text = "Firewall: " + std::string(result == kFirewallDone ? "Added" : "FAILED to add") + addedText;
    if (ui)
        ui->appendRunningText(text.c_str(), false);
    if (result != kFirewallDone)
        addErrorText(installer, text.c_str());
}

// The protocols of a port rule that are not open yet; kFirewallServiceOff when the firewall cannot be
// reached, kFirewallFailed when it cannot be asked about this rule. An open rule was not made by this
// installation and is neither recorded nor touched.
int32_t missingProtocols(const FirewallPortRule& rule, uint32_t& missing) {
    missing = 0;
    for (uint32_t bit : {FirewallPortRule::kTcp, FirewallPortRule::kUdp}) {
        if (!(rule.protocols & bit))
            continue;
        bool open = false;
        const uint32_t error = Platform::isFirewallPortOpen(
            rule.port,
            bit == FirewallPortRule::kTcp ? Platform::FirewallProtocol::Tcp : Platform::FirewallProtocol::Udp,
            open);
        if (error == Platform::kErrorServiceNotActive)
            return kFirewallServiceOff;
        if (error)
            return kFirewallFailed;
        if (!open)
            missing |= bit;
    }
    return kFirewallDone;
}

const char* protocolText(uint32_t bits, const char* asWritten, uint32_t asked) {
    if (bits == asked)
        return asWritten;
    return bits == FirewallPortRule::kTcp ? "TCP" : "UDP";
}

// The leading decimal number of the attribute as a port, 0 .. 65535; -1 for anything else (no digits, a
// sign, a number too large), which must never reach the firewall as a wrapped value.
int32_t parsePortNumber(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text < '0' || *text > '9')
        return -1;
    int32_t port = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        port = port * 10 + (*text - '0');
        if (port > kHighestPort)
            return -1;
    }
    return port;
}

int32_t addPortRule(Installer& installer, PConsole& actionLog, InstallerUI* ui, int32_t tag) {
    const PXML& document = installer.description();
    const char* portText = findAttribute(document, tag, "Port");
    if (!portText)
        return 0;
    FirewallPortRule rule;
    copyStringN(rule.name, document.tags[tag].text, FirewallPortRule::kNameSize);
    rule.port = parsePortNumber(portText);
    if (rule.port < 0) {
        reportRule(installer, ui, kFirewallFailed, std::string(" ") + rule.name + " port " + portText);
        if (PConsole* sink = installer.getLogSink())
            sink->print("ERROR: Invalid firewall port: \"%s\" (%s)", portText, rule.name);
        return -1;
    }
    const char* protocolAttribute = findAttribute(document, tag, "Protocol");
    int32_t unknown = 0;
    rule.protocols = protocolAttribute ? parseFirewallProtocols(protocolAttribute, &unknown)
                                       : FirewallPortRule::kTcp | FirewallPortRule::kUdp;
    for (int32_t i = 0; i < unknown; ++i)
        logLine(installer, "WARNING: (Firewall): Unrecognized attribute token for protocol specification");
    const char* protocols = protocolAttribute ? protocolAttribute : kBothProtocols;

    uint32_t missing = 0;
    int32_t result = missingProtocols(rule, missing);
    const std::string port = std::to_string(rule.port);
    KUtils::ErrorRecord* error = nullptr;
    if (rule.protocols == 0 || result == kFirewallFailed) {
        // The firewall refuses this rule; the attempt reports why. Should it succeed, it is recorded now.
        result = installer.addFirewallPort(rule);
        if (result == kFirewallDone && ActionLog::writeRecord(error, actionLog, ActionLog::kFirewall,
                                                              {"PORT", port.c_str(), protocols, rule.name})) {
            // Unrecorded, the uninstallation would leave the port open.
            installer.removeFirewallPort(rule);
            result = kFirewallFailed;
        }
    } else if (result == kFirewallDone && missing != 0) {
        if (ActionLog::writeRecord(
                error, actionLog, ActionLog::kFirewall,
                {"PORT", port.c_str(), protocolText(missing, protocols, rule.protocols), rule.name})) {
            result = kFirewallFailed;
        } else {
            FirewallPortRule created = rule;
            created.protocols = missing;
            result = installer.addFirewallPort(created);
        }
    }
    KUtils::releaseError(error);
    char added[FirewallPortRule::kNameSize + 32];
    std::snprintf(added, sizeof added, " %s port %ld", rule.name, static_cast<long>(rule.port));
    reportRule(installer, ui, result, added);
    if (result != kFirewallFailed)
        return 0;
    if (PConsole* sink = installer.getLogSink())
        sink->print("ERROR: Adding firewall port: %ld (%s)", static_cast<long>(rule.port), rule.name);
    return -1;
}

int32_t addApplicationRule(Installer& installer, PConsole& actionLog, InstallerUI* ui, int32_t tag) {
    const PXML& document = installer.description();
    const char* target = findAttribute(document, tag, "Target");
    if (!target)
        return 0;
    const char* name = document.tags[tag].text;
    char path[Installer::kPathSize] = {};
    installer.getVariableManager()->expandExpression(target, path, sizeof path, false);
    KUtils::normalizePath(path);

    bool enabled = false;
    const uint32_t query = Platform::isFirewallApplicationEnabled(path, enabled);
    int32_t result = kFirewallDone;
    if (query == Platform::kErrorServiceNotActive) {
        result = kFirewallServiceOff;
    } else if (query != 0 || !enabled) {
        KUtils::ErrorRecord* error = nullptr;
        if (ActionLog::writeRecord(error, actionLog, ActionLog::kFirewall, {"APP", path})) {
            KUtils::releaseError(error);
            result = kFirewallFailed;
        } else {
            result = installer.addFirewallApplication(path, name);
        }
    }
    reportRule(installer, ui, result, std::string(" ") + name + " exception for application: " + path);
    if (result != kFirewallFailed)
        return 0;
    if (PConsole* sink = installer.getLogSink())
        sink->print("ERROR: Adding firewall app: %s (%s)", path, name);
    return -1;
}

} // namespace

uint32_t parseFirewallProtocols(const char* list, int32_t* unknownItems) {
    uint32_t bits = 0;
    if (unknownItems)
        *unknownItems = 0;
    if (!list)
        return 0;
    std::string rest = list;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(';', start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string item = rest.substr(start, end - start);
        if (item == "TCP")
            bits |= FirewallPortRule::kTcp;
        else if (item == "UDP")
            bits |= FirewallPortRule::kUdp;
        else if (!item.empty() && unknownItems)
            ++*unknownItems;
        start = end + 1;
    }
    return bits;
}

int32_t addFirewallRules(Installer& installer, PConsole& actionLog, InstallerUI* ui) {
    const PXML& document = installer.description();
    const int32_t firewall = document.findNextTagByName("Firewall", -1);
    if (firewall < 0)
        return 0;
    PIntArray children(16);
    document.getChildTags(firewall, children);
    int32_t result = 0;
    for (int32_t i = 0; i < children.count; ++i) {
        const int32_t tag = children[i];
        const PXMLTag& child = document.tags[tag];
        if (!child.text || !child.text[0] || !child.name)
            continue;
        if (installer.getVariableManager()->evaluateCondition(findAttribute(document, tag, "Condition")) == 0)
            continue;
        int32_t ruleResult = 0;
        if (std::strcmp(child.name, "Port") == 0)
            ruleResult = addPortRule(installer, actionLog, ui, tag);
        else if (std::strcmp(child.name, "Application") == 0)
            ruleResult = addApplicationRule(installer, actionLog, ui, tag);
        if (ruleResult != 0)
            result = -1;
    }
    if (ui)
        ui->appendRunningText(nullptr, true);
    return result;
}
