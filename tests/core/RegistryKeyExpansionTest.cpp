#include "core/RegistryKeyExpansion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Environment.h"

namespace {

class EnvironmentExpansion : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setEnvironmentVariable("TARVO_EXPAND_X", "one");
        Platform::setEnvironmentVariable("TARVO_EXPAND_Y", "two");
        Platform::setEnvironmentVariable("TARVO_EXPAND_NESTED", "%TARVO_EXPAND_X%");
        Platform::setEnvironmentVariable("TARVO_EXPAND_UNSET", "");
    }
    void TearDown() override {
        for (const char* name : {"TARVO_EXPAND_X", "TARVO_EXPAND_Y", "TARVO_EXPAND_NESTED"})
            Platform::setEnvironmentVariable(name, "");
    }

    static std::string expand(const char* text) {
        PString* out = nullptr;
        EXPECT_TRUE(KUtils::expandEnvironmentReferences(text, out));
        std::string result = PString::text(out) ? PString::text(out) : "<null>";
        PString::release(out);
        return result;
    }
};

TEST_F(EnvironmentExpansion, FollowsTheWindowsRules) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"%TARVO_EXPAND_X%", "one"},
        {"a%TARVO_EXPAND_X%b%TARVO_EXPAND_Y%c", "aonebtwoc"},
        {"%TARVO_EXPAND_X%%TARVO_EXPAND_Y%", "onetwo"},
        // A name that is not set stays as written, and the scan goes on after its closing '%'.
        {"%TARVO_EXPAND_UNSET%", "%TARVO_EXPAND_UNSET%"},
        {"%TARVO_EXPAND_UNSET%TARVO_EXPAND_X%", "%TARVO_EXPAND_UNSET%TARVO_EXPAND_X%"},
        {"%TARVO_EXPAND_UNSET%%TARVO_EXPAND_X%", "%TARVO_EXPAND_UNSET%one"},
        // "%%" names nothing and stays.
        {"%%", "%%"},
        {"100%%TARVO_EXPAND_X%", "100%%TARVO_EXPAND_X%"},
        {"50% off", "50% off"},
        {"%TARVO_EXPAND_X", "%TARVO_EXPAND_X"},
        {"%TARVO_EXPAND_X%%", "one%"},
        // Values are put in as they are, not expanded again.
        {"%TARVO_EXPAND_NESTED%", "%TARVO_EXPAND_X%"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(expand(test.text), test.expected) << test.text;
}

TEST_F(EnvironmentExpansion, NoTextGivesNoText) {
    PString* out = nullptr;
    PString::fromText(out, "old");
    EXPECT_TRUE(KUtils::expandEnvironmentReferences(nullptr, out));
    EXPECT_EQ(out, nullptr);
}

} // namespace
