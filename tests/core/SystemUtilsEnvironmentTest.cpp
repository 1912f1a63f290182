#include "core/SystemUtilsEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string take(PString*& text) {
    std::string result = PString::text(text) ? PString::text(text) : "<null>";
    PString::release(text);
    return result;
}

TEST(SystemUtilsEnvironment, VariablesAreSetReadAndRemoved) {
    ASSERT_EQ(KUtils::setEnvVariable("KUTILS_TEST_VARIABLE", "v\xc3\xa4lue"), 0);
    PString* value = nullptr;
    ASSERT_TRUE(KUtils::getEnvVariable("KUTILS_TEST_VARIABLE", value));
    EXPECT_EQ(take(value), "v\xc3\xa4lue");
    ASSERT_EQ(KUtils::setEnvVariable("KUTILS_TEST_VARIABLE", nullptr), 0);
    EXPECT_FALSE(KUtils::getEnvVariable("KUTILS_TEST_VARIABLE", value));
    EXPECT_EQ(value, nullptr);
}

TEST(SystemUtilsEnvironment, BadNamesAreRefused) {
    EXPECT_EQ(KUtils::setEnvVariable(nullptr, "x"), -1);
    EXPECT_EQ(KUtils::setEnvVariable("", "x"), -1);
    EXPECT_EQ(KUtils::setEnvVariable("A=B", "x"), EINVAL);
}

TEST(SystemUtilsEnvironment, AnEmptyVariableCountsAsUnset) {
    ::setenv("KUTILS_TEST_EMPTY", "", 1);
    PString* value = nullptr;
    EXPECT_FALSE(KUtils::getEnvVariable("KUTILS_TEST_EMPTY", value));
    KUtils::EnvVariable variable("KUTILS_TEST_EMPTY", "fallback");
    EXPECT_EQ(take(variable.getValue(value)), "fallback");
    ::unsetenv("KUTILS_TEST_EMPTY");
}

TEST(SystemUtilsEnvironment, AVariableIsReadOnceAndKept) {
    KUtils::setEnvVariable("KUTILS_TEST_ONCE", "first");
    KUtils::EnvVariable variable("KUTILS_TEST_ONCE", "default");
    std::vector<std::string> seen(4);
    std::vector<std::thread> readers;
    for (size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] {
            PString* value = nullptr;
            seen[i] = take(variable.getValue(value));
        });
    for (std::thread& reader : readers)
        reader.join();
    for (const std::string& value : seen)
        EXPECT_EQ(value, "first");
    KUtils::setEnvVariable("KUTILS_TEST_ONCE", "second");
    PString* value = nullptr;
    EXPECT_EQ(take(variable.getValue(value)), "first");
    KUtils::setEnvVariable("KUTILS_TEST_ONCE", nullptr);

    KUtils::EnvVariable unset("KUTILS_TEST_NEVER_SET", nullptr);
    EXPECT_EQ(unset.getValue(value), nullptr);
}

} // namespace
