/*
 * Checks how a PXML document is searched, changed and built in memory, with no stream or file
 * involved. Tags sit in one table, and the methods take and return indices into it; -1 stands for
 * the top level as a parent and for "not found" as a result. The fixture parses the same small
 * document anew for each of its tests, so a test may change it freely. The building tests start
 * from an empty document or a bare attribute list, and the last one follows how the strings fill
 * the list's pool.
 */
#include "core/Pxml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/PxmlTestSupport.h"

using PxmlTesting::describeTags;

namespace {

std::vector<int32_t> toVector(const PIntArray& list) { return {list.begin(), list.end()}; }

// 0 T, 1 ProductDesc, 2 Fullname, 3 List, 4 Item, 5 Item, 6 Other, 7 Item
class PxmlDocument : public ::testing::Test {
protected:
    void SetUp() override {
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(xml.parseTextStrict(error,
                                      "<T><ProductDesc><Fullname>Full</Fullname></ProductDesc>"
                                      "<List a='1' a='2'><Item>1</Item><Item>2</Item><Other/><Item>3</Item></List></T>",
                                      -1, PXML::kAllChecks),
                  nullptr);
        // The indices in the fixture's tests rest on this table. A fatal failure in SetUp keeps
        // the test body from running against a different one.
        ASSERT_EQ(xml.getTagCount(), 8);
    }
    PXML xml;
};

} // namespace

TEST_F(PxmlDocument, FindTagSkipsMissingComponentsAndRecordsTheMatches) {
    PIntArray chain(8);
    // Desc is nowhere in the document, so it is passed over and ProductDesc is found under T. The
    // chain receives just the tags that matched: 0, 1 and 2.
    EXPECT_EQ(xml.findTag("T/Desc/ProductDesc/Fullname", -1, &chain), 2);
    EXPECT_EQ(chain.growthStep, -1);
    EXPECT_EQ(toVector(chain), (std::vector<int32_t>{0, 1, 2}));
    // Appended to, not cleared.
    EXPECT_EQ(xml.findTag("/T/List", -1, &chain), 3);
    EXPECT_EQ(toVector(chain), (std::vector<int32_t>{0, 1, 2, 0, 3}));

    EXPECT_EQ(xml.findTag("T/Missing/List", -1, nullptr), 3);
    // The last component may not be skipped, even when T and List before it were found. A trailing
    // slash fails in the same way.
    EXPECT_EQ(xml.findTag("T/List/Missing", -1, nullptr), -1);
    EXPECT_EQ(xml.findTag("T/List/", -1, nullptr), -1);
    EXPECT_EQ(xml.findTag("", -1, nullptr), -1);
    EXPECT_EQ(xml.findTag(nullptr, -1, nullptr), -1);
    EXPECT_EQ(xml.findTag("T", 99, nullptr), -1);
    // Names compare whole: a prefix is no match.
    EXPECT_EQ(xml.findTag("T/Lis", -1, nullptr), -1);
}

TEST_F(PxmlDocument, FindTagFromAFoundTagIteratesOverRepeatedElements) {
    std::vector<int32_t> found;
    // Passing the last hit as the start resumes the search behind it: -1 gives 4, then 5, then 7
    // past Other at 6, and the next -1 ends the loop.
    for (int32_t tag = xml.findTag("T/List/Item", -1, nullptr); tag >= 0; tag = xml.findTag("T/List/Item", tag, nullptr))
        found.push_back(tag);
    EXPECT_EQ(found, (std::vector<int32_t>{4, 5, 7}));
}

TEST_F(PxmlDocument, ChildPathAndNameLookups) {
    // Unlike findTag, findChildPath passes over no component, so the absent Desc fails the whole
    // path.
    EXPECT_EQ(xml.findChildPath(-1, "T/Desc/ProductDesc/Fullname"), -1);
    EXPECT_EQ(xml.findChildPath(-1, "/T/ProductDesc/Fullname"), 2);
    EXPECT_EQ(xml.findChildPath(0, "List/Item"), 4);
    EXPECT_EQ(xml.findChildPath(3, "Fullname"), -1);
    EXPECT_EQ(xml.findChildPath(42, "Item"), -1);

    EXPECT_EQ(xml.findNextTagByName("Item", -1), 4);
    // The search starts behind the given index and takes no parent, so it goes from 5 to 7.
    EXPECT_EQ(xml.findNextTagByName("Item", 5), 7);
    EXPECT_EQ(xml.findNextTagByName("Item", 7), -1);
    EXPECT_EQ(xml.findNextTagByName("Item", 100), -1);
    EXPECT_EQ(xml.findNextTagByName("item", -1), -1);

    EXPECT_EQ(xml.findNextChildTag(3, "Item", 4), 5);
    EXPECT_EQ(xml.findNextChildTag(3, "Item", 5), 7);
    // The items are children of List, and from T they would be grandchildren, which do not count.
    EXPECT_EQ(xml.findNextChildTag(0, "Item", -1), -1);

    PIntArray children(4);
    EXPECT_EQ(xml.getChildTags(3, children), 0);
    EXPECT_EQ(children.growthStep, -1);
    EXPECT_EQ(toVector(children), (std::vector<int32_t>{4, 5, 6, 7}));
    PIntArray top;
    xml.getChildTags(-1, top);
    EXPECT_EQ(toVector(top), (std::vector<int32_t>{0}));
}

TEST_F(PxmlDocument, AttributesTheLastOfEqualNamesWins) {
    EXPECT_STREQ(xml.getAttribute(3, "a"), "2");
    EXPECT_EQ(xml.getAttribute(3, "A"), nullptr);
    EXPECT_EQ(xml.getAttribute(8, "a"), nullptr);
    EXPECT_EQ(xml.getAttribute(-1, "a"), nullptr);

    // The entry that changes is the last of the name, the same one getAttribute reads: a=1 stays
    // and a=2 becomes a=changed.
    EXPECT_EQ(xml.setAttribute(3, "a", "changed"), 0);
    EXPECT_EQ(xml.setAttribute(3, "b", "new"), 0);
    // A null value does not remove or refuse the attribute; it is listed with its name and no
    // value.
    EXPECT_EQ(xml.setAttribute(4, "gone", nullptr), 0);
    // Valid indices run from 0 to 7, so the tag count itself is already out of range.
    EXPECT_EQ(xml.setAttribute(8, "a", "x"), -1);
    EXPECT_EQ(xml.setAttribute(3, nullptr, "x"), -1);
    EXPECT_EQ(describeTags(xml).substr(describeTags(xml).find("List")),
              "List@0{a=1,a=changed,b=new} Item@3{gone=<null>}=\"1\" Item@3=\"2\" Other@3=\"\" Item@3=\"3\"");

    EXPECT_EQ(xml.setTagText(4, "one"), 0);
    EXPECT_EQ(xml.setTagText(5, nullptr), 0);
    EXPECT_EQ(xml.setTagText(8, "x"), -1);
    EXPECT_STREQ(xml.tags[4].text, "one");
    EXPECT_EQ(xml.tags[5].text, nullptr);
}

TEST(PxmlBuilding, CreatePathFindsOrAddsTagsAndSetsTheLastText) {
    PXML xml;
    EXPECT_EQ(xml.createPath(-1, "DefValues", nullptr, false), 0);
    EXPECT_EQ(xml.createPath(-1, "DefValues", "", false), 0);
    EXPECT_EQ(xml.createPath(0, "Value", "a", true), 1);
    EXPECT_EQ(xml.createPath(0, "Value", "b", true), 2);
    // Without alwaysAddLast the first tag of the name gets the text; its attributes stay.
    ASSERT_EQ(xml.setAttribute(1, "Name", "n"), 0);
    EXPECT_EQ(xml.createPath(0, "Value", "c", false), 1);
    // DefValues is found and the other three names are added as 3, 4 and 5; the index of the last
    // is returned. The next call reaches the same Leaf from tag 0, and here a trailing slash does
    // no harm, unlike in findTag.
    EXPECT_EQ(xml.createPath(-1, "/DefValues/Group/Deep/Leaf", "x", false), 5);
    EXPECT_EQ(xml.createPath(0, "Group/Deep/Leaf/", "y", false), 5);
    EXPECT_EQ(describeTags(xml),
              "DefValues@-1=\"\" Value@0{Name=n}=\"c\" Value@0=\"b\" Group@0=\"\" Deep@3=\"\" Leaf@4=\"y\"");
    EXPECT_EQ(xml.tags[5].index, 5);
    for (int32_t i = 0; i < xml.getTagCount(); ++i)
        EXPECT_NE(xml.tags[i].attributes, nullptr);

    EXPECT_EQ(xml.createPath(6, "X", "x", false), -1);
    EXPECT_EQ(xml.createPath(-2, "X", "x", false), -1);
    EXPECT_EQ(xml.createPath(0, "//", "x", false), -1);
    EXPECT_EQ(xml.createPath(0, nullptr, "x", false), -1);
    // None of the four refused calls left a tag behind.
    EXPECT_EQ(xml.getTagCount(), 6);
}

TEST(PxmlBuilding, StringPoolGivesLongTextsABlockOfTheirOwn) {
    PXMLAttributeList list;
    ASSERT_TRUE(list.append("n", "v"));           // 4 bytes in a first block
    EXPECT_EQ(list.pool.blockCount(), 1);
    const std::string fits(250, 'f');             // 251 bytes: 252 are left, more than needed
    // The null value takes no bytes, so the block now holds 4 + 251 = 255 of its 256.
    ASSERT_TRUE(list.append(fits.c_str(), nullptr));
    EXPECT_EQ(list.pool.blockCount(), 1);
    ASSERT_TRUE(list.append("x", nullptr));       // 1 byte left, 2 needed: a new block
    EXPECT_EQ(list.pool.blockCount(), 2);
    const std::string big(300, 'b');
    ASSERT_TRUE(list.append("big", big.c_str()));  // "big" in the current block, the value in its own
    EXPECT_EQ(list.pool.blockCount(), 3);
    // The block made for the long value did not become the current one: the count still covers "x"
    // with 2 bytes and "big" with 4.
    EXPECT_EQ(list.pool.usedInCurrentBlock(), 2u + 4u);
    EXPECT_EQ(list.findLast("big"), big);
    EXPECT_EQ(list.findLast("n"), std::string("v"));
    EXPECT_EQ(list[1].name, fits);
    EXPECT_EQ(list[1].value, nullptr);
    EXPECT_EQ(list[0].pool, &list.pool);
}
