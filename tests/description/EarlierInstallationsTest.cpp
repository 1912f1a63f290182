#include "description/Installer.h"

#include <gtest/gtest.h>

#include <string>

#include "description/ControlVariables.h"
#include "tests/description/EarlierInstallationsTestSupport.h"

namespace {

const char* kProduct = "<ProductDesc><Fullname>Product 2</Fullname>"
                       "<LegacyApplication>Old A</LegacyApplication>"
                       "<LegacyApplication>Old B</LegacyApplication>"
                       "<LegacyApplication></LegacyApplication></ProductDesc>";

std::string text(const PString* handle) {
    return PString::text(handle) ? PString::text(handle) : "<null>";
}

} // namespace

using LegacyDetection = EarlierInstallationsTest;

TEST_F(LegacyDetection, CountsRegisteredLegacyApplicationsAndFindsTheProductItself) {
    load(kProduct);
    installer.registered = {"Old A", "Product 2"};
    EXPECT_EQ(installer.detectLegacyApplications(false), 1);
    EXPECT_EQ(installer.getPreviousInstallationState(), 1);
    EXPECT_EQ(installer.legacyInstallationCount(), 1);
    EXPECT_EQ(value("LEGACY"), "1");
    EXPECT_EQ(value("PREVIOUS"), "1");
    EXPECT_TRUE(console.has("Found installed legacy app: \"Old A\""));
    // The empty element is not looked up; every look-up uses flags 0.
    ASSERT_EQ(installer.lookups.size(), 3u);
    for (const auto& lookup : installer.lookups)
        EXPECT_EQ(lookup.flags, 0u) << lookup.name;
    EXPECT_EQ(installer.lookups.back().name, "Product 2");
}

TEST_F(LegacyDetection, NothingRegisteredSetsNothing) {
    load(kProduct);
    EXPECT_EQ(installer.detectLegacyApplications(false), 0);
    EXPECT_EQ(installer.getPreviousInstallationState(), 0);
    EXPECT_EQ(value("LEGACY"), "<2>");
    EXPECT_EQ(value("PREVIOUS"), "<2>");
}

TEST_F(LegacyDetection, AnUnreadableProductNameEndsItBeforeAnyVariable) {
    load("<ProductDesc><LegacyApplication>Old A</LegacyApplication></ProductDesc>");
    installer.registered = {"Old A"};
    EXPECT_EQ(installer.detectLegacyApplications(false), -1);
    EXPECT_EQ(installer.legacyInstallationCount(), 1);
    EXPECT_EQ(value("LEGACY"), "<2>");
}

TEST_F(LegacyDetection, DoesNothingInUninstallModeOrAfterEarlierInstallationsWereUninstalled) {
    load(kProduct);
    installer.registered = {"Product 2"};
    EXPECT_EQ(installer.detectLegacyApplications(true), 0);
    EXPECT_TRUE(installer.lookups.empty());
    installer.markEarlierInstallationsUninstalled();
    EXPECT_EQ(installer.detectLegacyApplications(false), -1);
    EXPECT_TRUE(installer.lookups.empty());
}

class PreviousInstallation : public EarlierInstallationsTest {
protected:
    void SetUp() override {
        EarlierInstallationsTest::SetUp();
        writeHostFile("drive_c/ProgramData/Product/install.log", "log");
        writeHostFile("drive_c/ProgramData/Old/old.log", "log");
    }
};

TEST_F(PreviousInstallation, AnActionLogWithoutRegistrationIsStateTwo) {
    load(std::string(kProduct) +
         "<Installation><Uninstall><InstallLogFile>C:/ProgramData//Product/install.log</InstallLogFile>"
         "</Uninstall></Installation>");
    EXPECT_EQ(installer.detectLegacyApplications(false), 0);
    EXPECT_EQ(installer.detectPreviousInstallation(false), 1);
    EXPECT_EQ(installer.getPreviousInstallationState(), 2);
    ASSERT_EQ(installer.earlierInstallations().count, 1);
    EXPECT_EQ(text(installer.earlierInstallations()[0].applicationName), "Product 2");
    EXPECT_EQ(text(installer.earlierInstallations()[0].logPath), "C:\\ProgramData\\Product\\install.log");
    EXPECT_EQ(installer.earlierInstallations()[0].kind, 0);
    EXPECT_TRUE(console.has("WARNING: Previous installation log detected with no previous installation in "
                            "registry (C:\\ProgramData\\Product\\install.log)"));
    // The log file alone is not counted with the legacy log files.
    EXPECT_EQ(installer.earlierInstallationCount(), 0);
}

TEST_F(PreviousInstallation, ARegisteredProductIsNotLookedForByItsLog) {
    load(std::string(kProduct) +
         "<Installation><Uninstall><InstallLogFile>C:\\ProgramData\\Product\\install.log</InstallLogFile>"
         "</Uninstall></Installation>");
    installer.registered = {"Product 2"};
    EXPECT_EQ(installer.detectLegacyApplications(false), 1);
    EXPECT_EQ(installer.detectPreviousInstallation(false), 0);
    EXPECT_EQ(installer.getPreviousInstallationState(), 1);
    EXPECT_EQ(installer.earlierInstallations().count, 0);
}

TEST_F(PreviousInstallation, AMissingLogOrLogElementLeavesStateZero) {
    load(std::string(kProduct) +
         "<Installation><Uninstall><InstallLogFile>C:\\ProgramData\\Nobody\\install.log</InstallLogFile>"
         "</Uninstall></Installation>");
    EXPECT_EQ(installer.detectPreviousInstallation(false), 0);
    EXPECT_EQ(installer.getPreviousInstallationState(), 0);

    RegistryAnsweringInstaller bare;
    bare.setLogSink(&console, 2);
    EXPECT_EQ(bare.detectPreviousInstallation(false), 0);
    EXPECT_TRUE(console.has("ERROR: Installation does not have specified uninstall log file!"));
    EXPECT_EQ(bare.detectPreviousInstallation(true), 0);
}

TEST_F(PreviousInstallation, ListsLegacyLogFilesAndManualUninstallations) {
    load(std::string(kProduct) +
         "<Installation><Uninstall>"
         "<InstallLogFile>C:\\ProgramData\\Product\\missing.log</InstallLogFile>"
         "<LegacyInstallLogFile>C:\\ProgramData\\Old\\old.log</LegacyInstallLogFile>"
         "<LegacyInstallLogFile AppName=\"Old One\">C:\\ProgramData\\Old\\old.log</LegacyInstallLogFile>"
         "<LegacyInstallLogFile AppName=\"Old Two\">C:\\ProgramData\\Old\\gone.log</LegacyInstallLogFile>"
         "<ManualUninstall AppName=\"Hand\">RemoveHand</ManualUninstall>"
         "<ManualUninstall AppName=\"Empty\"></ManualUninstall>"
         "<ManualUninstall AppName=\"Off\" Condition=\"0\">RemoveOff</ManualUninstall>"
         "<ManualUninstall>RemoveNameless</ManualUninstall>"
         "</Uninstall></Installation>");
    EXPECT_EQ(installer.detectPreviousInstallation(false), 0);
    EXPECT_EQ(installer.earlierInstallationCount(), 3);
    const auto& items = installer.earlierInstallations();
    ASSERT_EQ(items.count, 3);
    EXPECT_EQ(text(items[0].applicationName), "Old One");
    EXPECT_EQ(text(items[0].logPath), "C:\\ProgramData\\Old\\old.log");
    EXPECT_EQ(items[0].kind, 0);
    EXPECT_EQ(text(items[1].applicationName), "Hand");
    EXPECT_EQ(text(items[1].logPath), "RemoveHand");
    EXPECT_EQ(items[1].kind, EarlierInstallation::kManualUninstallation);
    EXPECT_EQ(text(items[2].applicationName), "<null>");
    EXPECT_EQ(text(items[2].logPath), "RemoveNameless");
    EXPECT_TRUE(console.has("WARNING: No Application name specified to a legacy application!"));
    EXPECT_TRUE(
        console.has("WARNING: Count of legacy installation log files is more than detected from registry "
                    "(3 > 0)"));

    // A second detection starts the list afresh.
    EXPECT_EQ(installer.detectPreviousInstallation(false), 0);
    EXPECT_EQ(installer.earlierInstallations().count, 3);
}

using ExternalLegacyDetection = EarlierInstallationsTest;

TEST_F(ExternalLegacyDetection, SearchesByNameOrSubstringWithTheFlagsOfItsDetails) {
    load("<ProductDesc><Fullname>Product 2</Fullname>"
         "<ExternalLegacyApplication>Their App</ExternalLegacyApplication>"
         "<ExternalLegacyApplication Details=\"x86\">Their Old App</ExternalLegacyApplication>"
         "<ExternalLegacyApplication Details=\"substring;x86\" "
         "Publisher=\"Them\">Studio</ExternalLegacyApplication>"
         "<ExternalLegacyApplication Details=\";substring;other\">Viewer</ExternalLegacyApplication>"
         "<ExternalLegacyApplication></ExternalLegacyApplication>"
         "</ProductDesc>");
    installer.registered = {"Their App", "Their Old App", "Product 2"};
    installer.substringMatches = 2;
    EXPECT_EQ(installer.detectExternalLegacyApplications(), 6);
    EXPECT_EQ(installer.externalLegacyInstallationCount(), 6);
    ASSERT_EQ(installer.lookups.size(), 4u);
    const auto& lookups = installer.lookups;
    EXPECT_EQ(lookups[0].name, "Their App");
    EXPECT_EQ(lookups[0].flags, 2u);
    EXPECT_FALSE(lookups[0].substring);
    EXPECT_EQ(lookups[1].name, "Their Old App");
    EXPECT_EQ(lookups[1].flags, 3u);
    EXPECT_FALSE(lookups[1].substring);
    EXPECT_EQ(lookups[2].name, "Studio");
    EXPECT_EQ(lookups[2].publisher, "Them");
    EXPECT_EQ(lookups[2].flags, 3u);
    EXPECT_TRUE(lookups[2].substring);
    EXPECT_EQ(lookups[3].name, "Viewer");
    EXPECT_EQ(lookups[3].publisher, "<null>");
    EXPECT_EQ(lookups[3].flags, 2u);
    EXPECT_TRUE(lookups[3].substring);
    EXPECT_EQ(value("EXTERNAL"), "1");
    EXPECT_TRUE(console.has("Found 6 external legacy installations."));
}

TEST_F(ExternalLegacyDetection, AnElementWithoutANameDoesNotCountTheProductItself) {
    load("<ProductDesc><Fullname>Product 2</Fullname><ExternalLegacyApplication/></ProductDesc>");
    installer.registered = {"Product 2"};
    EXPECT_EQ(installer.detectExternalLegacyApplications(), 0);
    EXPECT_TRUE(installer.lookups.empty());
    EXPECT_EQ(value("EXTERNAL"), "<2>");
}

TEST_F(ExternalLegacyDetection, FindingsWithoutAVariableAreWarnedAbout) {
    load("<ProductDesc><ExternalLegacyApplication>Their App</ExternalLegacyApplication></ProductDesc>");
    installer.registered = {"Their App"};
    installer.nameControlVariable(kControlExternalLegacyInstallation, "");
    EXPECT_EQ(installer.detectExternalLegacyApplications(), 1);
    EXPECT_TRUE(
        console.has("WARNING: External legacy installation variable is not specified and installations "
                    "were found!"));
}
