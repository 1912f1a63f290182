#include "core/TextFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Items as texts, "<null>" for a null handle.
std::vector<std::string> itemsOf(const PStringArray& items) {
    std::vector<std::string> texts;
    for (const PString* item : items)
        texts.push_back(PString::text(item) ? PString::text(item) : "<null>");
    return texts;
}

std::string textOf(const PString* handle) {
    return PString::text(handle) ? PString::text(handle) : "<null>";
}

using Texts = std::vector<std::string>;

} // namespace

TEST(TextSplit, SplitIntoFollowsItsFlags) {
    struct Case {
        const char* text;
        uint32_t flags;
        Texts items;
    } const cases[] = {
        {"a,,b", 0, {"a", "b"}},
        {"a,,b", KUtils::kSplitKeepEmpty, {"a", "<null>", "b"}},
        {"a,,b", KUtils::kSplitKeepEmpty | KUtils::kSplitEmptyAsText, {"a", "", "b"}},
        {",a,", 0, {"a"}},
        {",a,", KUtils::kSplitKeepEmpty | KUtils::kSplitEmptyAsText, {"", "a", ""}},
        {"abc", 0, {"abc"}},
        {",", 0, {}},
        {"", KUtils::kSplitKeepEmpty, {}},
        {nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        PStringArray items(16);
        const int added = KUtils::splitInto(c.text, ',', items, c.flags);
        EXPECT_EQ(itemsOf(items), c.items) << (c.text ? c.text : "null") << " flags " << c.flags;
        EXPECT_EQ(added, static_cast<int>(c.items.size()));
    }
}

TEST(TextSplit, AppendingKeepsWhatTheArrayHeldAndEmptyingDropsIt) {
    PStringArray items(2);
    KUtils::splitInto("a;b", ';', items);
    EXPECT_EQ(KUtils::splitInto("c", ';', items, KUtils::kSplitAppend), 1);
    EXPECT_EQ(itemsOf(items), (Texts{"a", "b", "c"}));
    EXPECT_EQ(KUtils::splitInto("d;e", ';', items), 2);
    EXPECT_EQ(itemsOf(items), (Texts{"d", "e"}));

    PIntArray lengths(4);
    EXPECT_EQ(KUtils::splitInto("one;;three", ';', items, 0, &lengths), 2);
    ASSERT_EQ(lengths.count, 2);
    EXPECT_EQ(lengths[0], 3);
    EXPECT_EQ(lengths[1], 5);
}

TEST(TextSplit, NulSeparatorSplitsAMultiText) {
    const char multi[] = "first\0second\0\0ignored";
    PStringArray items(4);
    EXPECT_EQ(KUtils::splitInto(multi, '\0', items), 2);
    EXPECT_EQ(itemsOf(items), (Texts{"first", "second"}));
}

TEST(TextSplit, SplitAnyAndSplitIntoStrings) {
    PStringArray items(4);
    EXPECT_EQ(KUtils::splitAnyInto("a b\tc  d", " \t", items), 4);
    EXPECT_EQ(itemsOf(items), (Texts{"a", "b", "c", "d"}));

    TextItemArray words(4);
    EXPECT_EQ(KUtils::splitIntoStrings("ab;;cde", ';', words, KUtils::kSplitKeepEmpty), 3);
    ASSERT_EQ(words.count, 3);
    EXPECT_EQ(textOf(words[0].text), "ab");
    EXPECT_EQ(words[0].length, 2);
    EXPECT_EQ(words[1].text, nullptr);
    EXPECT_EQ(words[1].length, 0);
    EXPECT_EQ(words[2].length, 3);
    EXPECT_EQ(KUtils::splitIntoStrings("x", ';', words, KUtils::kSplitAppend), 1);
    EXPECT_EQ(words.count, 4);
}

TEST(TextSplit, SplitAtFirstSeparator) {
    struct Case {
        const char* text;
        const char* head;
        const char* tail;
    } const cases[] = {
        {"name=value=x", "name", "value=x"}, {"=x", "<null>", "x"}, {"abc", "abc", "<null>"},
        {"name=", "name", "<null>"},          {"", "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        PStringPair pair;
        KUtils::splitAtFirst(pair, c.text, '=');
        EXPECT_EQ(textOf(pair.first), c.head) << c.text;
        EXPECT_EQ(textOf(pair.second), c.tail) << c.text;
    }
    PStringPair pair;
    KUtils::splitAtFirstOf(pair, "key:value=1", "=:");
    EXPECT_EQ(textOf(pair.first), "key");
    EXPECT_EQ(textOf(pair.second), "value=1");
    KUtils::split(pair, "abc", '\0');
    EXPECT_EQ(pair.first, nullptr);
    EXPECT_EQ(pair.second, nullptr);
}

TEST(TextSplit, TokenizeAndParseKeyValues) {
    PStringPairArray pairs(4);
    EXPECT_EQ(KUtils::tokenizeInto("a=1;b;c=3=4", pairs, ";", '='), 3);
    ASSERT_EQ(pairs.count, 3);
    EXPECT_EQ(textOf(pairs[0].first), "a");
    EXPECT_EQ(textOf(pairs[0].second), "1");
    EXPECT_EQ(textOf(pairs[1].first), "b");
    EXPECT_EQ(pairs[1].second, nullptr);
    EXPECT_EQ(textOf(pairs[2].second), "3=4");
    EXPECT_EQ(KUtils::tokenizeInto("solo=1", pairs, ";", '=', KUtils::kSplitAppend), 1);
    EXPECT_EQ(pairs.count, 4);

    StringHashMap map(10, 0.8f, 0.25f);
    EXPECT_EQ(KUtils::parseKeyValuesInto("x=1, y=2, x=3, =4", map, ", ", '='), 2);
    EXPECT_EQ(textOf(map.slots[map.find("x")].value), "1");
    EXPECT_EQ(textOf(map.slots[map.find("y")].value), "2");
    EXPECT_EQ(KUtils::parseKeyValuesInto("z=9", ",", '=', 0, map), 1);
    EXPECT_EQ(map.count, 3u);
}

TEST(TextSplit, SplitQuotedKeepsSeparatorsInsideQuotes) {
    struct Case {
        const char* text;
        Texts items;
    } const cases[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}},
        {"\"\",x,,y", {"", "x", "y"}},
        {"'open,to end", {"'open", "to end"}},
        {"\"open,to end", {"open,to end"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const PStringArray items = KUtils::splitQuoted(c.text, ',', '"');
        EXPECT_EQ(itemsOf(items), c.items) << c.text;
    }
}

TEST(TextSplit, ReplaceStringsTakesOccurrencesByPosition) {
    auto replaced = [](const char* text, std::vector<std::pair<const char*, const char*>> list) {
        PStringPairArray pairs(4);
        for (const auto& [search, replacement] : list) {
            EXPECT_TRUE(pairs.setCount(pairs.count + 1));
            PString::fromText(pairs[pairs.count - 1].first, search);
            PString::fromText(pairs[pairs.count - 1].second, replacement);
        }
        PString* out = nullptr;
        KUtils::replaceStrings(out, text, pairs);
        const std::string result = textOf(out);
        PString::release(out);
        return result;
    };
    EXPECT_EQ(replaced("[A] and [B] and [A]", {{"[A]", "1"}, {"[B]", "two"}}), "1 and two and 1");
    EXPECT_EQ(replaced("no match", {{"x", "y"}}), "no match");
    EXPECT_EQ(replaced("kept", {}), "kept");
    EXPECT_EQ(replaced("abc", {{"", "x"}, {"b", nullptr}}), "ac");
    // Overlapping occurrences: the earlier one wins, one inside it is skipped; at one position the first pair.
    EXPECT_EQ(replaced("abcd", {{"bc", "X"}, {"cd", "Y"}}), "aXd");
    EXPECT_EQ(replaced("abcd", {{"ab", "1"}, {"abc", "2"}}), "1cd");
    EXPECT_EQ(replaced("aaaa", {{"aa", "b"}}), "bb");
    EXPECT_EQ(replaced("", {{"a", "b"}}), "");
    EXPECT_EQ(replaced(nullptr, {{"a", "b"}}), "<null>");
}
