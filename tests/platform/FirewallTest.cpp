#include "platform/Firewall.h"

#include "platform/ErrorCodes.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"
#include "tests/support/TemporaryMachine.h"

using namespace Platform;

namespace {

using Firewall = TemporaryMachine;

TEST_F(Firewall, AddsQueriesAndRemovesAnApplicationByItsPathInAnyCase) {
    bool enabled = true;
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\App\\app.exe", enabled), ERROR_SUCCESS);
    EXPECT_FALSE(enabled);
    ASSERT_EQ(addFirewallApplication("C:\\App\\app.exe", "App"), ERROR_SUCCESS);
    ASSERT_EQ(addFirewallApplication("c:/app/APP.exe", "App again"), ERROR_SUCCESS);
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\app\\sub\\..\\app.exe", enabled), ERROR_SUCCESS);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(removeFirewallApplication("C:\\APP\\app.exe"), ERROR_SUCCESS);
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\App\\app.exe", enabled), ERROR_SUCCESS);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(removeFirewallApplication("C:\\App\\app.exe"), ERROR_SUCCESS);
    EXPECT_EQ(addFirewallApplication("", "App"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(addFirewallApplication("C:\\App\\app.exe", ""), ERROR_INVALID_PARAMETER);
}

TEST_F(Firewall, KeepsPortRulesApartByProtocol) {
    ASSERT_EQ(addFirewallPort(8080, FirewallProtocol::Tcp, "Rule TCP"), ERROR_SUCCESS);
    ASSERT_EQ(addFirewallPort(8080, FirewallProtocol::Tcp, "Rule TCP"), ERROR_SUCCESS);
    bool open = false;
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Tcp, open), ERROR_SUCCESS);
    EXPECT_TRUE(open);
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Udp, open), ERROR_SUCCESS);
    EXPECT_FALSE(open);
    ASSERT_EQ(removeFirewallPort(8080, FirewallProtocol::Tcp), ERROR_SUCCESS);
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Tcp, open), ERROR_SUCCESS);
    EXPECT_FALSE(open);
    EXPECT_EQ(addFirewallPort(0, FirewallProtocol::Tcp, "Rule"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(addFirewallPort(65536, FirewallProtocol::Udp, "Rule"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(addFirewallPort(80, static_cast<FirewallProtocol>(7), "Rule"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(addFirewallPort(80, FirewallProtocol::Any, ""), ERROR_INVALID_PARAMETER);
}

TEST_F(Firewall, EveryCallFailsWhileTheServiceIsOff) {
    ASSERT_EQ(addFirewallPort(443, FirewallProtocol::Any, "Rule"), ERROR_SUCCESS);
    auto expectUnreachable = [] {
        bool flag = false;
        EXPECT_EQ(addFirewallApplication("C:\\app.exe", "App"), ERROR_SERVICE_NOT_ACTIVE);
        EXPECT_EQ(removeFirewallApplication("C:\\app.exe"), ERROR_SERVICE_NOT_ACTIVE);
        EXPECT_EQ(isFirewallApplicationEnabled("C:\\app.exe", flag), ERROR_SERVICE_NOT_ACTIVE);
        EXPECT_EQ(addFirewallPort(80, FirewallProtocol::Tcp, "Rule"), ERROR_SERVICE_NOT_ACTIVE);
        EXPECT_EQ(removeFirewallPort(443, FirewallProtocol::Any), ERROR_SERVICE_NOT_ACTIVE);
        EXPECT_EQ(isFirewallPortOpen(443, FirewallProtocol::Any, flag), ERROR_SERVICE_NOT_ACTIVE);
        ASSERT_EQ(isFirewallServiceOn(flag), ERROR_SUCCESS);
        EXPECT_FALSE(flag);
    };
    ASSERT_EQ(machine_->settings().setFlag(MachineSetting::kFirewallOff, true), ERROR_SUCCESS);
    expectUnreachable();
    ASSERT_EQ(machine_->settings().setFlag(MachineSetting::kFirewallOff, false), ERROR_SUCCESS);
    ASSERT_EQ(setFirewallServiceOn(false), ERROR_SUCCESS);
    expectUnreachable();
    ASSERT_EQ(setFirewallServiceOn(true), ERROR_SUCCESS);
    bool open = false;
    ASSERT_EQ(isFirewallPortOpen(443, FirewallProtocol::Any, open), ERROR_SUCCESS);
    EXPECT_TRUE(open); // the rules outlive the stop of the service
}

TEST_F(Firewall, SharesTheMachineDatabaseWithTheRegistry) {
    std::shared_ptr<RegistryStore> registry;
    ASSERT_EQ(machine_->registry(registry), ERROR_SUCCESS);
    RegKey key;
    ASSERT_EQ(registry->createKey(RegKey::rootKey(RegistryRoot::LocalMachine), "SOFTWARE\\Tarvo",
                                  RegistryView::Default, key),
              ERROR_SUCCESS);
    ASSERT_EQ(addFirewallApplication("C:\\app.exe", "App"), ERROR_SUCCESS);
    ASSERT_EQ(registry->setValue(key, "Name", REG_SZ, registryString("value")), ERROR_SUCCESS);
    bool enabled = false;
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\app.exe", enabled), ERROR_SUCCESS);
    EXPECT_TRUE(enabled);
}

} // namespace
