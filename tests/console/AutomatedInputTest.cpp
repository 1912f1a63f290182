// The automated input provider: it accepts every default and checks its configuration file at the start.
#include "console/AutomatedInput.h"

#include <gtest/gtest.h>

#include "tests/console/ScriptedConsole.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using ConsoleInterface::Automated;

TEST(Automated, AcceptsEveryDefault) {
    ScriptedConsole console;
    // A null file name means there is no configuration file to check, and init then succeeds.
    Automated automated(nullptr, false, console);
    ASSERT_TRUE(automated.init());
    char buffer[8];
    EXPECT_TRUE(automated.getText("Install to", buffer, sizeof buffer, "C:\\Program Files", "C:\\Raw", true));
    // The buffer has 8 bytes, so the default C:\Program Files is cut to seven characters and a
    // terminating null. The fifth argument, C:\Raw, does not reach the buffer.
    EXPECT_STREQ(buffer, "C:\\Prog");
    EXPECT_EQ(automated.askChoice("Go on?", 1, "yes", "no", 0, 0), 1);
    PStringArray options;
    // The default comes back unchanged even when it is -1 and the list is empty.
    EXPECT_EQ(automated.askList("Pick", -1, options, nullptr), -1);
    automated.waitForEnter("Press Enter");
    automated.showInformation("C:\\ : Free space 1.0 GB");
    EXPECT_EQ(console.reads, 0);
    // The prompts and waitForEnter print nothing, so the information line is the whole output.
    EXPECT_EQ(console.out, "C:\\ : Free space 1.0 GB\n");
}

TEST(Automated, FinishSaysHowTheRunEnded) {
    struct Case {
        bool uninstall;
        bool errors;
        const char* line;
    };
    for (const Case& c : {Case{false, false, "Automatic installation was successful!\n"},
                          Case{true, false, "Automatic uninstallation was successful!\n"},
                          Case{false, true, "The automatic installer has encountered an ERROR!\n"},
                          Case{true, true, "The automatic uninstaller has encountered an ERROR!\n"}}) {
        ScriptedConsole console;
        Automated automated(nullptr, c.uninstall, console);
        // finish returns true for a failed run as well; the printed line alone tells the outcome.
        EXPECT_TRUE(automated.finish(c.errors));
        EXPECT_EQ(console.out, c.line);
    }
}

class AutomatedConfigFile : public TemporaryMachine {};

// The accepted file has DefValues inside Config. other.xml is well-formed but has Values in that
// place, so it parses and is then refused. The expected message is empty for the accepted file
// because a successful init prints nothing.
TEST_F(AutomatedConfigFile, StartsOnlyWithAConfigurationFile) {
    writeHostFile("drive_c/good.xml", "<Config><DefValues><Value Name=\"A\">1</Value></DefValues></Config>");
    writeHostFile("drive_c/other.xml", "<Config><Values/></Config>");
    writeHostFile("drive_c/broken.xml", "<Config><DefValues></Config>");
    struct Case {
        const char* file;
        bool starts;
        const char* said;
    };
    const Case cases[] = {
        {"C:\\good.xml", true, ""},
        {"C:\\missing.xml", false, "The file \"C:\\missing.xml\" does not exist! Please specify existing file!\n"},
        {"C:\\other.xml", false,
         "The file \"C:\\other.xml\" is not a propper XML installation config file. The installation can not "
         "continue!\n"},
    };
    for (const Case& c : cases) {
        ScriptedConsole console;
        Automated automated(c.file, false, console);
        EXPECT_EQ(automated.init(), c.starts) << c.file;
        EXPECT_EQ(console.out, c.said);
    }
    ScriptedConsole console;
    Automated automated("C:\\broken.xml", false, console);
    EXPECT_FALSE(automated.init());
    // DefValues is not closed in this file, so parsing fails. The parser's own words stand in the
    // middle of the output, which is why the test compares the beginning and then searches for the
    // closing sentence.
    EXPECT_EQ(console.out.rfind("Error parsing C:\\broken.xml: ", 0), 0u) << console.out;
    EXPECT_NE(console.out.find("is not a propper XML installation config file"), std::string::npos);
}

} // namespace
