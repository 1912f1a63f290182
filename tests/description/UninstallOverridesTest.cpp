/*
 * Checks two services of the installer: reading the text of a single global setting, and copying
 * variables from one installer into another before an uninstallation. The override tests use two
 * installers, each with its own variable manager: values are set in the source, the markup decides
 * which of them are copied, and the result is read back from the target. Conditions, application
 * lists and unusable source names each have to leave the target unchanged.
 */
#include "description/Installer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/description/EarlierInstallationsTestSupport.h"

using GlobalSettings = EarlierInstallationsTest;

// The suite name is an alias of the shared fixture, which lets these tests be reported under their
// own name. The returned string belongs to the caller and is released after each use. An element
// holding child elements gives null, as do an absent, an empty and a null name.
TEST_F(GlobalSettings, ReadsTheTextOfOneSetting) {
    load("<Installation><GlobalSettings><PreviousInstallationCheck>0</PreviousInstallationCheck>"
         "<CreateConfigFile></CreateConfigFile><Group><Inner>x</Inner></Group></GlobalSettings></"
         "Installation>");
    PString* setting = installer.readGlobalSettings("PreviousInstallationCheck");
    EXPECT_STREQ(PString::text(setting), "0");
    PString::release(setting);
    setting = installer.readGlobalSettings("CreateConfigFile");
    EXPECT_STREQ(PString::text(setting), "");
    PString::release(setting);
    EXPECT_EQ(installer.readGlobalSettings("Group"), nullptr);
    EXPECT_EQ(installer.readGlobalSettings("UpdateCleanupLog"), nullptr);
    EXPECT_EQ(installer.readGlobalSettings(""), nullptr);
    EXPECT_EQ(installer.readGlobalSettings(nullptr), nullptr);
}

class UninstallOverrides : public EarlierInstallationsTest {
protected:
    // The base setup has to run first, as it prepares the source installer. The target's manager
    // is initialized separately, before its first variable is set. "Kept" starts with a value in
    // the target, so a failed override can be told from one that overwrites or clears it.
    void SetUp() override {
        EarlierInstallationsTest::SetUp();
        KUtils::ErrorRecord* error = nullptr;
        target.getVariableManager()->init(error, "uninstaller", &target, nullptr);
        ASSERT_EQ(error, nullptr);
        VariableManager& variables = *installer.getVariableManager();
        variables.setValue("InstallDir", "C:\\Product");
        variables.setValue("DataDir", "C:\\Data");
        variables.setValue("Mode", "full");
        target.getVariableManager()->setValue("Kept", "old");
    }

    // Turns the not-found result 2 into the marker "<2>", so a missing variable differs from one
    // that holds an empty text.
    std::string targetValue(const char* name) {
        char buffer[kVariableValueSize];
        return target.getVariableManager()->getValue(name, buffer, sizeof buffer) == 2 ? "<2>"
                                                                                       : std::string(buffer);
    }

    // Receives the copied variables; the fixture's own installer is the source.
    RegistryAnsweringInstaller target;
};

// The element's text names the target variable and From names the source, which defaults to the
// same name: "DataDir" arrives as "TargetData". "Old App" matches the second entry of "Other;Old
// App", so Mode is copied, while the list "Other" alone excludes it. A false condition skips a
// single variable or a whole group.
TEST_F(UninstallOverrides, CopiesTheVariablesThatApplyToTheApplication) {
    load("<Installation>"
         "<UninstallOverrides>"
         "<Variable>InstallDir</Variable>"
         "<Variable From=\"DataDir\">TargetData</Variable>"
         "<Variable AppList=\"Other;Old App\">Mode</Variable>"
         "<Variable AppList=\"Other\" From=\"Mode\">NotForUs</Variable>"
         "<Variable Condition=\"0\" From=\"Mode\">Off</Variable>"
         "<Value From=\"Mode\">NotAVariable</Value>"
         "<Variable From=\"Nonexistent\">Kept</Variable>"
         "<Variable From=\"GUI_INSTALL\">Kept</Variable>"
         "</UninstallOverrides>"
         "<UninstallOverrides Condition=\"0\"><Variable From=\"Mode\">Skipped</Variable></UninstallOverrides>"
         "</Installation>");
    installer.applyUninstallOverrides(target, "Old App");
    EXPECT_EQ(targetValue("InstallDir"), "C:\\Product");
    EXPECT_EQ(targetValue("TargetData"), "C:\\Data");
    EXPECT_EQ(targetValue("Mode"), "full");
    EXPECT_EQ(targetValue("NotForUs"), "<2>");
    EXPECT_EQ(targetValue("Off"), "<2>");
    EXPECT_EQ(targetValue("NotAVariable"), "<2>");
    EXPECT_EQ(targetValue("Skipped"), "<2>");
    // Neither a missing nor a predefined source may touch the target, so the seeded value outlives
    // both attempts.
    EXPECT_EQ(targetValue("Kept"), "old");
    EXPECT_TRUE(console.has("WARNING: Trying to override uninstall variable with nonexisting variable name "
                            "Nonexistent"));
    EXPECT_TRUE(
        console.has("WARNING: Trying to override uninstall variable with a predefined one GUI_INSTALL"));
}

// Mode is copied although its list names only "Other": a null application name switches the filter
// off and does not fail it.
TEST_F(UninstallOverrides, WithoutAnApplicationNameTheAppListIsNotConsulted) {
    load("<Installation><UninstallOverrides><Variable AppList=\"Other\">Mode</Variable></UninstallOverrides>"
         "</Installation>");
    installer.applyUninstallOverrides(target, nullptr);
    EXPECT_EQ(targetValue("Mode"), "full");
}
