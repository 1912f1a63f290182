/*
 * Checks how the UI settings of a description document are read into a configuration record of one
 * style flag and several integer versions. Each test parses a small document, sometimes presets a
 * field to a nonzero number, runs the reader and compares the fields. The presets show that a bad
 * or empty element overwrites the old number with 0 and does not leave it alone.
 */
#include "description/UiConfiguration.h"

#include <gtest/gtest.h>

#include "tests/description/DialogTestSupport.h"

namespace {

class UiConfigurationTest : public DescriptionTest {};

// A style element under some other parent must not count, so the flag stays 0 although "Frameless"
// occurs in the document.
TEST_F(UiConfigurationTest, WithoutTheElementEverythingStaysZero) {
    parse("<R><Other><DialogsStyle>Frameless</DialogsStyle></Other></R>");
    EXPECT_EQ(readUIConfiguration(document(), &console, configuration), 0);
    EXPECT_EQ(configuration.frameless, 0u);
    EXPECT_EQ(configuration.dialogButtonsVersion, 0);
    EXPECT_EQ(configuration.editBoxFieldVersion, 0);
}

TEST_F(UiConfigurationTest, ReadsStyleAndVersions) {
    parse("<R><UIConfiguration><DialogsStyle>Frameless</DialogsStyle><LinkButtonsVersion>-3</LinkButtonsVersion>"
          "<RadioButtonVersion>1</RadioButtonVersion><RadioButtonVersion>5</RadioButtonVersion>"
          "<DirectoryFieldVersion>2 </DirectoryFieldVersion><CheckBoxVersion></CheckBoxVersion>"
          "<dialogbuttonsversion>7</dialogbuttonsversion></UIConfiguration>"
          "<UIConfiguration><ProgressBarVersion>9</ProgressBarVersion></UIConfiguration></R>");
    // Preset so that the 0 expected below can only come from the empty element being read.
    configuration.checkBoxVersion = 4;
    readUIConfiguration(document(), &console, configuration);
    EXPECT_EQ(configuration.frameless, 1u);
    // Versions are signed, so a negative number is taken as it is and not treated as an error.
    EXPECT_EQ(configuration.linkButtonsVersion, -3);
    EXPECT_EQ(configuration.radioButtonVersion, 1);    // the first element of a name
    EXPECT_EQ(configuration.directoryFieldVersion, 2); // the parser trims texts
    EXPECT_EQ(configuration.checkBoxVersion, 0);       // present without text
    EXPECT_EQ(configuration.dialogButtonsVersion, 0);  // names are exact
    EXPECT_EQ(configuration.progressBarVersion, 0);    // only the first UIConfiguration counts
}

// Here the element is the document's root, while the test before nests it one level down; both are
// found. The style word is case-sensitive, so "frameless" does not set the flag.
TEST_F(UiConfigurationTest, BadValuesAreWarnedAbout) {
    parse("<UIConfiguration><DialogsStyle>frameless</DialogsStyle><DialogButtonsVersion>one</DialogButtonsVersion>"
          "<EditBoxFieldVersion>99999999999</EditBoxFieldVersion></UIConfiguration>");
    configuration.dialogButtonsVersion = 1;
    readUIConfiguration(document(), &console, configuration);
    EXPECT_EQ(configuration.frameless, 0u);
    EXPECT_EQ(configuration.dialogButtonsVersion, 0);
    // 99999999999 is all digits but exceeds the 32-bit maximum of 2147483647, so it is rejected
    // like a word and not wrapped or clamped.
    EXPECT_EQ(configuration.editBoxFieldVersion, 0);
    EXPECT_TRUE(console.has("WARNING: Failed parsing value of DialogButtonsVersion (integer expected, got: one)"));
    EXPECT_TRUE(
        console.has("WARNING: Failed parsing value of EditBoxFieldVersion (integer expected, got: 99999999999)"));
}

} // namespace
