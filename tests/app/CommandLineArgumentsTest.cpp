/*
 * Checks how command line options become the installer's start settings, first one option at a
 * time and then for whole parameter lists. Single options go through applyOption, which answers 1
 * for accepted and 0 for a bad value. The list tests parse real argument texts and expect bad ones
 * to be reported as error records while the rest still takes effect. They run on a temporary
 * machine because relative paths and the debug log depend on its folders.
 */
#include "app/CommandLineArguments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/DebugLog.h"
#include "core/PFileConsole.h"
#include "platform/Environment.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TemporaryMachine.h"

namespace {

// A null value leaves the pair without one, while "" sets an empty value.
CmdParamPair pair(const char* name, const char* value) {
    CmdParamPair result;
    result.setName(name, std::strlen(name));
    if (value)
        result.setValue(value, std::strlen(value));
    return result;
}

TEST(CommandLineArguments, StartsWithTheDefaults) {
    const CommandLineArguments arguments;
    // -1 is neither of the values 0 and 1 that the option stores, so an option that was not given
    // can be told from one that was switched off.
    EXPECT_EQ(arguments.gui, -1);
    EXPECT_EQ(arguments.quiet, -1);
    EXPECT_EQ(arguments.backup, 1);
    EXPECT_EQ(arguments.debugLevel, 0);
    EXPECT_EQ(arguments.hasBinFile, 0);
}

TEST(CommandLineArguments, AppliesEveryOptionOfTheTableIgnoringCase) {
    struct Case {
        const char* name;
        const char* value;
        // A pointer to member lets each row name the field its option must change, so one loop can
        // check them all.
        int32_t CommandLineArguments::*field;
        int32_t expected;
    };
    // An empty value switches most of these on, and a number replaces that 1: help with "2" gives
    // 2. The auto option ignores its value, so "7" still gives 1, and binaryOffset may be
    // negative.
    const Case cases[] = {
        {"gui", "", &CommandLineArguments::gui, 1},           {"GUI", "0", &CommandLineArguments::gui, 0},
        {"auto", "7", &CommandLineArguments::autoMode, 1},    {"Quiet", "", &CommandLineArguments::quiet, 1},
        {"quiet", "0", &CommandLineArguments::quiet, 0},      {"child", "", &CommandLineArguments::child, 1},
        {"TESTRUN", "", &CommandLineArguments::testRun, 1},   {"h", "", &CommandLineArguments::help, 1},
        {"Help", "2", &CommandLineArguments::help, 2},        {"binaryOffset", "-12", &CommandLineArguments::binaryOffset, -12},
        {"BACKUP", "0", &CommandLineArguments::backup, 0},    {"ignoreErrors", "", &CommandLineArguments::ignoreErrors, 1},
        {"ignoreerrors", "0", &CommandLineArguments::ignoreErrors, 0},
    };
    for (const Case& item : cases) {
        // A fresh object for each row keeps one option's result from hiding that another did
        // nothing.
        CommandLineArguments arguments;
        EXPECT_EQ(arguments.applyOption(pair(item.name, item.value)), 1) << item.name;
        EXPECT_EQ(arguments.*item.field, item.expected) << item.name << "=" << item.value;
    }
}

TEST(CommandLineArguments, TextOptionsKeepTheirValueAndHostPathsBecomeDriveZ) {
    CommandLineArguments arguments;
    EXPECT_EQ(arguments.applyOption(pair("BIN", "C:\\setup\\app.exe")), 1);
    EXPECT_EQ(arguments.applyOption(pair("configfile", "/home/me/config.xml")), 1);
    EXPECT_EQ(arguments.applyOption(pair("uninstall", "/tmp/install.log")), 1);
    // This text is an application name, so it stays as it is although it starts with a slash like
    // a host path.
    EXPECT_EQ(arguments.applyOption(pair("uninstallApp", "/Not A Path")), 1);
    // An empty folder still counts as given: hasUnpackDir becomes 1 and the folder text stays
    // empty.
    EXPECT_EQ(arguments.applyOption(pair("unpackInstall", "")), 1);
    EXPECT_STREQ(arguments.binFile, "C:\\setup\\app.exe");
    EXPECT_STREQ(arguments.configFile, "Z:\\home\\me\\config.xml");
    EXPECT_STREQ(arguments.uninstallLog, "Z:\\tmp\\install.log");
    EXPECT_EQ(arguments.isUninstall, 1);
    EXPECT_STREQ(arguments.uninstallApp, "/Not A Path");
    EXPECT_EQ(arguments.hasUnpackDir, 1);
    EXPECT_STREQ(arguments.unpackDir, "");
}

TEST(CommandLineArguments, CutsLongTextsTo1559Characters) {
    CommandLineArguments arguments;
    // The text has 3003 characters; the first 1559 stay, which is "C:\" and 1556 letters.
    const std::string longPath = "C:\\" + std::string(3000, 'a');
    arguments.applyOption(pair("fileTree", longPath.c_str()));
    EXPECT_EQ(std::string(arguments.fileTreeDir), longPath.substr(0, 1559));
}

TEST(CommandLineArguments, RefusesValuesThatAreNoIntegers) {
    CommandLineArguments arguments;
    EXPECT_EQ(arguments.applyOption(pair("gui", "yes")), 0);
    EXPECT_EQ(arguments.gui, 1);  // the 1 stored before the value stays
    // Backup needs a number, so the empty value that gui accepts is refused here. A leading blank
    // is refused as well, and names not in the table are passed over with 1, not reported as
    // errors.
    EXPECT_EQ(arguments.applyOption(pair("backup", "")), 0);
    EXPECT_EQ(arguments.applyOption(pair("binaryOffset", " 5")), 0);
    EXPECT_EQ(arguments.applyOption(pair("unknownOption", "whatever")), 1);
    EXPECT_EQ(arguments.applyOption(pair("VARIABLE_X", "1")), 1);
}

class CommandLineArgumentsRun : public TemporaryMachine {};

TEST_F(CommandLineArgumentsRun, RelativePathsStartFromTheFolderTheInstallerWasStartedIn) {
    std::filesystem::create_directories(host("drive_c/Users/Public/Downloads"));
    // This changes the working directory of the whole process, and the folder must exist first.
    // Relative options are resolved against it.
    std::filesystem::current_path(host("drive_c/Users/Public/Downloads"));
    CommandLineArguments arguments;
    arguments.applyOption(pair("configFile", "answers\\setup.xml"));
    // The ".." removes Downloads from the start folder, so the stored path is already in its short
    // form.
    arguments.applyOption(pair("bin", "..\\setup.exe"));
    arguments.applyOption(pair("unpackInstall", "\\out"));
    EXPECT_STREQ(arguments.configFile, "C:\\Users\\Public\\Downloads\\answers\\setup.xml");
    EXPECT_STREQ(arguments.binFile, "C:\\Users\\Public\\setup.exe");
    EXPECT_STREQ(arguments.unpackDir, "\\out");  // the root of a drive, as Windows takes it
}

TEST_F(CommandLineArgumentsRun, ReportsEveryInvalidParameterByItsPositionLatestFirst) {
    CmdParamList list;
    // Positions count from 1, so -gui is 1 and -backup is 3. The -auto between them is valid and
    // must survive the error before it.
    parseArguments(list, {"-gui=x", "-auto", "-backup", "-debug"});
    CommandLineArguments arguments;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_NE(arguments.initArguments(error, list, nullptr), nullptr);
    // Each new record goes in front of the earlier ones, so index 0 is the backup error and index
    // 1, also reached through next, is the gui error.
    EXPECT_EQ(KUtils::getErrorCode(error, 0), 3);
    EXPECT_STREQ(error->message, "Invalid value set to parameter 3 (backup)");
    EXPECT_EQ(KUtils::getErrorCode(error, 1), 1);
    EXPECT_STREQ(error->next->message, "Invalid value set to parameter 1 (gui)");
    EXPECT_STREQ(error->source, "CommandLineArguments::initArguments");
    EXPECT_EQ(arguments.autoMode, 1);  // applied after the invalid one
    KUtils::releaseError(error);
}

TEST_F(CommandLineArgumentsRun, AnUnusableDebugValueIsAnErrorAndTheLogStillOpens) {
    CmdParamList list;
    parseArguments(list, {"-gui=0", "-DEBUG=loud"});
    CommandLineArguments arguments;
    PFileConsole log;
    KUtils::ErrorRecord* error = nullptr;
    // The error code is the position of -DEBUG in the list, 2. The level falls back to 1 as if no
    // value had been given, which is why the log is open afterwards.
    ASSERT_NE(arguments.initDebug(error, list, &log), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), 2);
    EXPECT_STREQ(error->message, "Invalid value set to argument -debug parameter");
    EXPECT_EQ(arguments.debugLevel, 1);
    EXPECT_TRUE(log.isOpen());
    KUtils::releaseError(error);
}

TEST_F(CommandLineArgumentsRun, TheDebugLevelIsTheLargerOfCommandLineAndEnvironmentAtMostFour) {
    struct Case {
        std::initializer_list<const char*> arguments;
        const char* environment;  // null: unset
        int32_t level;
    };
    // The larger source wins and the result is held between 0 and 4: "-debug=1" with "2" gives 2,
    // "-debug=9" gives 4 and "-debug=-4" gives 0. In the environment "TRUE" counts as 1 and "no"
    // as 0.
    const Case cases[] = {
        {{}, nullptr, 0},          {{"-debug"}, nullptr, 1},   {{"-debug=9"}, nullptr, 4},
        {{}, "TRUE", 1},           {{}, "3", 3},               {{"-debug=1"}, "2", 2},
        {{"-debug=3"}, "1", 3},    {{}, "no", 0},              {{"-debug=-4"}, nullptr, 0},
    };
    for (const Case& item : cases) {
        // The variable belongs to the process and would carry over from the row before, so every
        // round sets it. An empty text has to act like an unset one for the rows with null.
        if (item.environment)
            Platform::setEnvironmentVariable(kDebugEnvironmentVariable, item.environment);
        else
            Platform::setEnvironmentVariable(kDebugEnvironmentVariable, "");
        CmdParamList list;
        parseArguments(list, item.arguments);
        CommandLineArguments arguments;
        PFileConsole log;
        KUtils::ErrorRecord* error = nullptr;
        EXPECT_EQ(arguments.initDebug(error, list, &log), nullptr);
        EXPECT_EQ(arguments.debugLevel, item.level) << (item.environment ? item.environment : "unset");
        // Level 0 must leave the log closed; any higher level opens it.
        EXPECT_EQ(log.isOpen(), item.level > 0);
    }
    // Clears the variable so that the last row's setting does not reach tests that run later in
    // the same process.
    Platform::setEnvironmentVariable(kDebugEnvironmentVariable, "");
}

} // namespace
