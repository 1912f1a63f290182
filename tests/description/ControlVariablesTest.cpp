// The control-variable names and the excluded variables read from the description.
#include "description/ControlVariables.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/description/DefaultValuesTestSupport.h"

namespace {

using ControlVariables = DefaultValuesFixture;

TEST_F(ControlVariables, NamesComeFromTheirTags) {
    describe("<TarvoGroupInstallation><InstallerControlVariables>"
             "<PreviousInstallation>PREV</PreviousInstallation><ShouldUninstall>UNINST</ShouldUninstall>"
             "<CustomizeSettings>CUSTOMIZE</CustomizeSettings><ProgressDetails>DETAILS</ProgressDetails>"
             "<InstallError>IERR</InstallError><UninstallError>UERR</UninstallError>"
             "<DlgCondition>DLG</DlgCondition><MtllibDldDir>MTLDIR</MtllibDldDir>"
             "</InstallerControlVariables></TarvoGroupInstallation>");
    EXPECT_FALSE(installer_.readControlVariables());
    EXPECT_STREQ(installer_.getControlVariableName(kControlPreviousInstallation), "PREV");
    EXPECT_STREQ(installer_.getControlVariableName(kControlDlgCondition), "DLG");
    EXPECT_STREQ(installer_.getControlVariableName(kControlMtllibDldDir), "MTLDIR");
    EXPECT_STREQ(installer_.getControlVariableName(kControlLegacyInstallation), "");
    // Tags that only matter with their elements are not missed without them.
    EXPECT_TRUE(log_.lines().empty()) << ::testing::PrintToString(log_.lines());
    EXPECT_STREQ(controlVariableTag(kControlInstallationsCount), "InstallationsCount");
    EXPECT_EQ(controlVariableTag(0), nullptr);
    EXPECT_EQ(controlVariableTag(14), nullptr);
}

TEST_F(ControlVariables, MissingAndEmptyTagsAreWarnedAbout) {
    describe("<TarvoGroupInstallation><ProductDesc><LegacyApplication>Old</LegacyApplication></ProductDesc>"
             "<InstallationCleanup/>"
             "<InstallerControlVariables><PreviousInstallation/><ShouldUninstall>U</ShouldUninstall>"
             "<CustomizeSettings>C</CustomizeSettings><ProgressDetails>P</ProgressDetails>"
             "<InstallError>I</InstallError><UninstallError>E</UninstallError><DlgCondition>D</DlgCondition>"
             "<CleanupLogFile>L</CleanupLogFile>"
             "</InstallerControlVariables></TarvoGroupInstallation>");
    EXPECT_FALSE(installer_.readControlVariables());
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                                "WARNING: Missing tag data for variable specifier in the installation template. (tag "
                                "PreviousInstallation)",
                                "WARNING: Missing control variable specifier in the installation template. (tag "
                                "LegacyInstallation)",
                                "WARNING: Missing control variable specifier in the installation template. (tag "
                                "InstallationsCount)",
                            }));
}

TEST_F(ControlVariables, MissingElementFailsAndLeavesNoName) {
    describe("<TarvoGroupInstallation><ProductDesc/></TarvoGroupInstallation>");
    EXPECT_TRUE(installer_.readControlVariables());
    for (int32_t role = kFirstControlVariable; role <= kLastControlVariable; ++role)
        EXPECT_STREQ(installer_.getControlVariableName(role), "");
}

TEST_F(ControlVariables, ControlVariablesAndListedVariablesAreExcluded) {
    describe("<TarvoGroupInstallation><InstallerControlVariables>"
             "<PreviousInstallation>PREV</PreviousInstallation><ProgressDetails>DETAILS</ProgressDetails>"
             "<ShouldUninstall>UNINST</ShouldUninstall>"
             "</InstallerControlVariables><InstallerExcludeVariables>"
             "<V>Both</V><V ExcludeFrom='log'>LogOnly</V><V ExcludeFrom='CONFIG;bogus'>ConfigOnly</V>"
             "<V ExcludeFrom='all;log'>All</V><V ExcludeFrom='bogus'>Nothing</V><V/>"
             "</InstallerExcludeVariables></TarvoGroupInstallation>");
    installer_.readControlVariables();
    installer_.readExcludedVariables();
    struct Expected {
        const char* name;
        bool inLog;
        bool inConfig;
    };
    for (const Expected& expected : {Expected{"PREV", true, false}, Expected{"DETAILS", false, false},
                                     Expected{"UNINST", true, true}, Expected{"Both", false, false},
                                     Expected{"LogOnly", false, true}, Expected{"ConfigOnly", true, false},
                                     Expected{"All", false, false}, Expected{"Nothing", true, true}}) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(installer_.isVariableIncluded(expected.name, kExcludeFromActionLog), expected.inLog);
        EXPECT_EQ(installer_.isVariableIncluded(expected.name, kExcludeFromConfigFile), expected.inConfig);
    }
}

// A variable excluded from the log only is still written into config.xml.
TEST_F(ControlVariables, VariableExcludedFromTheLogStillReachesTheConfigFile) {
    describe("<TarvoGroupInstallation><InstallerExcludeVariables><V ExcludeFrom='log'>Key</V>"
             "</InstallerExcludeVariables></TarvoGroupInstallation>");
    installer_.readExcludedVariables();
    installer_.getVariableManager()->setValue("Key", "k");
    std::filesystem::create_directories(host("drive_c/Setup"));
    ASSERT_EQ(installer_.writeConfigFile("C:\\Setup\\config.xml"), 0);
    EXPECT_NE(readHostFile("drive_c/Setup/config.xml").find("Name=\"Key\""), std::string::npos);
}

} // namespace
