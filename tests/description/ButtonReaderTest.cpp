#include "description/ButtonReader.h"

#include <gtest/gtest.h>

#include <string>

#include "description/DescriptionAttributes.h"
#include "tests/description/DialogTestSupport.h"

namespace {

class ButtonReaderTest : public DescriptionTest {
protected:
    // Reads the buttons of a dialog holding the given button elements.
    DialogRecord readFrom(const std::string& buttons) {
        parse("<D>" + buttons + "</D>");
        DialogRecord dialog = dialogAt("D");
        readButtons(context(), dialog);
        return dialog;
    }
};

TEST_F(ButtonReaderTest, AttributesGiveShiftFlagsAndAction) {
    const struct {
        const char* attributes;
        int32_t shift;
        uint32_t flags;
        const char* action;
    } cases[] = {
        {"", 0, 0, ""},
        {"Name='Next' Default='0'", 1, 17, ""},
        {"Name='next'", 1, 17, ""},
        {"Name='Back' DialogShift='3'", -1, 1, ""},
        {"Name='Cancel' Action='Other'", 0, 2, "Cancel"},
        {"Name='Help'", 0, 2, "Help"},
        {"Name='Customize'", 1, 3, "[CUSTOMIZE]='1'"},
        {"Name='Express'", -1, 3, "[CUSTOMIZE]='0'"},
        {"Name='Unknown' DialogShift='-2'", -2, 1, ""},
        {"Action='ReturnFromExit'", 0, 3, "ReturnFromExit"},
        {"Action='exitconfirmed'", 0, 3, "exitconfirmed"},
        {"Action=''", 0, 2, ""},
        {"DialogShift='1x'", 1, 1, ""},
        {"Disableable='1' LinkStyle='1' Default='7'", 0, 28, ""},
        {"Disableable='2' LinkStyle='yes'", 0, 0, ""},
    };
    for (const auto& entry : cases) {
        const DialogRecord dialog = readFrom(std::string("<Button x='100' y='50' ") + entry.attributes +
                                             ">&amp;Next</Button>");
        ASSERT_EQ(dialog.buttons.count, 1) << entry.attributes;
        const ButtonRecord& button = dialog.buttons[0];
        EXPECT_EQ(button.dialogShift, entry.shift) << entry.attributes;
        EXPECT_EQ(button.flags, entry.flags) << entry.attributes;
        EXPECT_STREQ(button.action, entry.action) << entry.attributes;
        EXPECT_STREQ(button.label, "&Next");
    }
}

TEST_F(ButtonReaderTest, PlainButtonHasTheDefaultLayout) {
    const DialogRecord dialog = readFrom("<Button x='100' y='50'>&amp;Next</Button>");
    const ElementLayout& layout = dialog.buttons[0].layout;
    EXPECT_EQ(layout.x, 100);
    EXPECT_EQ(layout.y, 50);
    EXPECT_EQ(layout.width, 80);
    EXPECT_EQ(layout.height, 30);
    EXPECT_EQ(layout.style, 0u);
    EXPECT_EQ(layout.fontSize, -1);
    EXPECT_EQ(layout.fontWeight, 0u);
    EXPECT_EQ(layout.horizontalAlignment, kAlignNone);
    EXPECT_EQ(layout.colours[0].background, kColourNotSet);
    EXPECT_EQ(layout.extra, 0u);
}

TEST_F(ButtonReaderTest, ButtonsWithoutTextOrCoordinatesAreSkipped) {
    const DialogRecord dialog = readFrom("<Button x='1' y='1'></Button><Button x='1'>No y</Button>"
                                         "<Button y='1'>No x</Button><button X='0' Y='0'>Kept</button>");
    ASSERT_EQ(dialog.buttons.count, 1);
    EXPECT_STREQ(dialog.buttons[0].label, "Kept");
    int warnings = 0;
    for (const std::string& line : console.lines())
        warnings += line == "WARNING: Button tag with no specified coordinates";
    EXPECT_EQ(warnings, 2);
}

TEST_F(ButtonReaderTest, StylesAlignmentsAndFonts) {
    const DialogRecord dialog = readFrom(
        "<Button x='1' y='1' Style='Exit;Back' HAlign='center' VAlign='CENTER' FontSize='12pt'>a</Button>"
        "<Button x='1' y='1' Style='iconize;Round' HAlign='Right' VAlign='top' FontSize='+12' "
        "FontWeight='bold'>b</Button>"
        "<Button x='1' y='1' FontWeight='Bold' ActiveFgColour='0x102030'>c</Button>");
    EXPECT_EQ(dialog.buttons[0].layout.style, kButtonStyleExit | kButtonStyleBack);
    EXPECT_TRUE(console.has(
        "ERROR: A button's style can be only one of the following \"Exit\", \"Iconize\" or \"Back\""));
    EXPECT_EQ(dialog.buttons[0].layout.horizontalAlignment, kAlignNone);  // buttons: left and right only
    EXPECT_EQ(dialog.buttons[0].layout.verticalAlignment, kAlignNone);
    EXPECT_EQ(dialog.buttons[0].layout.fontSize, -1);
    EXPECT_TRUE(console.has("WARNING: Failed parsing value of FontSize (integer expected, got: 12pt)"));
    EXPECT_EQ(dialog.buttons[1].layout.style, kButtonStyleIconize);
    EXPECT_EQ(dialog.buttons[1].layout.horizontalAlignment, kAlignRight);
    EXPECT_EQ(dialog.buttons[1].layout.verticalAlignment, kAlignTop);
    EXPECT_EQ(dialog.buttons[1].layout.fontSize, 12);
    EXPECT_EQ(dialog.buttons[1].layout.fontWeight, kFontWeightDefault);  // weights compare exactly
    EXPECT_EQ(dialog.buttons[2].layout.fontWeight, kFontWeightBold);
    EXPECT_EQ(dialog.buttons[2].layout.colours[kButtonActiveColours].foreground, 0xFF302010u);
}

TEST_F(ButtonReaderTest, LongActionIsCutAt511Characters) {
    const std::string action(600, 'a');
    const DialogRecord dialog = readFrom("<Button x='1' y='1' Action='" + action + "'>a</Button>");
    EXPECT_EQ(std::string(dialog.buttons[0].action), action.substr(0, 511));
}

} // namespace
