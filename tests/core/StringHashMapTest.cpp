#include "core/StringHashMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

uint32_t hashOf(const std::string& key) {
    return KUtils::lookup3Hash(key.data(), key.size());
}

// Keys "key0", "key1", ... whose home slot in a table of `capacity` is `home`.
std::vector<std::string> keysWithHome(uint32_t home, uint32_t capacity, size_t wanted, int skip = 0) {
    std::vector<std::string> keys;
    for (int i = 0; keys.size() < wanted; ++i) {
        std::string key = "key" + std::to_string(i);
        if ((hashOf(key) & (capacity - 1)) == home && skip-- <= 0)
            keys.push_back(key);
    }
    return keys;
}

// Every entry lies within probe-limit slots of its home and can be found.
template <class Table>
void expectConsistent(const Table& table) {
    uint32_t occupied = 0;
    for (uint32_t i = 0; i < table.capacity; ++i) {
        if (!table.isOccupied(i))
            continue;
        ++occupied;
        const uint32_t home = table.slots[i].hash & (table.capacity - 1);
        const uint32_t distance = (i - home) & (table.capacity - 1);
        EXPECT_LT(distance, table.probeLimit) << table.slots[i].key;
        EXPECT_EQ(table.find(table.slots[i].key), i) << table.slots[i].key;
    }
    EXPECT_EQ(occupied, table.count);
}

PString* textHandle(const char* text) {
    PString* handle = nullptr;
    return PString::fromText(handle, text);
}

} // namespace

TEST(StringHashMap, ConstructionSizesAndLimits) {
    struct Case {
        uint32_t expected;
        float grow;
        float shrink;
        uint32_t capacity;
        float growLimit;
        float shrinkLimit;
    } const cases[] = {
        {10, 0.8f, 0.25f, 16, 0.8f, 0.25f},
        {10, 0.9f, 0.25f, 16, 0.85f, 0.25f},
        {0, 0.8f, 0.25f, 8, 0.8f, 0.25f},
        {100, 0.5f, 0.3f, 256, 0.5f, 0.2f},
    };
    for (const Case& c : cases) {
        StringHashTable<uint32_t> table(c.expected, c.grow, c.shrink);
        EXPECT_EQ(table.capacity, c.capacity);
        EXPECT_EQ(table.probeLimit, 4u);
        EXPECT_FLOAT_EQ(table.growLimit, c.growLimit);
        EXPECT_FLOAT_EQ(table.shrinkLimit, c.shrinkLimit);
        EXPECT_EQ(table.count, 0u);
        EXPECT_EQ(table.expectedCount, c.expected);
    }
}

TEST(StringHashMap, TheFourteenthInsertionDoublesFirst) {
    StringHashTable<uint32_t> table(10, 0.8f, 0.25f);
    for (uint32_t i = 0; i < 13; ++i)
        ASSERT_TRUE(table.insert(("colour" + std::to_string(i)).c_str(), i).inserted);
    EXPECT_EQ(table.capacity, 16u);
    table.insert("colour13", 13);
    EXPECT_EQ(table.capacity, 32u);
    EXPECT_EQ(table.count, 14u);
    expectConsistent(table);
}

TEST(StringHashMap, AKeyInsertedTwiceKeepsItsFirstValue) {
    StringHashTable<uint32_t> table(10, 0.8f, 0.25f);
    const auto first = table.insert("red", 0xff);
    const auto second = table.insert("red", 0x00);
    EXPECT_TRUE(first.inserted);
    EXPECT_FALSE(second.inserted);
    EXPECT_EQ(first.index, second.index);
    EXPECT_EQ(second.table, &table);
    EXPECT_EQ(table.slots[table.find("red")].value, 0xffu);
    EXPECT_EQ(table.count, 1u);
    EXPECT_EQ(table.find("blue"), table.capacity);
    EXPECT_EQ(table.find(nullptr), table.capacity);
}

TEST(StringHashMap, FiveKeysOfOneHomeWidenTheNeighbourhood) {
    StringHashTable<uint32_t> table(10, 0.8f, 0.25f);
    const std::vector<std::string> keys = keysWithHome(3, 16, 5);
    for (uint32_t i = 0; i < 4; ++i)
        table.insert(keys[i].c_str(), i);
    EXPECT_EQ(table.probeLimit, 4u);
    const auto fifth = table.insert(keys[4].c_str(), 4);
    EXPECT_TRUE(fifth.inserted);
    EXPECT_EQ(fifth.index, 7u);  // distance 4 from home 3: nothing could move closer
    EXPECT_EQ(table.probeLimit, 8u);
    EXPECT_EQ(table.capacity, 16u);
    expectConsistent(table);
}

TEST(StringHashMap, DisplacementMakesRoomWithinTheNeighbourhood) {
    StringHashTable<uint32_t> table(10, 0.8f, 0.25f);
    const std::vector<std::string> homeFive = keysWithHome(5, 16, 3);
    const std::vector<std::string> homeSeven = keysWithHome(7, 16, 2);
    // Slots 5, 6 hold keys of home 5; slots 7, 8 keys of home 7; a third key of home 5 finds slot 9 free.
    table.insert(homeFive[0].c_str(), 50);
    table.insert(homeFive[1].c_str(), 51);
    table.insert(homeSeven[0].c_str(), 70);
    table.insert(homeSeven[1].c_str(), 71);
    ASSERT_EQ(table.find(homeSeven[0].c_str()), 7u);
    const auto moved = table.insert(homeFive[2].c_str(), 52);
    EXPECT_TRUE(moved.inserted);
    EXPECT_EQ(moved.index, 7u);  // the key of home 7 made way by moving to slot 9
    EXPECT_EQ(table.find(homeSeven[0].c_str()), 9u);
    EXPECT_EQ(table.probeLimit, 4u);
    EXPECT_EQ(table.slots[table.find(homeSeven[0].c_str())].value, 70u);
    expectConsistent(table);
}

TEST(StringHashMap, ManyKeysStayFindableThroughGrowth) {
    StringHashTable<uint32_t> table(10, 0.8f, 0.25f);
    std::map<std::string, uint32_t> reference;
    for (uint32_t i = 0; i < 5000; ++i) {
        const std::string key = "variable_" + std::to_string(i * 7919u % 100003u);
        if (reference.emplace(key, i).second) {
            ASSERT_TRUE(table.insert(key.c_str(), i).inserted);
        }
    }
    EXPECT_EQ(table.count, reference.size());
    EXPECT_LE(static_cast<float>(table.count) / static_cast<float>(table.capacity), 0.8f + 1e-6f);
    for (const auto& [key, value] : reference) {
        const uint32_t slot = table.find(key.c_str());
        ASSERT_NE(slot, table.capacity) << key;
        EXPECT_EQ(table.slots[slot].value, value);
    }
    expectConsistent(table);

    const StringHashTable<uint32_t> copy(table);
    EXPECT_EQ(copy.count, table.count);
    EXPECT_EQ(copy.find("variable_0"), table.find("variable_0"));
}

TEST(StringHashMap, KeysWrapAroundTheEndOfTheTable) {
    StringHashTable<uint32_t> table(10, 0.8f, 0.25f);
    const std::vector<std::string> lastHome = keysWithHome(15, 16, 3);
    for (uint32_t i = 0; i < 3; ++i)
        table.insert(lastHome[i].c_str(), i);
    EXPECT_EQ(table.find(lastHome[0].c_str()), 15u);
    EXPECT_EQ(table.find(lastHome[1].c_str()), 0u);
    EXPECT_EQ(table.find(lastHome[2].c_str()), 1u);
    expectConsistent(table);
}

TEST(StringHashMap, StringValuesHoldACountAndAreReleasedWithTheTable) {
    PString* value = textHandle("C:\\Program Files");
    {
        StringHashMap map(10, 0.8f, 0.25f);
        map.insert("INSTALLDIR", value);
        EXPECT_EQ(value->refCount.load(), 2u);
        map.insert("INSTALLDIR", value);
        EXPECT_EQ(value->refCount.load(), 2u);
        for (int i = 0; i < 100; ++i)  // rehashes move the values without counting
            map.insert(("other" + std::to_string(i)).c_str(), value);
        EXPECT_EQ(value->refCount.load(), 102u);
        EXPECT_STREQ(PString::text(map.slots[map.find("INSTALLDIR")].value), "C:\\Program Files");
        map.insert("empty", nullptr);
        EXPECT_EQ(map.slots[map.find("empty")].value, nullptr);
    }
    EXPECT_EQ(value->refCount.load(), 1u);
    PString::release(value);
}
