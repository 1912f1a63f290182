#include "app/CommandLineOverride.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/AppTestSupport.h"
#include "tools/pack/OverrideBlock.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes block(const std::vector<Pack::OverrideRule>& rules) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(Pack::encodeOverrideBlock(rules, bytes, error)) << error;
    return bytes;
}

void putCount(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// A block by hand: magic, rule count, then the given bytes, padded to 4,096 bytes.
Bytes rawBlock(uint32_t rules, const Bytes& body, std::size_t size = 4096) {
    Bytes bytes = {'I', 'C', 'O', '1'};
    putCount(bytes, rules);
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.resize(size, 0);
    return bytes;
}

Bytes recordHead(uint32_t conditions, uint32_t implications, const std::string& texts) {
    Bytes bytes;
    putCount(bytes, conditions);
    putCount(bytes, implications);
    bytes.insert(bytes.end(), texts.begin(), texts.end());
    return bytes;
}

int32_t readCode(const Bytes& bytes) {
    OverrideList list;
    KUtils::ErrorRecord* error = nullptr;
    CommandLineOverride::readOverrides(list, error, bytes.data(), bytes.size());
    const int32_t code = KUtils::getErrorCode(error);
    KUtils::releaseError(error);
    return code;
}

TEST(CommandLineOverride, ReadsTheRulesThatThePackerWrites) {
    const Bytes bytes = block({{{"quiet", "gui=0"}, {"gui=0", "auto", "configFile=C:\\a=b.xml", "x="}}, {{}, {"backup=0"}}});
    OverrideList list;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(CommandLineOverride::readOverrides(list, error, bytes.data(), bytes.size()), nullptr);
    ASSERT_EQ(list.count, 2);
    ASSERT_EQ(list[0].conditions.count, 2);
    EXPECT_STREQ(list[0].conditions[0].name, "quiet");
    EXPECT_EQ(list[0].conditions[0].value, nullptr);
    EXPECT_STREQ(list[0].conditions[1].value, "0");
    ASSERT_EQ(list[0].implications.count, 4);
    EXPECT_STREQ(list[0].implications[2].name, "configFile");
    EXPECT_STREQ(list[0].implications[2].value, "C:\\a=b.xml");  // split at the first "="
    EXPECT_STREQ(list[0].implications[3].value, "");
    EXPECT_EQ(list[1].conditions.count, 0);
    EXPECT_STREQ(list[1].implications[0].name, "backup");
}

TEST(CommandLineOverride, RefusesBlocksThatBreakTheirCountsOrRunPastTheirEnd) {
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t code;
    };
    const Bytes unwritten = Pack::unwrittenOverrideBlock();
    // A text that runs up to the last byte of the block without its NUL.
    Bytes runsPast = rawBlock(1, recordHead(0, 1, ""));
    std::fill(runsPast.begin() + 16, runsPast.end(), uint8_t('a'));
    // 32 rules of one long implication each: the later ones start past the end.
    Bytes manyRules;
    for (int i = 0; i < 32; ++i) {
        const Bytes head = recordHead(0, 1, std::string(200, 'k') + '\0');
        manyRules.insert(manyRules.end(), head.begin(), head.end());
    }
    manyRules.resize(4096 - 8);
    const Case cases[] = {
        {"empty", {}, -1},
        {"unwritten", unwritten, -2},
        {"no rules", rawBlock(0, {}), -3},
        {"33 rules", rawBlock(33, {}), -3},
        {"no implication", rawBlock(1, recordHead(0, 0, "")), -4},
        {"33 conditions", rawBlock(1, recordHead(33, 1, "")), -4},
        {"empty text", rawBlock(1, recordHead(0, 1, std::string("\0", 1))), -1},
        {"text past the end", runsPast, -2},
        {"texts past the end", rawBlock(1, recordHead(0, 2, "a")), -1},
        {"later records past the end", rawBlock(32, manyRules), -2},
        {"block cut short", rawBlock(2, recordHead(0, 1, std::string("a\0", 2)), 22), -6},
    };
    for (const Case& item : cases)
        EXPECT_EQ(readCode(item.bytes), item.code) << item.what;
}

TEST(CommandLineOverride, TheUnwrittenBlockOfTheExecutableHasNoRules) {
    EXPECT_FALSE(CommandLineOverride::isPresent());
}

// Whether the rule (conditions: texts as the packer takes them) applies to the command line.
bool applies(const std::vector<std::string>& conditions, std::initializer_list<const char*> commandLine) {
    const Bytes bytes = block({{conditions, {"gui=0", "auto"}}});
    OverrideList list;
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_EQ(CommandLineOverride::readOverrides(list, error, bytes.data(), bytes.size()), nullptr);
    CmdParamList parameters;
    parseArguments(parameters, commandLine);
    GrowableArray<CmdParamPair> implied(CmdParamList::kGrowthStep);
    CommandLineOverride::evaluate(list, implied, parameters);
    if (implied.count == 0)
        return false;
    EXPECT_EQ(implied.count, 2);
    EXPECT_STREQ(implied[0].name, "gui");
    EXPECT_STREQ(implied[1].name, "auto");
    return true;
}

TEST(CommandLineOverride, ARuleAppliesWhenAnyConditionHoldsForTheLastOccurrence) {
    EXPECT_TRUE(applies({}, {}));
    EXPECT_TRUE(applies({"quiet", "auto"}, {"-auto"}));
    EXPECT_TRUE(applies({"quiet", "auto"}, {"-QUIET=0"}));
    EXPECT_FALSE(applies({"quiet", "auto"}, {"-gui"}));
    EXPECT_TRUE(applies({"gui=0"}, {"-gui=1", "-gui=0"}));
    EXPECT_FALSE(applies({"gui=0"}, {"-gui=0", "-gui=1"}));
    EXPECT_FALSE(applies({"gui=0"}, {"-gui"}));
    EXPECT_TRUE(applies({"configFile=c:\\A.XML"}, {"-configfile=C:\\a.xml"}));
    EXPECT_TRUE(applies({"gui="}, {"-gui=5"}));
}

} // namespace
