/*
 * Checks how install parameters are shown as text. A content name is first mapped to a field kind,
 * and that kind then decides how the stored value and the option list are rendered. For radio
 * buttons the same zero-based value also picks the tip of the chosen option.
 */
#include "controls/pixels/InstallParameterText.h"

#include <gtest/gtest.h>

#include "description/FieldRecord.h"

namespace {

TEST(InstallParameterText, TheContentNamesTheKindIgnoringCase) {
    EXPECT_EQ(installParameterKind("checkbox"), kFieldCheckBox);
    EXPECT_EQ(installParameterKind("RadioButtons"), kFieldRadioButtons);
    EXPECT_EQ(installParameterKind("INFO"), kFieldInfo);
    EXPECT_EQ(installParameterKind("Slider"), kFieldUnknown);
    EXPECT_EQ(installParameterKind(""), kFieldUnknown);
}

TEST(InstallParameterText, ValuesRenderAsTheyWereEntered) {
    struct Case {
        uint32_t kind;
        const char* value;
        const char* shown;
    };
    const char* options = "Typical;Custom;;Minimal";
    // The radio value indexes the options, empty ones included: 1 is "Custom", while 2 hits the
    // empty entry and 7 lies past the end, so both show the raw value. An info field shows the
    // options text and ignores its value. Directories get backslashes, with doubled separators
    // merged.
    const Case cases[] = {
        {kFieldCheckBox, "1", "Yes"},     {kFieldCheckBox, "0", "No"},       {kFieldCheckBox, "", "No"},
        {kFieldCheckBox, "abc", "No"},    {kFieldRadioButtons, "1", "Custom"}, {kFieldRadioButtons, "7", "7"},
        {kFieldRadioButtons, "2", "2"},   {kFieldDirectory, "C:/Program Files//App/", "C:\\Program Files\\App\\"},
        {kFieldEditBox, "Jane", "Jane"},  {kFieldInfo, "ignored", "Typical;Custom;;Minimal"},
        {kFieldUnknown, "1", "Error reading parameter!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renderInstallParameter(c.kind, c.value, options), c.shown) << c.kind << " " << c.value;
    }
    // Long values are cut: of 900 characters 511 remain.
    EXPECT_EQ(renderInstallParameter(kFieldEditBox, std::string(900, 'x').c_str(), "").size(), 511u);
}

TEST(InstallParameterText, TipsGoToTheLabelOrTheChosenOption) {
    // One tip more than there are options means that the first belongs to the label and the rest
    // shift by one, so value 1 picks "two". With equal counts the label gets none.
    ParameterTips four = radioParameterTips("label;one;two;three", "A;B;C", "1");
    EXPECT_TRUE(four.hasLabelTip);
    EXPECT_EQ(four.labelTip, "label");
    EXPECT_EQ(four.optionTip, "two");
    ParameterTips three = radioParameterTips("one;two;three", "A;B;C", "2");
    EXPECT_FALSE(three.hasLabelTip);
    EXPECT_EQ(three.optionTip, "three");
    ParameterTips outside = radioParameterTips("one;two;three", "A;B;C", "5");
    EXPECT_FALSE(outside.hasOptionTip);
    // A single tip goes to the label, even though value 0 names an existing option.
    ParameterTips single = radioParameterTips("only", "A;B;C", "0");
    EXPECT_EQ(single.labelTip, "only");
    EXPECT_FALSE(single.hasOptionTip);
}

} // namespace
