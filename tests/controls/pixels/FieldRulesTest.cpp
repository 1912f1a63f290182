/*
 * Checks the small decisions behind the fields of a page: whether a required text counts as
 * filled, which state a validation leaves, what a typed value causes to be updated, and how disk
 * space and link texts are split or worded. Each rule is a plain function of its arguments, so no
 * window or page is needed.
 */
#include "controls/pixels/FieldRules.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldRules, RequiredTextsAreValidWhenNotEmptyAfterTheirTrim) {
    EXPECT_TRUE(isRequiredTextValid("  s3cret ", true));
    EXPECT_FALSE(isRequiredTextValid(" \t ", true));
    EXPECT_TRUE(isRequiredTextValid("   ", false));  // a password of spaces
    EXPECT_FALSE(isRequiredTextValid("", false));
    EXPECT_EQ(trimmedText("  Jane Doe \t"), "Jane Doe");
}

TEST(FieldRules, AnInvalidFieldGivesStateFourAndAValidPageGivesFourBack) {
    // An invalid field gives 4 whatever the state was. A valid page resets only 4 to 0; another
    // state, such as 3, must survive.
    EXPECT_EQ(pageValidationResult(true, 0), 4);
    EXPECT_EQ(pageValidationResult(true, 3), 4);
    EXPECT_EQ(pageValidationResult(false, 4), 0);
    EXPECT_EQ(pageValidationResult(false, 3), 3);
}

TEST(FieldRules, OnlyAValueTurningEmptyOrNotChangesItsEmptiness) {
    EXPECT_TRUE(emptinessChanged(true, "", "a"));
    EXPECT_TRUE(emptinessChanged(true, "a", ""));
    EXPECT_FALSE(emptinessChanged(true, "a", "ab"));
    EXPECT_FALSE(emptinessChanged(true, "", ""));
    EXPECT_FALSE(emptinessChanged(false, "", "a"));  // a variable that could not be read
}

TEST(FieldRules, ATypedValueThatATriggerMentionsLaysTheFieldsOutAgain) {
    struct Case {
        uint32_t dependents;
        bool emptiness;
        uint32_t parts;
    };
    // Bit 1 among the dependents brings bit 2 with it, and a change of emptiness sets bit 2 as
    // well; the other bits pass through. So 9 with a change is 8 + 1 + 2 = 11.
    for (const Case& c : {Case{0, false, 0}, Case{0, true, 2}, Case{1, false, 3}, Case{4, false, 4}, Case{9, true, 11}})
        EXPECT_EQ(committedParts(c.dependents, c.emptiness), c.parts) << c.dependents << " " << c.emptiness;
}

} // namespace

namespace {

TEST(FieldRules, DiskSpaceRowsShowFreeThenRequiredSpace) {
    // Units are steps of 1024: 1610612736 / 1024^3 = 1.5 and 2048 / 1024 = 2.0.
    EXPECT_EQ(diskSpaceText(1610612736, 2048), "Free space: 1.5 GB, Required space: 2.0 KB");
}

} // namespace

namespace {

TEST(FieldRules, LinkPiecesAlternateByPositionAtEveryBrace) {
    using Pieces = std::vector<std::string>;
    // Pieces at odd indexes are the links. An empty piece before a leading brace is therefore
    // kept, or "only" would land at index 0 and become plain text. Either brace cuts, paired or
    // not.
    EXPECT_EQ(linkTextPieces("Read the {licence} or the {notice}."),
              (Pieces{"Read the ", "licence", " or the ", "notice", "."}));
    EXPECT_EQ(linkTextPieces("no links"), Pieces{"no links"});
    EXPECT_EQ(linkTextPieces("{only}"), (Pieces{"", "only", ""}));
    EXPECT_EQ(linkTextPieces("a}b{c"), (Pieces{"a", "b", "c"}));
}

} // namespace
