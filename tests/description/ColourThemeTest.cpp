#include "description/ColourTheme.h"

#include <gtest/gtest.h>

#include "tests/description/DialogTestSupport.h"

namespace {

class ColourThemeTest : public DescriptionTest {
protected:
    void read(const std::string& description) {
        parse(description);
        EXPECT_EQ(theme.read(document(), variables, &console), 0);
    }
};

TEST_F(ColourThemeTest, ConditionsDecideWhichThemesApply) {
    variables.setValue("STYLE", "dark");
    read("<R><ColourTheme Condition=\"'[STYLE]' == 'light'\"><DialogBackground>FFFFFF</DialogBackground></ColourTheme>"
         "<ColourTheme Condition=\"'[STYLE]' == 1\"><DialogForeground>FFFFFF</DialogForeground></ColourTheme></R>");
    EXPECT_FALSE(theme.hasTheme());
    EXPECT_EQ(theme.getColour(kThemeDialogBackground), kColourNotSet);
    EXPECT_EQ(theme.getColour(kThemeDialogForeground), kColourNotSet);  // a faulty condition does not apply

    read("<R><ColourTheme Condition=\"'[STYLE]' == 'light'\"><DialogBackground>FFFFFF</DialogBackground></ColourTheme>"
         "<ColourTheme Condition=\"'[STYLE]' == 'dark'\"><DialogBackground>0x2a2a2a</DialogBackground>"
         "<ActiveText Condition=\"'[STYLE]' != 'dark'\">FF0000</ActiveText><InactiveText></InactiveText>"
         "</ColourTheme></R>");
    EXPECT_TRUE(theme.hasTheme());
    EXPECT_EQ(theme.getColour(kThemeDialogBackground), 0xFF2A2A2Au);
    EXPECT_EQ(theme.getColour(kThemeActiveText), kColourNotSet);
    EXPECT_EQ(theme.getColour(kThemeInactiveText), kColourNotSet);
}

TEST_F(ColourThemeTest, LaterThemesOverwriteGroupByGroup) {
    read("<R><ColourTheme><dialogbackground>010101</dialogbackground><ActiveText>020202</ActiveText></ColourTheme>"
         "<X><ColourTheme><DialogBackground Opacity='200%'>030303</DialogBackground></ColourTheme></X></R>");
    EXPECT_EQ(theme.getColour(kThemeDialogBackground), 0xFF030303u);
    EXPECT_EQ(theme.getColour(kThemeActiveText), 0xFF020202u);
    EXPECT_EQ(theme.getColour(kThemeGroupCount), kColourNotSet);
    EXPECT_EQ(theme.getColour(static_cast<uint32_t>(-1)), kColourNotSet);
}

TEST_F(ColourThemeTest, CustomGroupsAreReadAfterTheStandardGroups) {
    read("<R><ColourTheme>"
         "<CustomGroup Name='Accent'>0x112233</CustomGroup>"
         "<ButtonsText>Group:Accent</ButtonsText>"            // defined later in this element: not found
         "<CustomGroup Name='Copy'>group:Accent</CustomGroup>"  // a custom group finds the earlier ones
         "<CustomGroup>0x445566</CustomGroup>"
         "<FooColour>0x000000</FooColour>"
         "</ColourTheme><ColourTheme>"
         "<LinkButtons>GROUP:Accent</LinkButtons>"
         "<CustomGroup Name='Accent'>0x778899</CustomGroup>"
         "</ColourTheme></R>");
    EXPECT_EQ(theme.getColour(kThemeButtonsText), kColourNotSet);
    EXPECT_EQ(theme.customGroup("Copy"), 0xFF332211u);
    EXPECT_EQ(theme.getColour(kThemeLinkButtons), 0xFF332211u);
    EXPECT_EQ(theme.customGroup("Accent"), 0xFF998877u);  // replaced
    EXPECT_EQ(theme.customGroup("accent"), kColourNotSet); // group names are exact
    EXPECT_TRUE(console.has("WARNING: Theme custom group tag is missing 'Name' attribute!"));
    EXPECT_TRUE(console.has("WARNING: Colour theme tag is not supported by installer: \"FooColour\""));
}

TEST_F(ColourThemeTest, ResolvesColourTexts) {
    read("<ColourTheme><CustomGroup Name='Accent'>0x112233</CustomGroup></ColourTheme>");
    EXPECT_EQ(theme.resolveColour(nullptr), kColourNotSet);
    EXPECT_EQ(theme.resolveColour("group:Accent"), 0xFF332211u);
    EXPECT_EQ(theme.resolveColour("Group:Missing"), kColourNotSet);
    EXPECT_EQ(theme.resolveColour("0xFFFFFF"), 0xFFFFFFFFu);  // parsed white is opaque: never "not set"
    EXPECT_EQ(theme.resolveColour(""), 0xFF000000u);
}

TEST_F(ColourThemeTest, GroupNamesInTableOrder) {
    EXPECT_STREQ(themeGroupName(kThemeDialogBackground), "DialogBackground");
    EXPECT_STREQ(themeGroupName(kThemeActiveText), "ActiveText");
    EXPECT_STREQ(themeGroupName(kThemeInactiveText), "InactiveText");
    EXPECT_STREQ(themeGroupName(kThemeDefaultButtonBackground), "DefaultButtonBackground");
    EXPECT_STREQ(themeGroupName(kThemeCheckBoxCheckMark), "CheckBoxCheckMark");
    EXPECT_EQ(themeGroupName(kThemeGroupCount), nullptr);
}

} // namespace
