/*
 * Checks on plain strings, with no machine, how an added item is cut from a semicolon list and
 * which records can pass through the tab-separated action log.
 */
#include "actions/EnvironmentActionsLists.h"

#include <gtest/gtest.h>

TEST(EnvironmentActionsLists, CuttingAnAddedItemTakesOnlyAWholeItemAndOneSeparator) {
    struct Case {
        const char* list;
        // A trailing semicolon marks an inserted item, sought from the front; without one the
        // search runs from the end.
        const char* added;
        bool cut;
        const char* result;
    };
    const Case cases[] = {
        {"C:\\a;C:\\b", "C:\\b", true, "C:\\a"},
        {"C:\\b;C:\\a", "C:\\b;", true, "C:\\a"},
        {"C:\\a;C:\\b;C:\\c", "C:\\b", true, "C:\\a;C:\\c"},
        {"C:\\b", "C:\\b", true, ""},
        {"C:\\bin;C:\\b", "C:\\b", true, "C:\\bin"},
        {"C:\\bin;X:\\C:\\b2", "C:\\b", false, "C:\\bin;X:\\C:\\b2"},
        {"C:\\a", "", false, "C:\\a"},
        // An item that was there already: an appended one is the last, an inserted one the first.
        {"C:\\b;C:\\a;C:\\b", "C:\\b", true, "C:\\b;C:\\a"},
        {"C:\\b;C:\\a;C:\\b", "C:\\b;", true, "C:\\a;C:\\b"},
        {"C:\\b;C:\\b2;C:\\a", "C:\\b", true, "C:\\b2;C:\\a"},
    };
    for (const Case& c : cases) {
        std::string list = c.list;
        EXPECT_EQ(cutListItem(list, c.added), c.cut) << c.list;
        EXPECT_EQ(list, c.result) << c.list;
    }
}

TEST(EnvironmentActionsLists, RecordsThatTheLogCannotReadBackAreRecognised) {
    EXPECT_TRUE(fitsActionLog("ENV", {"REPLACE", "A", ""}));
    // A run of tabs reads as one separator, as the split below shows, so an empty middle field
    // would vanish and shift the rest; an empty last one is accepted.
    EXPECT_FALSE(fitsActionLog("ENV", {"REPLACE", "", "x"}));
    EXPECT_FALSE(fitsActionLog("ENV", {"REPLACE", "A", "line\r\nbreak"}));
    EXPECT_FALSE(fitsActionLog("ENV", {"REPLACE", "A", std::string(2600, 'x')}));
    EXPECT_EQ(splitRecordFields("ADD\t\tPath\tC:\\b"), (std::vector<std::string>{"ADD", "Path", "C:\\b"}));
}
