#include "app/DebugLog.h"

#include <gtest/gtest.h>

#include "core/InstallerFileUtils.h"
#include "core/PFileConsole.h"
#include "core/SystemUtilsFiles.h"
#include "platform/Environment.h"
#include "tests/support/TemporaryMachine.h"

namespace {

TEST(DebugLog, TheFileNameCarriesTheTimeFromLevelTwoAndTheSecondsFromLevelThree) {
    Platform::LocalTime time;
    time.year = 2022;
    time.month = 5;
    time.day = 7;
    time.hour = 3;
    time.minute = 4;
    time.second = 9;
    EXPECT_EQ(debugLogFileName(1, time), "installer_debug.log");
    EXPECT_EQ(debugLogFileName(2, time), "installer_debug_2022_05_07_03_04.log");
    EXPECT_EQ(debugLogFileName(3, time), "installer_debug_2022_05_07_03_04_09.log");
    EXPECT_EQ(debugLogFileName(4, time), "installer_debug_2022_05_07_03_04_09.log");
}

class DebugLogFile : public TemporaryMachine {
protected:
    void TearDown() override {
        Platform::setEnvironmentVariable(kDebugEnvironmentVariable, "");
        TemporaryMachine::TearDown();
    }
};

TEST_F(DebugLogFile, OpensTheLogInTheTemporaryFolderOnlyWithALevel) {
    char temp[1560];
    ASSERT_EQ(getTempDirectory(temp, sizeof temp), 0);
    const std::string path = std::string(temp) + "\\installer_debug.log";
    PFileConsole closed;
    EXPECT_EQ(openDebugLog(&closed, 0), 0);
    EXPECT_FALSE(closed.isOpen());
    EXPECT_FALSE(KUtils::fileExists(path.c_str()));

    PFileConsole log;
    EXPECT_EQ(openDebugLog(&log, 1), 1);
    EXPECT_TRUE(log.isOpen());
    log.print("Installer build: test");
    KUtils::ErrorRecord* error = nullptr;
    log.close(error);
    EXPECT_TRUE(KUtils::fileExists(path.c_str()));
}

TEST_F(DebugLogFile, TheEnvironmentAsksForALevel) {
    for (const auto& [value, level] : {std::pair{"true", 1}, std::pair{"True", 1}, std::pair{" 2", 2},
                                       std::pair{"-3", -3}, std::pair{"word", 0}}) {
        Platform::setEnvironmentVariable(kDebugEnvironmentVariable, value);
        EXPECT_EQ(environmentDebugLevel(), level) << value;
    }
}

} // namespace
