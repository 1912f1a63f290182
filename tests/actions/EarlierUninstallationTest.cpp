// Uninstalling what an installation replaces: legacy applications of this installer format found in the
// registry, an earlier installation known by its log file only, and other makers' applications of an
// ExternalUninstall dialog.
#include "actions/ExternalInstallationCondition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "description/DialogRecord.h"
#include "platform/RegistryData.h"
#include "tests/actions/EngineTestSupport.h"

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class EarlierUninstallation : public EngineMachine {
protected:
    Platform::RegKey uninstallEntry(const std::string& name) {
        std::shared_ptr<Platform::RegistryStore> store;
        EXPECT_EQ(machine_->registry(store), 0u);
        Platform::RegKey key;
        EXPECT_EQ(store->createKey(Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                                   std::string(Wini::kUninstallKey) + "\\" + name, Platform::RegistryView::Default,
                                   key),
                  0u);
        return key;
    }

    void setValue(const Platform::RegKey& key, const char* name, const std::string& text) {
        std::shared_ptr<Platform::RegistryStore> store;
        ASSERT_EQ(machine_->registry(store), 0u);
        ASSERT_EQ(store->setValue(key, name, Platform::kRegSz, Platform::registryString(text)), 0u);
    }

    std::string oneFile(const char* alias) {
        return std::string("<FileSet Name='Program'>") + kDescriptionCopy + "<FN Dest='[INSTALLDIR]' Alias='" + alias +
               "'>" + alias + ".txt</FN></FileSet>";
    }
};

TEST_F(EarlierUninstallation, ALegacyApplicationRegisteredWithItsLogIsUninstalledFirst) {
    const std::string legacyXml = replaced(replaced(description(oneFile("old")), "Engine Test", "Old Viewer"),
                                           "<DefValues>", "<DefValues>");
    const std::string legacy = writeInstaller(legacyXml, {{"old", "the old viewer"}}, "old.exe");
    {
        auto installer = openInstallation(legacy);
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    ASSERT_TRUE(hostExists("drive_c/Program Files/Tarvo/Old Viewer/old.txt"));
    setValue(uninstallEntry("Old Viewer"), "UninstallString",
             "\"C:\\Setup\\old.exe\" -uninstall=\"C:\\Program Files\\Tarvo\\Old Viewer\\uninstall\\install.log\"");

    const std::string xml = replaced(description(oneFile("new")), "</ProductDesc>",
                                     "<LegacyApplication>Old Viewer</LegacyApplication>"
                                     "<LegacyApplication Condition='0'>Engine Test</LegacyApplication></ProductDesc>");
    auto installer = openInstallation(writeInstaller(xml, {{"new", "the new one"}}));
    EXPECT_EQ(installer->install(&ui), 0) << log.text;
    EXPECT_FALSE(hostExists("drive_c/Program Files/Tarvo/Old Viewer"));
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/new.txt"), "the new one");
    EXPECT_NE(log.text.find("Skipping creation of uninstall backup file for \"Old Viewer\""), std::string::npos);
}

TEST_F(EarlierUninstallation, AnEarlierInstallationKnownByItsLogOnlyIsUninstalledFromIt) {
    {
        auto installer = openInstallation(writeInstaller(description(oneFile("old")), {{"old", "v1"}}, "v1.exe"));
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    auto installer = openInstallation(writeInstaller(description(oneFile("new"), "2"), {{"new", "v2"}}, "v2.exe"));
    EXPECT_EQ(installer->install(&ui), 0) << log.text;
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/old.txt"));
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/new.txt"), "v2");
    EXPECT_NE(log.text.find("WARNING: Uninstalling previous installation using fallback logic : "), std::string::npos);
}

TEST_F(EarlierUninstallation, NothingIsUninstalledWhenShouldUninstallIsZero) {
    {
        auto installer = openInstallation(writeInstaller(description(oneFile("old")), {{"old", "v1"}}, "v1.exe"));
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    auto installer = openInstallation(writeInstaller(description(oneFile("new"), "2"), {{"new", "v2"}}, "v2.exe"));
    // The detection proposes the uninstallation; the user declined it.
    installer->getVariableManager()->setValue("SHOULD_UNINSTALL", "0");
    EXPECT_EQ(installer->uninstallEarlierInstallations(&ui), 0);
    EXPECT_TRUE(hostExists(std::string(kInstallHost) + "/old.txt"));
}

TEST_F(EarlierUninstallation, AnInstallvarDefaultTakesTheValueFromTheOtherApplicationsActionLog) {
    const std::string legacyXml = replaced(replaced(description(oneFile("old")), "Engine Test", "Old Viewer"),
                                           "<DefValues>", "<DefValues><Value Name='FLAVOUR' DataType='value'>dark</Value>");
    {
        auto installer = openInstallation(writeInstaller(legacyXml, {{"old", "the old viewer"}}, "old.exe"));
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    setValue(uninstallEntry("Old Viewer"), "UninstallString",
             "\"C:\\Setup\\old.exe\" -uninstall=\"C:\\Program Files\\Tarvo\\Old Viewer\\uninstall\\install.log\"");
    const std::string xml = replaced(
        description(oneFile("new")), "<DefValues>",
        "<DefValues><Value Name='FLAVOUR' DataType='installvar' AppName='Old Viewer' Default='light'>FLAVOUR</Value>"
        "<Value Name='OTHER' DataType='installvar' AppName='Old Viewer' Default='plain'>MISSING</Value>");
    auto installer = openInstallation(writeInstaller(xml, {{"new", "new"}}));
    char value[64] = {};
    installer->getVariableManager()->getValue("FLAVOUR", value, sizeof value);
    EXPECT_STREQ(value, "dark");
    installer->getVariableManager()->getValue("OTHER", value, sizeof value);
    EXPECT_STREQ(value, "plain");
}

// A Windows installer that records the uninstallers it is asked to run.
class RecordingWini : public Wini {
public:
    RecordingWini() : Wini(true) {}
    bool uninstallApplication(const char* name, uint32_t flags, InstallerUI*, const char* arguments) override {
        runs.push_back(std::string(name) + "|" + std::to_string(flags) + "|" + arguments);
        return true;
    }
    std::vector<std::string> runs;
};

TEST_F(EarlierUninstallation, TheExternalApplicationsOfTheDialogAreUninstalledAndListedInItsCondition) {
    setValue(uninstallEntry("Other App"), "Publisher", "Other Maker");
    setValue(uninstallEntry("Other App Tools"), "Publisher", "Other Maker");
    setValue(uninstallEntry("Other Tools Beta"), "Publisher", "Someone Else");
    RecordingWini installer;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(installer.description().parseTextStrict(
                  error,
                  "<TarvoGroupInstallation><Dialogs><ExternalUninstall>"
                  "<ExternalLegacyApplication>Other App</ExternalLegacyApplication>"
                  "<ExternalLegacyApplication>Not Installed</ExternalLegacyApplication>"
                  "<ExternalLegacyApplication Condition='0'>Other App</ExternalLegacyApplication>"
                  "<ExternalLegacyApplication Details='substring' Publisher='Other Maker' Arguments='/S [DIR]'>"
                  "Tools</ExternalLegacyApplication>"
                  "</ExternalUninstall></Dialogs></TarvoGroupInstallation>",
                  -1, PXML::kAllChecks),
              nullptr);
    ASSERT_EQ(installer.getVariableManager()->init(error, "HostInstallation", &installer, &log), nullptr);
    installer.getVariableManager()->setValue("DIR", "C:\\Other");
    DialogRecord dialog;
    dialog.node = installer.description().findNextTagByName("ExternalUninstall", -1);
    auto condition = std::make_shared<ExternalInstallationCondition>();
    installer.uninstallExternalLegacy(condition, dialog, &ui);

    const std::vector<std::string> expected = {"Other App|2|", "Other App Tools|2|/S C:\\Other"};
    EXPECT_EQ(installer.runs, expected);
    EXPECT_EQ(dialog.conditionObject, condition);
    ASSERT_EQ(condition->applications().size(), 2u);
    EXPECT_EQ(ui.runningText[0], "Uninstalling \"Other App\" ...");
    EXPECT_TRUE(condition->isMet(installer));
    std::shared_ptr<Platform::RegistryStore> store;
    ASSERT_EQ(machine_->registry(store), 0u);
    for (const char* name : {"Other App", "Other App Tools"})
        ASSERT_EQ(store->deleteKey(Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                                   std::string(Wini::kUninstallKey) + "\\" + name, Platform::RegistryView::Default),
                  0u);
    EXPECT_FALSE(condition->isMet(installer));
}

} // namespace
