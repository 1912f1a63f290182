#include "description/VariableManager.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/description/VariableTestSupport.h"

namespace {

std::string errorText(const KUtils::ErrorRecord* error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text);
    PString::release(text);
    return result;
}

TEST(VariableManagerSetUp, InitNeedsAnAlias) {
    for (const char* alias : {static_cast<const char*>(nullptr), ""}) {
        VariableManager variables;
        KUtils::ErrorRecord* error = nullptr;
        EXPECT_EQ(variables.init(error, alias, nullptr, nullptr), error);
        EXPECT_EQ(errorText(error),
                  "[VariableManager::init] -1: Failed because variable manager's alias is nullptr or empty");
        EXPECT_EQ(variables.alias(), nullptr);
        KUtils::releaseError(error);
    }
}

TEST(VariableManagerSetUp, EmbeddingNeedsAnAliasNotYetInTheList) {
    VariableManager top, first, sameText, unnamed;
    KUtils::ErrorRecord* error = nullptr;
    top.init(error, "Top", nullptr, nullptr);
    first.init(error, "Plugin", nullptr, nullptr);
    sameText.init(error, "Plugin", nullptr, nullptr);
    ASSERT_EQ(error, nullptr);
    first.setValue("FROM", "first");
    sameText.setValue("FROM", "second");

    EXPECT_EQ(top.addEmbeddedVariableManager(error, &first), nullptr);
    for (VariableManager* refused : {&first, &sameText}) {
        top.addEmbeddedVariableManager(error, refused);
        EXPECT_EQ(errorText(error), "[VariableManager::addEmbeddedVariableManager] -1: Failed adding an embedded "
                                    "variable manager, because a manager with the same alias already embedded");
        KUtils::releaseError(error);
    }
    top.addEmbeddedVariableManager(error, &unnamed);
    EXPECT_EQ(errorText(error), "[VariableManager::addEmbeddedVariableManager] -1: Failed adding an embedded "
                                "variable manager, because it has empty alias");
    KUtils::releaseError(error);

    char value[16];
    EXPECT_EQ(top.getValue("Plugin/FROM", value, sizeof value), kVariableFoundEmbedded);
    EXPECT_STREQ(value, "first");
}

TEST(VariableManagerSetUp, WithoutAConsoleWarningsAreDropped) {
    VariableManager variables;
    char buffer[32];
    EXPECT_EQ(variables.expandExpression("[MISSING]", buffer, sizeof buffer, false), 10);
    EXPECT_STREQ(buffer, "[MISSING]");
}

using VariableManagerCopy = VariableTest;

TEST_F(VariableManagerCopy, CopyVariablesGivesAnIndependentTable) {
    for (int i = 0; i < 40; ++i)
        variables.setVariable(std::string("V").append(std::to_string(i)).c_str(), std::to_string(i).c_str(), "$X", 0, "d");
    VariableTable copy(10, 0.8f, 0.25f);
    copy.insert("STALE", VariableRecord{});
    variables.copyVariables(copy);
    variables.setValue("V1", "changed");

    EXPECT_EQ(copy.count, 40u);
    EXPECT_EQ(copy.find("STALE"), copy.capacity);
    const uint32_t slot = copy.find("V1");
    ASSERT_NE(slot, copy.capacity);
    EXPECT_STREQ(copy.slots[slot].value.value, "1");
    EXPECT_STREQ(copy.slots[slot].value.formula, "$X");
    EXPECT_STREQ(copy.slots[slot].value.defaultValue, "d");
}

// Threads that set, read and evaluate at once: each sees its own variables exactly as it left them,
// shared values are never torn, and a recalculated copy ends equal to its source.
TEST_F(VariableManagerCopy, ConcurrentSettersReadersAndConditionsStayConsistent) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 400;
    constexpr size_t kSharedLength = 1000;  // recalculated values hold at most 1023 bytes
    variables.setValue("SHARED", std::string(kSharedLength, 'a').c_str());
    ASSERT_EQ(variables.setVariable("MIRROR", "", "$SHARED", kVariableRecalculate, nullptr), 0);

    std::atomic<int> failures{0};
    auto uniform = [&](const std::string& text) {
        return text.size() == kSharedLength && text.find_first_not_of(text[0]) == std::string::npos;
    };
    auto work = [&](int thread) {
        const std::string own = "OWN_" + std::to_string(thread);
        const std::string condition = "'[" + own + "]' == '[" + own + "]', '[" + own + "]' =~ '";
        char buffer[kVariableValueSize];
        for (int round = 0; round < kRounds; ++round) {
            const std::string mine = std::to_string(thread) + ":" + std::to_string(round) + std::string(900, 'm');
            variables.setValue(own.c_str(), mine.c_str());
            variables.setValue("SHARED", std::string(kSharedLength, static_cast<char>('a' + thread)).c_str());
            if (variables.getValue(own.c_str(), buffer, sizeof buffer) != kVariableFoundStored || mine != buffer)
                ++failures;
            if (variables.evaluateCondition((condition + mine + "'").c_str()) != 1)
                ++failures;
            for (const char* shared : {"SHARED", "MIRROR"}) {
                variables.getValue(shared, buffer, sizeof buffer);
                if (!uniform(buffer))
                    ++failures;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(work, i);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(value("MIRROR"), value("SHARED"));
    EXPECT_TRUE(console.lines().empty());
}

} // namespace
