// The firewall functions over a recording policy (the rules they find, add and remove, and the errors they
// hand on), and the real policy of the system, whose answers are successes or named errors.
#include "platform/ErrorCodes.h"
#include "platform/Firewall.h"
#include "platform/win32/ComError.h"
#include "platform/win32/FirewallPolicy.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Platform;
using Platform::Win32::FirewallRule;

namespace {

// A firewall in memory that records the calls made to it and fails the one named in `failOn`.
class RecordingPolicy : public Win32::FirewallPolicy {
public:
    uint32_t rules(std::vector<FirewallRule>& rulesOut) override {
        calls.push_back("rules");
        if (failOn == "rules")
            return failure;
        rulesOut = stored;
        return kErrorSuccess;
    }
    uint32_t addRule(const FirewallRule& rule) override {
        calls.push_back("add " + rule.name);
        if (failOn == "add")
            return failure;
        stored.push_back(rule);
        return kErrorSuccess;
    }
    uint32_t removeRule(const std::string& name) override {
        calls.push_back("remove " + name);
        if (failOn == "remove")
            return failure;
        std::erase_if(stored, [&](const FirewallRule& rule) { return rule.name == name; });
        return kErrorSuccess;
    }
    uint32_t isOn(bool& onOut) override {
        calls.push_back("isOn");
        onOut = on;
        return failOn == "isOn" ? failure : kErrorSuccess;
    }
    uint32_t setOn(bool value) override {
        calls.push_back(value ? "setOn 1" : "setOn 0");
        if (failOn == "setOn")
            return failure;
        on = value;
        return kErrorSuccess;
    }

    std::vector<FirewallRule> stored;
    std::vector<std::string> calls;
    std::string failOn;
    uint32_t failure = kErrorServiceNotActive;
    bool on = true;
};

class Win32Firewall : public ::testing::Test {
protected:
    void SetUp() override { Win32::replaceFirewallPolicy(policy); }
    void TearDown() override { Win32::replaceFirewallPolicy(nullptr); }
    std::shared_ptr<RecordingPolicy> policy = std::make_shared<RecordingPolicy>();
};

} // namespace

TEST_F(Win32Firewall, AnApplicationRuleIsAddedOnceFoundByItsPathAndRemoved) {
    const std::string app = "C:\\Program Files\\App\\app.exe";
    ASSERT_EQ(addFirewallApplication(app, "App"), kErrorSuccess);
    ASSERT_EQ(policy->stored.size(), 1u);
    EXPECT_EQ(policy->stored[0].application, app);
    EXPECT_EQ(policy->stored[0].name, "App");
    EXPECT_TRUE(policy->stored[0].localPorts.empty());

    // The path is compared without regard to case; a second add changes nothing.
    ASSERT_EQ(addFirewallApplication("c:\\program files\\app\\APP.EXE", "App again"), kErrorSuccess);
    EXPECT_EQ(policy->stored.size(), 1u);
    bool enabled = false;
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\PROGRAM FILES\\App\\app.exe", enabled), kErrorSuccess);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(isFirewallApplicationEnabled("C:\\Other\\app.exe", enabled), kErrorSuccess);
    EXPECT_FALSE(enabled);

    // A disabled rule does not allow the application: adding makes an enabled one.
    policy->stored[0].enabled = false;
    ASSERT_EQ(isFirewallApplicationEnabled(app, enabled), kErrorSuccess);
    EXPECT_FALSE(enabled);

    // Removal takes the rules of that application only; removing what is not there succeeds.
    policy->stored.push_back({"Other", "C:\\Other\\other.exe", "", 0, true});
    ASSERT_EQ(removeFirewallApplication(app), kErrorSuccess);
    ASSERT_EQ(policy->stored.size(), 1u);
    EXPECT_EQ(policy->stored[0].name, "Other");
    policy->calls.clear();
    ASSERT_EQ(removeFirewallApplication(app), kErrorSuccess);
    EXPECT_EQ(policy->calls, std::vector<std::string>{"rules"});
}

TEST_F(Win32Firewall, APortRuleNamesOneProtocolAndAnyMeansTcpAndUdp) {
    ASSERT_EQ(addFirewallPort(8080, FirewallProtocol::Tcp, "App TCP"), kErrorSuccess);
    ASSERT_EQ(addFirewallPort(8080, FirewallProtocol::Tcp, "App TCP"), kErrorSuccess);
    ASSERT_EQ(policy->stored.size(), 1u);
    EXPECT_EQ(policy->stored[0].localPorts, "8080");
    EXPECT_EQ(policy->stored[0].protocol, 6u);
    EXPECT_TRUE(policy->stored[0].application.empty());

    bool open = false;
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Any, open), kErrorSuccess);
    EXPECT_FALSE(open); // UDP is still closed
    ASSERT_EQ(addFirewallPort(8080, FirewallProtocol::Any, "App"), kErrorSuccess);
    ASSERT_EQ(policy->stored.size(), 2u); // only the missing UDP rule was added
    EXPECT_EQ(policy->stored[1].protocol, 17u);
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Any, open), kErrorSuccess);
    EXPECT_TRUE(open);
    ASSERT_EQ(isFirewallPortOpen(8081, FirewallProtocol::Tcp, open), kErrorSuccess);
    EXPECT_FALSE(open);

    // An application's rule is no port rule, even with a port of its own.
    policy->stored.push_back({"Service", "C:\\App\\app.exe", "9090", 6, true});
    ASSERT_EQ(isFirewallPortOpen(9090, FirewallProtocol::Tcp, open), kErrorSuccess);
    EXPECT_FALSE(open);

    ASSERT_EQ(removeFirewallPort(8080, FirewallProtocol::Udp), kErrorSuccess);
    ASSERT_EQ(isFirewallPortOpen(8080, FirewallProtocol::Tcp, open), kErrorSuccess);
    EXPECT_TRUE(open);
    ASSERT_EQ(removeFirewallPort(8080, FirewallProtocol::Any), kErrorSuccess);
    EXPECT_EQ(policy->stored.size(), 1u);
}

TEST_F(Win32Firewall, BadArgumentsAreRefusedBeforeTheFirewallIsAsked) {
    bool flag = false;
    const uint32_t results[] = {
        addFirewallApplication("", "App"),
        addFirewallApplication("C:\\app.exe", ""),
        removeFirewallApplication(""),
        isFirewallApplicationEnabled("", flag),
        addFirewallPort(0, FirewallProtocol::Tcp, "App"),
        addFirewallPort(65536, FirewallProtocol::Udp, "App"),
        addFirewallPort(80, static_cast<FirewallProtocol>(7), "App"),
        addFirewallPort(80, FirewallProtocol::Tcp, ""),
        removeFirewallPort(-1, FirewallProtocol::Tcp),
        isFirewallPortOpen(70000, FirewallProtocol::Any, flag),
    };
    for (uint32_t result : results)
        EXPECT_EQ(result, kErrorInvalidParameter);
    EXPECT_TRUE(policy->calls.empty());
}

TEST_F(Win32Firewall, EveryFailureOfTheFirewallIsHandedOn) {
    // For each failing call of the policy, which functions fail with its error: add application, remove
    // application, application enabled, add port, remove port, port open, switch, switch state.
    struct Case {
        const char* failing;
        bool fails[8];
    } cases[] = {
        {"rules", {true, true, true, true, true, true, false, false}},
        {"add", {true, false, false, true, false, false, false, false}},
        {"remove", {false, true, false, false, true, false, false, false}},
        {"isOn", {false, false, false, false, false, false, false, true}},
        {"setOn", {false, false, false, false, false, false, true, false}},
    };
    bool flag = false;
    for (const Case& c : cases) {
        policy->failOn = c.failing;
        policy->stored = {{"App", "C:\\App\\app.exe", "", 0, true}, {"Web", "", "80", 6, true}};
        const uint32_t results[] = {
            addFirewallApplication("C:\\New\\new.exe", "New"),
            removeFirewallApplication("C:\\App\\app.exe"),
            isFirewallApplicationEnabled("C:\\App\\app.exe", flag),
            addFirewallPort(81, FirewallProtocol::Tcp, "Web"),
            removeFirewallPort(80, FirewallProtocol::Tcp),
            isFirewallPortOpen(80, FirewallProtocol::Tcp, flag),
            setFirewallServiceOn(false),
            isFirewallServiceOn(flag),
        };
        for (size_t i = 0; i < std::size(results); ++i)
            EXPECT_EQ(results[i], c.fails[i] ? kErrorServiceNotActive : kErrorSuccess) << c.failing << " " << i;
    }
}

TEST_F(Win32Firewall, TheServiceSwitchReachesThePolicy) {
    bool on = false;
    ASSERT_EQ(isFirewallServiceOn(on), kErrorSuccess);
    EXPECT_TRUE(on);
    ASSERT_EQ(setFirewallServiceOn(false), kErrorSuccess);
    ASSERT_EQ(isFirewallServiceOn(on), kErrorSuccess);
    EXPECT_FALSE(on);
    EXPECT_EQ(policy->calls, (std::vector<std::string>{"isOn", "setOn 0", "isOn"}));
}

// The system's own policy. Wine's is a stub (no rules are kept, the profile and switch getters are not
// implemented): each call must either work or name its error, never claim a rule that is not there.
TEST(Win32FirewallSystem, TheRealPolicyAnswersOrNamesItsError) {
    bool flag = false;
    const std::string app = "C:\\windows\\system32\\notepad.exe";
    const uint32_t add = addFirewallApplication(app, "Platform test");
    const uint32_t check = isFirewallApplicationEnabled(app, flag);
    const uint32_t service = isFirewallServiceOn(flag);
    const uint32_t port = addFirewallPort(47011, FirewallProtocol::Tcp, "Platform test");
    for (uint32_t result : {add, check, service, port}) {
        if (result != kErrorSuccess) {
            EXPECT_NE(errorText(result), nullptr) << result;
        }
    }
    if (add == kErrorSuccess && check == kErrorSuccess) {
        ASSERT_EQ(isFirewallApplicationEnabled(app, flag), kErrorSuccess);
        EXPECT_TRUE(flag);
    }
    removeFirewallApplication(app);
    removeFirewallPort(47011, FirewallProtocol::Tcp);
}

TEST(Win32ComError, AFailedCallNamesAWindowsError) {
    const struct {
        HRESULT result;
        uint32_t expected;
    } cases[] = {
        {S_OK, kErrorSuccess},
        {S_FALSE, kErrorSuccess},
        {HRESULT_FROM_WIN32(ERROR_SERVICE_NOT_ACTIVE), kErrorServiceNotActive},
        {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), kErrorAccessDenied},
        {E_NOTIMPL, kErrorCallNotImplemented},
        {E_INVALIDARG, kErrorInvalidParameter},
        {E_FAIL, kErrorNotSupported},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Win32::errorFromHresult(c.result), c.expected) << std::hex << c.result;
        EXPECT_NE(errorText(c.expected), nullptr);
    }
}
