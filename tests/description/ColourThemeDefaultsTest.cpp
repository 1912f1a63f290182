#include "description/ColourThemeDefaults.h"

#include <gtest/gtest.h>

#include "tests/description/DialogTestSupport.h"

namespace {

class ColourThemeDefaultsTest : public DescriptionTest {
protected:
    void SetUp() override {
        DescriptionTest::SetUp();
        parse("<ColourTheme><DialogBackground>000001</DialogBackground><DialogForeground>000002</DialogForeground>"
              "<ButtonsText>000003</ButtonsText><ButtonsBackground>000004</ButtonsBackground>"
              "<LinkButtons>000005</LinkButtons><ActiveText>000006</ActiveText>"
              "<FieldForeground>000007</FieldForeground><FieldBackground>000008</FieldBackground>"
              "<InputBoxText>000009</InputBoxText></ColourTheme>");
        theme.read(document(), variables, &console);
    }

    static ButtonRecord button(uint32_t flags, uint32_t style = 0) {
        ButtonRecord record;
        record.flags = flags;
        record.layout.style = style;
        return record;
    }
};

TEST_F(ColourThemeDefaultsTest, ClassicButtonsFallBackToTheirOwnColours) {
    DialogRecord dialog;
    appendRecord(dialog.buttons, button(0));
    appendRecord(dialog.buttons, button(kButtonLinkStyle | kButtonDefault));
    ButtonRecord own = button(0);
    own.layout.colours[kButtonNormalColours].foreground = 0xFF0000AA;
    appendRecord(dialog.buttons, own);
    applyThemeDefaults(theme, configuration, dialog);

    const ColourPair* plain = dialog.buttons[0].layout.colours;
    EXPECT_EQ(plain[kButtonNormalColours].foreground, 0xFF030000u);
    EXPECT_EQ(plain[kButtonNormalColours].background, 0xFF040000u);
    // No active groups in the theme: the active colours are the normal ones.
    EXPECT_EQ(plain[kButtonActiveColours].foreground, 0xFF030000u);
    EXPECT_EQ(plain[kButtonActiveColours].background, 0xFF040000u);
    EXPECT_EQ(dialog.buttons[1].layout.colours[kButtonNormalColours].foreground, 0xFF050000u);
    EXPECT_EQ(dialog.buttons[2].layout.colours[kButtonNormalColours].foreground, 0xFF0000AAu);
    EXPECT_EQ(dialog.buttons[2].layout.colours[kButtonActiveColours].foreground, 0xFF0000AAu);
}

TEST_F(ColourThemeDefaultsTest, FieldLabelsFollowTheDialogWhenTheThemeNamesFieldColours) {
    DialogRecord dialog;
    dialog.foregroundColour = 0xFF00AA00;
    appendRecord(dialog.fields)->type = kFieldEditBox;
    appendRecord(dialog.fields)->type = kFieldCheckBox;  // classic check box: the ordinary rules
    applyThemeDefaults(theme, configuration, dialog);
    for (const FieldRecord& field : dialog.fields) {
        EXPECT_EQ(field.layout.colours[kFieldLabelColours].foreground, 0xFF00AA00u);
        EXPECT_EQ(field.layout.colours[kFieldLabelColours].background, 0xFF080000u);
        EXPECT_EQ(field.layout.colours[kFieldInputColours].foreground, 0xFF090000u);
    }
    EXPECT_EQ(dialog.backgroundColour, 0xFF010000u);
    EXPECT_EQ(dialog.foregroundColour, 0xFF00AA00u);
}

TEST_F(ColourThemeDefaultsTest, SubDialogsTakeTheDefaultsOnlyWhenFlagged) {
    DialogRecord dialog;
    DialogRecord subDialog;
    appendRecord(subDialog.staticElements)->kind = kStaticText;
    appendRecord(dialog.subDialogs, subDialog);
    applyThemeDefaults(theme, configuration, dialog);
    EXPECT_EQ(dialog.subDialogs[0].backgroundColour, kColourNotSet);

    dialog.flags = kDialogHasSubDialogs;
    applyThemeDefaults(theme, configuration, dialog);
    EXPECT_EQ(dialog.subDialogs[0].backgroundColour, 0xFF010000u);
    EXPECT_EQ(dialog.subDialogs[0].staticElements[0].layout.colours[0].background, 0xFF010000u);
    EXPECT_EQ(dialog.subDialogs[0].staticElements[0].layout.colours[0].foreground, 0xFF060000u);
}

TEST_F(ColourThemeDefaultsTest, WithoutAThemeOwnDialogColoursSetTheFlag) {
    ColourTheme none;
    DialogList dialogs{16};
    DialogRecord exitConfirmation;
    appendRecord(dialogs);
    appendRecord(dialogs);
    applyColourTheme(none, configuration, dialogs, exitConfirmation);
    EXPECT_FALSE(none.hasTheme());
    EXPECT_EQ(dialogs[0].backgroundColour, kColourNotSet);

    dialogs[1].foregroundColour = 0xFF000000;
    applyColourTheme(none, configuration, dialogs, exitConfirmation);
    EXPECT_TRUE(none.hasTheme());
    EXPECT_EQ(dialogs[0].backgroundColour, kColourNotSet);  // a flag set this way applies nothing

    applyColourTheme(theme, configuration, dialogs, exitConfirmation);
    EXPECT_EQ(dialogs[0].backgroundColour, 0xFF010000u);
    EXPECT_EQ(exitConfirmation.backgroundColour, 0xFF010000u);
}

} // namespace
