/*
 * Checks the help text at detail levels 1 and 2 and the way it reaches the user interface. Two
 * tests read the string from usageText directly; the last one hands a recording interface to
 * printUsage and inspects the message it captured.
 */
#include "app/Usage.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

namespace {

TEST(Usage, ShowsTheOptionsTheCommandLineTakesAndNoInstallationFile) {
    const std::string text = usageText("setup.exe", 1);
    // rfind from position 0 can match nowhere but at the start, so a result of 0 means the text
    // begins with this block.
    EXPECT_EQ(text.rfind("Usage:\r\n    setup.exe {<option>}\r\nwhere option (case-insensitive) is one of the "
                         "following:\r\n\r\n    -help - prints this help and exit.",
                         0),
              0u);
    EXPECT_EQ(text.find("<installation_file>"), std::string::npos);
    EXPECT_NE(text.find("    -backup=0/1 - specifies whether the installer will perform backup on"), std::string::npos);
    EXPECT_EQ(text.find("-bin="), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}

TEST(Usage, LevelTwoAddsTheAdvancedOptions) {
    const std::string text = usageText("setup.exe", 2);
    EXPECT_NE(text.find("    -bin=<filename> - binary image containing compressed installation data"), std::string::npos);
    EXPECT_NE(text.find("    -ignoreErrors=0/1 - the installation process will ignore errors during"), std::string::npos);
    // A missing text yields npos, the largest value, so this order check relies on the check above
    // having found -bin.
    EXPECT_LT(text.find("-backup=0/1"), text.find("-bin=<filename>"));
}

TEST(Usage, IsShownAsInformationWithoutTitle) {
    RecordingUI ui;
    printUsage(&ui, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, 0);
    EXPECT_EQ(ui.messages[0].title, "<none>");
    EXPECT_EQ(ui.messages[0].flags, 0u);
}

} // namespace
