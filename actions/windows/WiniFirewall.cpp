// The Windows installer's firewall operations: each makes a FirewallOperations object for its one call and
// turns what it throws into the three-valued result and one log line.
#include "actions/windows/Wini.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "actions/ActionLog.h"
#include "actions/FirewallActions.h"
#include "actions/FirewallActionsOperations.h"
#include "core/Exceptions.h"
#include "core/PConsole.h"
#include "description/InstallerUI.h"

namespace {

// Runs one firewall call: 0 done, 1 the firewall is not reachable (a warning), 2 any other failure.
template <class Call>
int32_t runFirewallCall(const Installer& installer, const char* kind, Call&& call) {
    PConsole* sink = installer.getLogSink();
    try {
        FirewallOperations firewall;
        return call(firewall);
    } catch (const NonFatalError& unreachable) {
        if (sink)
            sink->print("WARNING: (Firewall %s) %s", kind, unreachable.getMessage());
        return kFirewallServiceOff;
    } catch (const GenericError& failure) {
        if (sink)
            sink->print("ERROR: (Firewall %s) %s", kind, failure.getMessage());
        return kFirewallFailed;
    }
}

// Both protocols make two rules, told apart by the protocol after the name.
std::string portRuleName(const FirewallPortRule& rule, const char* suffix) {
    std::string name(rule.name, strnlen(rule.name, sizeof rule.name));
    const uint32_t both = FirewallPortRule::kTcp | FirewallPortRule::kUdp;
    if ((rule.protocols & both) == both)
        name += suffix;
    return name;
}

} // namespace

int32_t Wini::addFirewallApplication(const char* path, const char* ruleName) {
    if (!path || !ruleName)
        return kFirewallFailed;
    return runFirewallCall(*this, "App", [&](FirewallOperations& firewall) {
        firewall.addApplication(path, ruleName);
        return kFirewallDone;
    });
}

int32_t Wini::removeFirewallApplicationRule(const char* path) {
    if (!path)
        return kFirewallFailed;
    return runFirewallCall(*this, "App", [&](FirewallOperations& firewall) {
        firewall.removeApplication(path);
        return kFirewallDone;
    });
}

int32_t Wini::addFirewallPort(const FirewallPortRule& rule) {
    return runFirewallCall(*this, "Port", [&](FirewallOperations& firewall) {
        int32_t result = kFirewallFailed;
        if (rule.protocols & FirewallPortRule::kTcp) {
            firewall.addPort(rule.port, FirewallPortRule::kTcp, portRuleName(rule, " TCP").c_str());
            result = kFirewallDone;
        }
        if (rule.protocols & FirewallPortRule::kUdp) {
            firewall.addPort(rule.port, FirewallPortRule::kUdp, portRuleName(rule, " UDP").c_str());
            result = kFirewallDone;
        }
        return result;
    });
}

int32_t Wini::removeFirewallPortRule(const FirewallPortRule& rule) {
    return runFirewallCall(*this, "Port", [&](FirewallOperations& firewall) {
        int32_t result = kFirewallFailed;
        for (uint32_t bit : {FirewallPortRule::kTcp, FirewallPortRule::kUdp}) {
            if (rule.protocols & bit) {
                firewall.removePort(rule.port, bit);
                result = kFirewallDone;
            }
        }
        return result;
    });
}

int32_t Wini::removeFirewallPort(const char* record) {
    if (!record)
        return kFirewallFailed;
    const std::string text = record;
    const size_t firstTab = text.find('\t');
    const std::string rest = firstTab == std::string::npos ? std::string() : text.substr(firstTab + 1);
    const size_t secondTab = rest.find('\t');
    const std::string name = secondTab == std::string::npos ? std::string() : rest.substr(secondTab + 1);
    PConsole* sink = getLogSink();
    if (rest.empty() || name.empty()) {
        if (sink)
            sink->print("ERROR: (Firewall Port) Invalid firewall port action log entry: \"%s\"", record);
        return kFirewallFailed;
    }
    int32_t unknown = 0;
    FirewallPortRule rule;
    rule.protocols = parseFirewallProtocols(rest.substr(0, secondTab).c_str(), &unknown);
    for (int32_t i = 0; sink && i < unknown; ++i)
        sink->print("WARNING: Malformed action log entry for firewall port: \"%s\"", record);
    rule.port = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    return removeFirewallPortRule(rule);
}

int32_t Wini::removeRecordedFirewallRule(const char* fieldText, RecordedRuleKind& kind, std::string& argument) {
    kind = RecordedRuleKind::kUnknown;
    argument.clear();
    if (!fieldText)
        return kFirewallFailed;
    const std::string text = std::string(fieldText).substr(0, ActionLog::kMaxLineLength);
    const size_t tab = text.find('\t');
    const size_t restStart = tab == std::string::npos ? std::string::npos : text.find_first_not_of('\t', tab);
    argument = restStart == std::string::npos ? std::string() : text.substr(restStart);
    if (text.rfind("APP", 0) == 0) {
        kind = RecordedRuleKind::kApplication;
        return argument.empty() ? kFirewallFailed : removeFirewallApplicationRule(argument.c_str());
    }
    if (text.rfind("PORT", 0) == 0) {
        kind = RecordedRuleKind::kPort;
        return removeFirewallPort(argument.c_str());
    }
    return kFirewallFailed;
}

bool Wini::undoFirewallEntry(const char* fieldText, InstallerUI*) {
    RecordedRuleKind kind;
    std::string argument;
    return removeRecordedFirewallRule(fieldText, kind, argument) == kFirewallDone && kind != RecordedRuleKind::kUnknown;
}

bool Wini::removeFirewallRecord(const char* fieldText, InstallerUI* ui) {
    RecordedRuleKind kind;
    std::string argument;
    const int32_t result = removeRecordedFirewallRule(fieldText, kind, argument);
    if (kind == RecordedRuleKind::kUnknown)
        return false;
    std::string line;
    if (result == kFirewallServiceOff) {
        line = "Firewall: Service is NOT switched on and no exceptions can be removed!";
    } else {
        line = result == kFirewallDone ? "Removed" : "FAILED to remove";
        line += kind == RecordedRuleKind::kApplication ? " application from firewall: " : " port from firewall: ";
        line += argument;
    }
    if (ui)
        ui->appendRunningText(line.c_str(), false);
    return result != kFirewallFailed;
}

int32_t Wini::addFirewallRules(PConsole& actionLog, InstallerUI* ui) {
    return ::addFirewallRules(*this, actionLog, ui);
}
