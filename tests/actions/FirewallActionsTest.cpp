/*
 * Adds the ports and applications of a Firewall element to the temporary machine's firewall and
 * checks the rules, the FIREWALL records and the messages. A test loads a description, calls
 * addFirewallRules() with the action log and then asks the platform layer what is open. Only rules
 * that the run itself added may be recorded, because the undo closes whatever a record names. A
 * result of -1 means that at least one rule failed, and the remaining rules are still tried.
 */
#include "actions/FirewallActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Firewall.h"
#include "platform/MachineSettings.h"
#include "tests/actions/SystemActionsTestSupport.h"

namespace {

// A query that fails counts as closed; applicationEnabled() treats its own query the same way.
bool portOpen(int32_t port, Platform::FirewallProtocol protocol) {
    bool open = false;
    return Platform::isFirewallPortOpen(port, protocol, open) == 0 && open;
}

bool applicationEnabled(const char* path) {
    bool enabled = false;
    return Platform::isFirewallApplicationEnabled(path, enabled) == 0 && enabled;
}

} // namespace

using FirewallActions = SystemActionsMachine;

// TCP is bit 1 and UDP bit 2. In "tcp;;UDP;" the lower-case item is unknown and the empty items
// are not counted, which gives 2 with one unknown.
TEST(FirewallProtocols, ListItemsAreComparedExactly) {
    struct Case {
        const char* list;
        uint32_t bits;
        int32_t unknown;
    };
    for (const Case& item : {Case{"TCP;UDP", 3, 0}, Case{"UDP", 2, 0}, Case{"TCP;SCTP", 1, 1},
                             Case{"tcp;;UDP;", 2, 1}, Case{"", 0, 0}}) {
        // Starting at -1 shows that the parser writes the count even when it is 0.
        int32_t unknown = -1;
        EXPECT_EQ(parseFirewallProtocols(item.list, &unknown), item.bits) << item.list;
        EXPECT_EQ(unknown, item.unknown) << item.list;
    }
}

TEST_F(FirewallActions, PortsAndApplicationsOfTheFirstElementAreRecordedAndAdded) {
    // The forward slash is deliberate input: the record, the rule and the message below all hold
    // the path with backslashes.
    installer.getVariableManager()->setValue("APPDIR", "C:\\App/bin");
    load("<Firewall>"
         "<Port Port='8080'>Viewer</Port>"
         "<Port Port='9090' Protocol='TCP;SCTP'>Sync</Port>"
         "<Application Target='[APPDIR]\\viewer.exe'>Viewer app</Application>"
         "<Port Port='7070' Condition='0'>Off</Port>"
         "<Port Port='6060'></Port>"
         "</Firewall>"
         "<Firewall><Port Port='5050'>Second</Port></Firewall>");
    // Without a Protocol attribute a port is opened for both protocols. Port 7070 is skipped by
    // its condition and 6060 for its empty name, neither counting as a failure. The second
    // Firewall element is not read, so 5050 stays closed.
    EXPECT_EQ(installer.addFirewallRules(actionLog, &ui), 0);

    // The record of port 9090 keeps the protocol list as it was written, SCTP included, although
    // just TCP was opened.
    EXPECT_EQ(actionLog.lines(), (std::vector<std::string>{
                                     "FIREWALL\tPORT\t8080\tTCP;UDP\tViewer",
                                     "FIREWALL\tPORT\t9090\tTCP;SCTP\tSync",
                                     "FIREWALL\tAPP\tC:\\App\\bin\\viewer.exe",
                                 }));
    EXPECT_TRUE(portOpen(8080, Platform::FirewallProtocol::Tcp));
    EXPECT_TRUE(portOpen(8080, Platform::FirewallProtocol::Udp));
    EXPECT_TRUE(portOpen(9090, Platform::FirewallProtocol::Tcp));
    EXPECT_FALSE(portOpen(9090, Platform::FirewallProtocol::Udp));
    EXPECT_FALSE(portOpen(7070, Platform::FirewallProtocol::Tcp));
    EXPECT_FALSE(portOpen(5050, Platform::FirewallProtocol::Tcp));
    EXPECT_TRUE(applicationEnabled("C:\\App\\bin\\viewer.exe"));
    EXPECT_EQ(logCount("WARNING: (Firewall): Unrecognized attribute token for protocol specification"), 1u);
    EXPECT_EQ(ui.runningText,
              (std::vector<std::string>{
                  "Firewall: Added Viewer port 8080",
                  "Firewall: Added Sync port 9090",
                  "Firewall: Added Viewer app exception for application: C:\\App\\bin\\viewer.exe",
              }));
    // One post covers the whole element, not one per rule.
    EXPECT_EQ(ui.posts, 1);
    EXPECT_TRUE(errorTexts().empty());
}

TEST_F(FirewallActions, AFirewallThatIsOffIsReportedWithoutARecordOrAnError) {
    // The firewall has to be off before the rules are applied. The message then comes once for
    // each of the two rules, in the user interface and in the error list, while the result stays
    // 0.
    ASSERT_EQ(machine_->settings().setFlag(Platform::MachineSetting::kFirewallOff, true), 0u);
    load("<Firewall><Port Port='8080'>Viewer</Port><Application "
         "Target='C:\\a.exe'>A</Application></Firewall>");
    EXPECT_EQ(installer.addFirewallRules(actionLog, &ui), 0);
    EXPECT_TRUE(actionLog.lines().empty());
    const std::string off = "Firewall: Service is NOT switched on and no exceptions can be added!";
    EXPECT_EQ(ui.runningText, (std::vector<std::string>{off, off}));
    EXPECT_EQ(errorTexts(), (std::vector<std::string>{off, off}));
}

TEST_F(FirewallActions, RulesThatWereThereBeforeAreNotRecordedSoTheUndoLeavesThem) {
    // Port 8080 is already open for TCP but not for UDP, so the run adds and records the UDP half
    // alone. The undo then closes UDP and leaves the user's TCP rule. The application was enabled
    // before too, gets no record and stays enabled.
    ASSERT_EQ(Platform::addFirewallPort(8080, Platform::FirewallProtocol::Tcp, "User's rule"), 0u);
    ASSERT_EQ(Platform::addFirewallApplication("C:\\Tools\\tool.exe", "User's tool"), 0u);
    load("<Firewall><Port Port='8080'>Viewer</Port><Port Port='8081' Protocol='TCP'>Other</Port>"
         "<Application Target='C:\\Tools\\tool.exe'>Tool</Application></Firewall>");
    EXPECT_EQ(installer.addFirewallRules(actionLog, nullptr), 0);
    EXPECT_EQ(actionLog.lines(), (std::vector<std::string>{"FIREWALL\tPORT\t8080\tUDP\tViewer",
                                                           "FIREWALL\tPORT\t8081\tTCP\tOther"}));
    // The undo expects the text after the record kind and its tab. These rules do not depend on
    // each other, so the order of the undo does not matter here.
    for (const std::string& line : actionLog.lines())
        EXPECT_TRUE(installer.undoFirewallEntry(line.c_str() + std::string("FIREWALL\t").size(), nullptr));
    EXPECT_TRUE(portOpen(8080, Platform::FirewallProtocol::Tcp));
    EXPECT_FALSE(portOpen(8080, Platform::FirewallProtocol::Udp));
    EXPECT_FALSE(portOpen(8081, Platform::FirewallProtocol::Tcp));
    EXPECT_TRUE(applicationEnabled("C:\\Tools\\tool.exe"));
}

TEST_F(FirewallActions, AFailedRuleGivesMinusOneAndNamesTheRule) {
    // Two different failures: 70000 is above the highest port, 65535, and is refused as a number,
    // while 8080 is valid but its list names no known protocol, so there is nothing to open.
    load("<Firewall><Port Port='70000'>Too high</Port><Port Port='8080' "
         "Protocol='SCTP'>None</Port></Firewall>");
    EXPECT_EQ(installer.addFirewallRules(actionLog, &ui), -1);
    EXPECT_TRUE(actionLog.lines().empty());
    EXPECT_TRUE(logHas("ERROR: Invalid firewall port: \"70000\" (Too high)"));
    EXPECT_TRUE(logHas("ERROR: Adding firewall port: 8080 (None)"));
    EXPECT_EQ(errorTexts(), (std::vector<std::string>{"Firewall: FAILED to add Too high port 70000",
                                                      "Firewall: FAILED to add None port 8080"}));
}

TEST_F(FirewallActions, APortThatIsNoPortNumberIsAnErrorAndNothingIsOpened) {
    // 4294975376 is 4294967296 + 8080, so cutting it to 32 bits would open port 8080. A lenient
    // conversion of "http" or of the empty text would give 0. Both ports are checked below, and
    // 65535 shows that the upper bound itself is accepted after four failures.
    load("<Firewall><Port Port='4294975376'>Wrapped</Port><Port Port='-1'>Negative</Port>"
         "<Port Port='http'>Word</Port><Port Port=''>Empty</Port>"
         "<Port Port='65535'>Highest</Port></Firewall>");
    EXPECT_EQ(installer.addFirewallRules(actionLog, &ui), -1);
    EXPECT_EQ(actionLog.lines(), (std::vector<std::string>{"FIREWALL\tPORT\t65535\tTCP;UDP\tHighest"}));
    EXPECT_FALSE(portOpen(8080, Platform::FirewallProtocol::Tcp));
    EXPECT_FALSE(portOpen(0, Platform::FirewallProtocol::Tcp));
    EXPECT_TRUE(logHas("ERROR: Invalid firewall port: \"4294975376\" (Wrapped)"));
    EXPECT_TRUE(logHas("ERROR: Invalid firewall port: \"-1\" (Negative)"));
    EXPECT_TRUE(logHas("ERROR: Invalid firewall port: \"http\" (Word)"));
    EXPECT_EQ(errorTexts(), (std::vector<std::string>{"Firewall: FAILED to add Wrapped port 4294975376",
                                                      "Firewall: FAILED to add Negative port -1",
                                                      "Firewall: FAILED to add Word port http",
                                                      "Firewall: FAILED to add Empty port "}));
}

TEST_F(FirewallActions, ARuleWhoseRecordCannotBeWrittenIsNotLeftOpen) {
    load("<Firewall><Port Port='8080'>Viewer</Port><Port Port='8081' Protocol=''>None</Port>"
         "<Application Target='C:\\App\\viewer.exe'>Viewer app</Application></Firewall>");
    // With the log full, the first port and the application must not stay open, since no record
    // could close them later. Port 8081 fails for its empty protocol list, which makes three error
    // texts in all.
    actionLog.full = true;
    EXPECT_EQ(installer.addFirewallRules(actionLog, &ui), -1);
    EXPECT_FALSE(portOpen(8080, Platform::FirewallProtocol::Tcp));
    EXPECT_FALSE(portOpen(8080, Platform::FirewallProtocol::Udp));
    EXPECT_FALSE(applicationEnabled("C:\\App\\viewer.exe"));
    EXPECT_EQ(errorTexts().size(), 3u);
}
