/*
 * Checks how command line arguments become name and value pairs, and how those pairs are looked
 * up, converted and copied. The arguments go into a PStringArray first, since the list parses from
 * that. Pairs keep the order of the arguments, so an index found by name can be used to fetch the
 * pair or to go on searching for a repeated name.
 */
#include "core/CmdParamList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Parsed {
    int result;
    std::vector<std::pair<std::string, std::string>> pairs;
};

// Copies the result and the pairs into standard types, so that a case can be compared in one step.
// The pairs are collected even when parse fails, because those read before the failure are part of
// what is tested.
Parsed parse(std::vector<const char*> arguments) {
    PStringArray array(100);
    EXPECT_TRUE(array.resize(static_cast<int32_t>(arguments.size())));
    for (size_t i = 0; i < arguments.size(); ++i)
        PString::fromText(array[static_cast<int32_t>(i)], arguments[i]);
    CmdParamList list;
    Parsed parsed{list.parse(array), {}};
    for (int32_t i = 0; i < list.getCount(); ++i) {
        const CmdParamPair* pair = list.getPair(i);
        EXPECT_NE(pair->value, nullptr) << "a parsed value is never null";
        // A null value is replaced by a marker, as building a std::string from a null pointer is
        // undefined.
        parsed.pairs.emplace_back(pair->name, pair->value ? pair->value : "<null>");
    }
    return parsed;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(CmdParamList, ParsesEveryQuotingForm) {
    // A value follows the first equals sign; if nothing follows, the next argument that does not
    // begin with a dash is taken, with empty arguments skipped. At most two leading dashes are
    // removed, so "---triple" is named "-triple". Enclosing quotes are dropped, but a lone quote
    // stays as the value.
    struct Case {
        std::vector<const char*> arguments;
        // An argument that belongs to no name gives -1, and the pairs before it remain: "-a 1 2"
        // keeps a = 1.
        int result;
        Pairs pairs;
    } const cases[] = {
        {{}, 0, {}},
        {{"-a=1", "b"}, -1, {{"a", "1"}}},
        {{"-a", "b"}, 0, {{"a", "b"}}},
        {{"-a=", "b"}, 0, {{"a", "b"}}},
        {{"-a", "-b=2"}, 0, {{"a", ""}, {"b", "2"}}},
        {{"--a=\"word\""}, 0, {{"a", "word"}}},
        {{"--a=\""}, 0, {{"a", "\""}}},
        {{"-a", "\"two words\""}, 0, {{"a", "two words"}}},
        {{"-"}, 0, {{"", ""}}},
        {{"-=x"}, 0, {{"", "x"}}},
        {{"-x", "-x=2"}, 0, {{"x", ""}, {"x", "2"}}},
        {{"stray"}, -1, {}},
        {{"-a", "1", "2"}, -1, {{"a", "1"}}},
        {{"-a", "", "v"}, 0, {{"a", "v"}}},
        {{"-path=C:\\dir=x"}, 0, {{"path", "C:\\dir=x"}}},
        {{"---triple"}, 0, {{"-triple", ""}}},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.arguments);
        EXPECT_EQ(parsed.result, c.result) << (c.arguments.empty() ? "none" : c.arguments[0]);
        EXPECT_EQ(parsed.pairs, c.pairs) << (c.arguments.empty() ? "none" : c.arguments[0]);
    }
}

TEST(CmdParamList, FindIndexIgnoresCaseAndContinuesAfterAnIndex) {
    PStringArray array(100);
    ASSERT_TRUE(array.resize(4));
    PString::fromText(array[0], "-debug");
    PString::fromText(array[1], "-VARIABLE_x=1");
    PString::fromText(array[2], "-log=out.txt");
    PString::fromText(array[3], "-variable_X=2");
    CmdParamList list;
    ASSERT_EQ(list.parse(array), 0);
    // The second argument is the index to continue after, so -1 starts at the first pair. Passing
    // each result back in visits every match, here 1 and then 3.
    const int first = list.findIndex("VARIABLE_x", -1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(list.findIndex("VARIABLE_x", first), 3);
    EXPECT_EQ(list.findIndex("VARIABLE_x", 3), -1);
    EXPECT_EQ(list.findIndex("DEBUG", -1), 0);
    EXPECT_EQ(list.findIndex("missing", -1), -1);
    // Start indexes below -1 or past the end find nothing, even though "debug" is present.
    EXPECT_EQ(list.findIndex("debug", -2), -1);
    EXPECT_EQ(list.findIndex("debug", 7), -1);

    char buffer[4];
    const CmdParamPair* log = list.getPair(2);
    EXPECT_TRUE(log->hasName("log"));
    // Unlike findIndex, hasName compares the case as well.
    EXPECT_FALSE(log->hasName("LOG"));
    // Four bytes hold "out" and the terminator. The result says that the name matched, not that
    // the whole value fitted, so a size of 0 also gives 1.
    EXPECT_EQ(log->getValue("log", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "out");
    EXPECT_EQ(log->getValue("other", buffer, sizeof buffer), 0);
    EXPECT_EQ(log->getValue("log", buffer, 0), 1);

    list.clear();
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(list.getPair(0), nullptr);
}

TEST(CmdParamList, GetIntAcceptsOnlyStrictIntegers) {
    struct Case {
        const char* value;
        int result;
        int32_t stored;
    } const cases[] = {
        {"-12", 1, -12}, {"+7", 1, 7}, {"12a", 0, 0}, {" 12", 0, 0}, {"", 0, 0}, {"99999999999", 0, 0},
    };
    for (const Case& c : cases) {
        CmdParamPair pair;
        ASSERT_TRUE(pair.setValue(c.value, std::string(c.value).size()));
        // 99 stands for "not written": a refused text must leave the caller's number alone.
        // Leading spaces, trailing letters and values beyond 32 bits are all refused, not cut or
        // clamped.
        int32_t out = 99;
        EXPECT_EQ(pair.getInt(out), c.result) << c.value;
        EXPECT_EQ(CmdParamList::getInt(pair, out), c.result) << c.value;
        EXPECT_EQ(out, c.result ? c.stored : 99) << c.value;
    }
}

TEST(CmdParamList, PairsCopyTheirTexts) {
    CmdParamPair pair;
    // The length decides how much is taken, so only "name" is stored.
    ASSERT_TRUE(pair.setName("nameXYZ", 4));
    ASSERT_TRUE(pair.setValue("value", 5));
    CmdParamPair copy(pair);
    EXPECT_STREQ(copy.name, "name");
    // The copy must own its texts, since clearing the source below would otherwise take them away.
    EXPECT_NE(copy.name, pair.name);
    pair.clear();
    EXPECT_EQ(pair.name, nullptr);
    EXPECT_STREQ(copy.value, "value");
    CmdParamPair unnamed;
    CmdParamPair unnamedCopy(unnamed);
    // A name that was never set stays null in the copy and does not turn into an empty text.
    EXPECT_EQ(unnamedCopy.name, nullptr);
}
