/*
 * Adds and removes firewall exceptions for applications and ports through the installer, then asks
 * the platform's firewall whether they took effect. The direct calls answer with kFirewallDone,
 * kFirewallFailed or kFirewallServiceOff. undoFirewallEntry and removeFirewallRecord take a whole
 * record, choose the kind by its first field, APP or PORT, and answer with a bool. They treat a
 * stopped service differently: the undo fails, while the removal at uninstallation passes and
 * shows a line.
 */
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actions/FirewallActions.h"
#include "platform/Firewall.h"
#include "platform/MachineSettings.h"
#include "tests/actions/SystemActionsTestSupport.h"

namespace {

// The port counts as open when the query itself succeeds, with 0, and also reports it open; a
// failed query reads as closed.
bool portOpen(int32_t port, Platform::FirewallProtocol protocol) {
    bool open = false;
    return Platform::isFirewallPortOpen(port, protocol, open) == 0 && open;
}

FirewallPortRule portRule(int32_t port, const char* name, uint32_t protocols) {
    FirewallPortRule rule;
    rule.port = port;
    // Copying at most the size less one leaves the array's last byte alone, whatever the length of
    // the name.
    std::strncpy(rule.name, name, sizeof rule.name - 1);
    // A set of bits: 3 opens the port for both TCP and UDP, and 0 names no protocol and is
    // refused.
    rule.protocols = protocols;
    return rule;
}

} // namespace

using WiniFirewall = SystemActionsMachine;

TEST_F(WiniFirewall, ApplicationsAreAddedOnceAndRemoved) {
    EXPECT_EQ(installer.addFirewallApplication("C:\\App\\app.exe", "App"), kFirewallDone);
    // The same program in another case, which counts as done already. The single undo below is
    // then enough to disable it, so no second entry was made.
    EXPECT_EQ(installer.addFirewallApplication("c:\\app\\APP.exe", "App again"), kFirewallDone);
    bool enabled = false;
    ASSERT_EQ(Platform::isFirewallApplicationEnabled("C:\\App\\app.exe", enabled), 0u);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(installer.undoFirewallEntry("APP\tC:\\App\\app.exe", nullptr));
    // `enabled` still holds true from the query above, so a false after this call is the
    // firewall's own answer.
    ASSERT_EQ(Platform::isFirewallApplicationEnabled("C:\\App\\app.exe", enabled), 0u);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(installer.addFirewallApplication(nullptr, "App"), kFirewallFailed);
}

TEST_F(WiniFirewall, PortsOpenPerProtocolAndCloseFromTheirRecord) {
    EXPECT_EQ(installer.addFirewallPort(portRule(8080, "Viewer", 3)), kFirewallDone);
    EXPECT_TRUE(portOpen(8080, Platform::FirewallProtocol::Tcp));
    EXPECT_TRUE(portOpen(8080, Platform::FirewallProtocol::Udp));
    EXPECT_EQ(installer.addFirewallPort(portRule(8080, "Viewer", 0)), kFirewallFailed);

    // An unknown item before TCP is reported once and passed over.
    EXPECT_EQ(installer.removeFirewallPort("8080\tSCTP;TCP\tViewer"), kFirewallDone);
    // The warning quotes the whole record without the leading PORT field, since removeFirewallPort
    // takes what follows it.
    EXPECT_EQ(logCount("WARNING: Malformed action log entry for firewall port: \"8080\tSCTP;TCP\tViewer\""),
              1u);
    // Closing follows the protocols in the record, not what the port has open: UDP was not named
    // and stays open.
    EXPECT_FALSE(portOpen(8080, Platform::FirewallProtocol::Tcp));
    EXPECT_TRUE(portOpen(8080, Platform::FirewallProtocol::Udp));
    // TCP is closed already. The undo still succeeds and closes the UDP half.
    EXPECT_TRUE(installer.undoFirewallEntry("PORT\t8080\tTCP;UDP\tViewer", nullptr));
    EXPECT_FALSE(portOpen(8080, Platform::FirewallProtocol::Udp));
}

TEST_F(WiniFirewall, MalformedRecordsFail) {
    // These lack the protocols and the name, then the name, and the last has the name's tab with
    // nothing after it. All three fields must be there and filled.
    for (const char* record : {"8080", "8080\tTCP", "8080\tTCP\t"}) {
        EXPECT_EQ(installer.removeFirewallPort(record), kFirewallFailed) << record;
        EXPECT_TRUE(logHas(std::string("Invalid firewall port action log entry: \"") + record + "\""));
    }
    // A record needs a known first field and something after it: RULE is not known, and APP alone
    // names no program.
    EXPECT_FALSE(installer.undoFirewallEntry("RULE\t8080", nullptr));
    EXPECT_FALSE(installer.undoFirewallEntry("APP", nullptr));
}

TEST_F(WiniFirewall, WithTheServiceOffEveryOperationGivesOneAndAWarning) {
    ASSERT_EQ(machine_->settings().setFlag(Platform::MachineSetting::kFirewallOff, true), 0u);
    EXPECT_EQ(installer.addFirewallApplication("C:\\App\\app.exe", "App"), kFirewallServiceOff);
    EXPECT_EQ(installer.removeFirewallApplicationRule("C:\\App\\app.exe"), kFirewallServiceOff);
    EXPECT_EQ(installer.addFirewallPort(portRule(8080, "Viewer", 1)), kFirewallServiceOff);
    EXPECT_EQ(installer.removeFirewallPort("8080\tTCP\tViewer"), kFirewallServiceOff);
    // One warning for the add and one for the removal, for each kind of entry.
    EXPECT_EQ(logCount("WARNING: (Firewall App) "), 2u);
    EXPECT_EQ(logCount("WARNING: (Firewall Port) "), 2u);
    EXPECT_TRUE(logHas("Firewall service stopped/unaccessible"));
    // The undo has no third answer for a stopped service, so it reports failure.
    EXPECT_FALSE(installer.undoFirewallEntry("APP\tC:\\App\\app.exe", nullptr));
}

TEST_F(WiniFirewall, ARecordRemovedAtUninstallationShowsItsLine) {
    ASSERT_EQ(installer.addFirewallApplication("C:\\App\\app.exe", "App"), kFirewallDone);
    EXPECT_TRUE(installer.removeFirewallRecord("APP\tC:\\App\\app.exe", &ui));
    // A port rule that was never added cannot be removed: its line says so and the removal fails.
    EXPECT_FALSE(installer.removeFirewallRecord("PORT\t8080", &ui));
    // The lines name the program or the port taken from the record, not the record itself.
    const std::vector<std::string> expected = {"Removed application from firewall: C:\\App\\app.exe",
                                               "FAILED to remove port from firewall: 8080"};
    EXPECT_EQ(ui.runningText, expected);
    // Neither APP nor PORT: false, and nothing is shown.
    EXPECT_FALSE(installer.removeFirewallRecord("RULE\t8080", &ui));
    EXPECT_FALSE(installer.removeFirewallRecord(nullptr, &ui));
    // Still the two lines from above: neither of the last two calls added one.
    EXPECT_EQ(ui.runningText.size(), 2u);
}

TEST_F(WiniFirewall, ARecordRemovedWhileTheServiceIsOffIsReportedAndPassed) {
    ASSERT_EQ(machine_->settings().setFlag(Platform::MachineSetting::kFirewallOff, true), 0u);
    // True lets the uninstallation go on although no exception could be removed; the line shown
    // tells the person so.
    EXPECT_TRUE(installer.removeFirewallRecord("PORT\t8080\tTCP\tViewer", &ui));
    ASSERT_EQ(ui.runningText.size(), 1u);
    EXPECT_EQ(ui.runningText[0], "Firewall: Service is NOT switched on and no exceptions can be removed!");
}
