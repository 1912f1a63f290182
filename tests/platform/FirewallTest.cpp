/*
 * Checks the firewall rules for applications and ports, and the switch of the service behind them.
 * Queries return an error code and put the answer into a bool argument, so a rule that is absent
 * is a success with false. Rules are kept with the temporary machine, outlive a stopped service
 * and share their database with the registry. While the service is off, the rule calls fail and
 * only its own state can still be asked for.
 */
#include "platform/Firewall.h"

#include "platform/ErrorCodes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"
#include "tests/support/TemporaryMachine.h"

using namespace Platform;

namespace {

using Firewall = TemporaryMachine;

TEST_F(Firewall, AddsQueriesAndRemovesAnApplicationByItsPathInAnyCase) {
    // Starts as true, so the false that follows must have been written by the call.
    bool enabled = true;
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\App\\app.exe", enabled), kErrorSuccess);
    EXPECT_FALSE(enabled);
    ASSERT_EQ(addFirewallApplication("C:\\App\\app.exe", "App"), kErrorSuccess);
    // Other case and forward slashes name the same application. The single removal below clears
    // it, so this second call did not add a separate entry.
    ASSERT_EQ(addFirewallApplication("c:/app/APP.exe", "App again"), kErrorSuccess);
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\app\\sub\\..\\app.exe", enabled), kErrorSuccess);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(removeFirewallApplication("C:\\APP\\app.exe"), kErrorSuccess);
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\App\\app.exe", enabled), kErrorSuccess);
    EXPECT_FALSE(enabled);
    // Removing what is not there succeeds, so an uninstall step can be repeated.
    EXPECT_EQ(removeFirewallApplication("C:\\App\\app.exe"), kErrorSuccess);
    EXPECT_EQ(addFirewallApplication("", "App"), kErrorInvalidParameter);
    EXPECT_EQ(addFirewallApplication("C:\\App\\app.exe", ""), kErrorInvalidParameter);
}

TEST_F(Firewall, KeepsPortRulesApartByProtocol) {
    ASSERT_EQ(addFirewallPort(8080, FirewallProtocol::Tcp, "Rule TCP"), kErrorSuccess);
    // Adding the same rule twice is accepted, and one removal closes the port again.
    ASSERT_EQ(addFirewallPort(8080, FirewallProtocol::Tcp, "Rule TCP"), kErrorSuccess);
    bool open = false;
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Tcp, open), kErrorSuccess);
    EXPECT_TRUE(open);
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Udp, open), kErrorSuccess);
    EXPECT_FALSE(open);
    ASSERT_EQ(removeFirewallPort(8080, FirewallProtocol::Tcp), kErrorSuccess);
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Tcp, open), kErrorSuccess);
    EXPECT_FALSE(open);
    // Valid ports run from 1 to 65535, so both neighbours of the range are refused. The same code
    // covers a protocol outside the enumeration and an empty rule name.
    EXPECT_EQ(addFirewallPort(0, FirewallProtocol::Tcp, "Rule"), kErrorInvalidParameter);
    EXPECT_EQ(addFirewallPort(65536, FirewallProtocol::Udp, "Rule"), kErrorInvalidParameter);
    EXPECT_EQ(addFirewallPort(80, static_cast<FirewallProtocol>(7), "Rule"), kErrorInvalidParameter);
    EXPECT_EQ(addFirewallPort(80, FirewallProtocol::Any, ""), kErrorInvalidParameter);
}

TEST_F(Firewall, EveryCallFailsWhileTheServiceIsOff) {
    ASSERT_EQ(addFirewallPort(443, FirewallProtocol::Any, "Rule"), kErrorSuccess);
    // Runs once for each way of switching the service off. An ASSERT inside the lambda leaves only
    // the lambda, so the test body continues after it.
    auto expectUnreachable = [] {
        bool flag = false;
        EXPECT_EQ(addFirewallApplication("C:\\app.exe", "App"), kErrorServiceNotActive);
        EXPECT_EQ(removeFirewallApplication("C:\\app.exe"), kErrorServiceNotActive);
        EXPECT_EQ(isFirewallApplicationEnabled("C:\\app.exe", flag), kErrorServiceNotActive);
        EXPECT_EQ(addFirewallPort(80, FirewallProtocol::Tcp, "Rule"), kErrorServiceNotActive);
        EXPECT_EQ(removeFirewallPort(443, FirewallProtocol::Any), kErrorServiceNotActive);
        EXPECT_EQ(isFirewallPortOpen(443, FirewallProtocol::Any, flag), kErrorServiceNotActive);
        ASSERT_EQ(isFirewallServiceOn(flag), kErrorSuccess);
        EXPECT_FALSE(flag);
    };
    ASSERT_EQ(machine_->settings().setFlag(MachineSetting::kFirewallOff, true), kErrorSuccess);
    expectUnreachable();
    // The machine setting is cleared before the service is stopped by call, so the second round
    // shows that the call alone has the same effect.
    ASSERT_EQ(machine_->settings().setFlag(MachineSetting::kFirewallOff, false), kErrorSuccess);
    ASSERT_EQ(setFirewallServiceOn(false), kErrorSuccess);
    expectUnreachable();
    ASSERT_EQ(setFirewallServiceOn(true), kErrorSuccess);
    bool open = false;
    ASSERT_EQ(isFirewallPortOpen(443, FirewallProtocol::Any, open), kErrorSuccess);
    EXPECT_TRUE(open); // the rules outlive the stop of the service
}

TEST_F(Firewall, SharesTheMachineDatabaseWithTheRegistry) {
    // The registry store stays open across the firewall call and writes again after it. Both use
    // one database, so a transaction or lock left open by either side would make the other fail.
    std::shared_ptr<RegistryStore> registry;
    ASSERT_EQ(machine_->registry(registry), kErrorSuccess);
    RegKey key;
    ASSERT_EQ(registry->createKey(RegKey::rootKey(RegistryRoot::LocalMachine), "SOFTWARE\\Tarvo",
                                  RegistryView::Default, key),
              kErrorSuccess);
    ASSERT_EQ(addFirewallApplication("C:\\app.exe", "App"), kErrorSuccess);
    ASSERT_EQ(registry->setValue(key, "Name", kRegSz, registryString("value")), kErrorSuccess);
    bool enabled = false;
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\app.exe", enabled), kErrorSuccess);
    EXPECT_TRUE(enabled);
}

} // namespace
