// The revert of a failed installation: whatever step fails, the revert leaves the machine as it was before
// the installation, the user's replaced files included; an installation over an earlier one gives the
// earlier one back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RegistryData.h"
#include "tests/actions/EngineTestSupport.h"

namespace {

// The first string of each entry is the alias by which an FN element in the description picks its
// content. The content of notes differs from the user's file of that name, so a revert that left
// ours in place would show.
const std::vector<PayloadFile> kPayload = {
    {"app", "MZ the program"},
    {"core", std::string(40000, 'c')},
    {"readme", "Read me\r\n"},
    {"notes", "our notes"},
};

// One description that makes the installation do several kinds of work: plain files in nested
// folders, a file that replaces an existing one with BackupExisting, a shortcut and an environment
// variable. The paths in the steps list of the first test follow from these elements, so a changed
// Dest or file name has to be changed there too.
const std::string kBody =
    std::string("<FileSet Name='Program'>") + EngineMachine::kDescriptionCopy +
    "<FN Dest='[INSTALLDIR]\\bin' Alias='app'>bin/app.exe</FN>"
    "<FN Dest='[INSTALLDIR]\\bin\\lib' Alias='core'>bin/core.dll</FN>"
    "<FN Dest='[INSTALLDIR]' Alias='readme'>docs/readme.txt</FN>"
    "</FileSet><FileSet Name='Shared'>"
    "<FN Dest='[DATADIR]' Alias='notes' BackupExisting='1'>notes.txt</FN>"
    "</FileSet>"
    "<Shortcuts><Add Type='File' Dest='[INSTALLDIR]\\links' Target='[INSTALLDIR]\\bin\\app.exe'>App.lnk</Add>"
    "</Shortcuts>"
    "<Environment><Append VarName='ENGINE_TEST_PATH' IsPath='1'>[INSTALLDIR]\\bin</Append></Environment>";

class Revert : public EngineMachine {
protected:
    // Registers an installed product as its registration names its action log.
    void registerProduct(const std::string& name, const std::string& actionLog) {
        std::shared_ptr<Platform::RegistryStore> store;
        // These assertions leave only this helper. A failed registration is reported, but the
        // calling test continues without it.
        ASSERT_EQ(machine_->registry(store), 0u);
        Platform::RegKey key;
        ASSERT_EQ(store->createKey(Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                                   std::string(Wini::kUninstallKey) + "\\" + name, Platform::RegistryView::Default,
                                   key),
                  0u);
        // The log path is quoted on its own inside the command, so a path with spaces stays one
        // argument: setup.exe in quotes, then -uninstall= and the log path in quotes.
        const std::string command = "\"C:\\Setup\\setup.exe\" -uninstall=\"" + actionLog + "\"";
        ASSERT_EQ(store->setValue(key, "UninstallString", Platform::kRegSz, Platform::registryString(command)), 0u);
    }
};

TEST_F(Revert, AnInstallationThatFailsAtAnyStepIsRevertedToTheMachineAsItWas) {
    // The user's file is put in place before the snapshot, so the comparison fails unless the
    // revert restores its old text.
    writeHostFile(std::string(kDataHost) + "/notes.txt", "the user's notes");
    const std::string setup = writeInstaller(description(kBody), kPayload);
    // Every place the installation writes, in the order it writes them.
    const std::vector<std::string> steps = {
        std::string(kInstallDir) + "\\uninstall\\install.xml", std::string(kInstallDir) + "\\bin\\app.exe",
        std::string(kInstallDir) + "\\bin\\lib\\core.dll",     std::string(kInstallDir) + "\\readme.txt",
        "C:\\ProgramData\\Tarvo\\Engine Test\\notes.txt",      std::string(kInstallDir) + "\\links\\App.lnk",
    };
    // Taken once and compared after every round, so anything one revert leaves behind also shows
    // in the rounds after it. The setup program is already written and belongs to the expected
    // state.
    const MachineSnapshot before = snapshot();
    for (const std::string& step : steps) {
        // The locked path makes the installation fail at exactly this step, with the earlier steps
        // done. For core.dll, the description copy and app.exe are already written and have to be
        // removed again.
        ASSERT_EQ(machine_->lockPath(step), 0u);
        auto installer = openInstallation(setup);
        EXPECT_EQ(installer->install(&ui), -1) << step;
        // The lock is lifted before the revert, so only the installation meets it and the revert
        // has to succeed completely.
        ASSERT_EQ(machine_->unlockPath(step), 0u);
        EXPECT_EQ(installer->revertInstallation(&ui), 0) << step << "\n" << ::testing::PrintToString(ui.runningText);
        // The snapshot follows the shutdown, so it shows the machine after the run has closed, not
        // while the installer is still at work.
        installer->shutdown();
        const MachineSnapshot after = snapshot();
        EXPECT_EQ(after, before) << step << "\n" << describeDifferences(before, after);
        // The same ui serves all rounds; without clearing it, a failure message would also print
        // the text of earlier steps.
        ui.runningText.clear();
    }
    // The environment step fails when the registry refuses its writes.
    std::shared_ptr<Platform::RegistryStore> store;
    ASSERT_EQ(machine_->registry(store), 0u);
    // The hook answers every call with 5, the Windows code for denied access. It is set on the
    // store fetched from the machine, so the test relies on the installer working with that same
    // store.
    store->setFaultHook([](unsigned) { return 5u; });
    auto installer = openInstallation(setup);
    EXPECT_EQ(installer->install(&ui), -1);
    // The registry has to work again before the revert, which is expected to succeed.
    store->setFaultHook(nullptr);
    // Shows that the run got as far as the environment step and did not fail earlier for another
    // reason.
    EXPECT_NE(log.text.find("ERROR: Encountered an error during Updating environment variables"), std::string::npos);
    EXPECT_EQ(installer->revertInstallation(&ui), 0);
    installer->shutdown();
    const MachineSnapshot after = snapshot();
    EXPECT_EQ(after, before) << describeDifferences(before, after);
}

TEST_F(Revert, TheRevertOfAnInstallationOverAnEarlierOneGivesTheEarlierOneBack) {
    // The two versions share a.txt with different text, while b.txt exists only in the first and
    // c.txt only in the second. The final comparison therefore covers a replaced, a removed and an
    // added file.
    const std::string first = writeInstaller(
        description(std::string("<FileSet Name='Program'>") + kDescriptionCopy +
                    "<FN Dest='[INSTALLDIR]' Alias='a'>a.txt</FN><FN Dest='[INSTALLDIR]\\old' Alias='b'>b.txt</FN>"
                    "</FileSet>"),
        {{"a", "version 1 of a"}, {"b", "only in version 1"}}, "setup1.exe");
    const std::string second = writeInstaller(
        description(std::string("<FileSet Name='Program'>") + kDescriptionCopy +
                        "<FN Dest='[INSTALLDIR]' Alias='a'>a.txt</FN><FN Dest='[INSTALLDIR]\\new' Alias='c'>c.txt</FN>"
                        "</FileSet>",
                    "2"),
        {{"a", "version 2 of a"}, {"c", "only in version 2"}}, "setup2.exe");
    {
        // The block destroys the first installer before the product is registered and the snapshot
        // is taken.
        auto installer = openInstallation(first);
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    // Registered before the snapshot, so the registry entry is part of the state that the revert
    // has to give back.
    registerProduct("Engine Test", installedLog());
    const MachineSnapshot firstInstalled = snapshot();

    // In the second description c.txt comes after a.txt, so the failure strikes when the earlier
    // version is gone and the new a.txt is already written. The three checks after the
    // installation confirm this halfway state.
    ASSERT_EQ(machine_->lockPath(std::string(kInstallDir) + "\\new\\c.txt"), 0u);
    auto installer = openInstallation(second, true);
    EXPECT_EQ(installer->install(&ui), -1);
    // The earlier installation was uninstalled before the new files came.
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/old/b.txt"));
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/a.txt"), "version 2 of a");
    ASSERT_EQ(machine_->unlockPath(std::string(kInstallDir) + "\\new\\c.txt"), 0u);

    EXPECT_EQ(installer->revertInstallation(&ui), 0) << ::testing::PrintToString(ui.runningText);
    installer->shutdown();
    const MachineSnapshot after = snapshot();
    EXPECT_EQ(after, firstInstalled) << describeDifferences(firstInstalled, after);
}

TEST_F(Revert, AnEarlierInstallationFoundInTheRegistryIsUninstalledBeforeTheNewOne) {
    const std::string first = writeInstaller(
        description(std::string("<FileSet Name='Program'>") + kDescriptionCopy +
                    "<FN Dest='[INSTALLDIR]\\old' Alias='b'>b.txt</FN></FileSet>"),
        {{"b", "only in version 1"}}, "setup1.exe");
    {
        auto installer = openInstallation(first);
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    // This entry, with the path of the first action log in its command, is what leads the second
    // installation to the earlier one.
    registerProduct("Engine Test", installedLog());
    const std::string second = writeInstaller(
        description(std::string("<FileSet Name='Program'>") + kDescriptionCopy +
                        "<FN Dest='[INSTALLDIR]' Alias='c'>c.txt</FN></FileSet>",
                    "2"),
        {{"c", "only in version 2"}}, "setup2.exe");
    auto installer = openInstallation(second, true);
    EXPECT_EQ(installer->install(&ui), 0) << log.text;
    installer->shutdown();
    // The folder itself has to be gone, not just b.txt in it.
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/old"));
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/c.txt"), "only in version 2");
    char value[16] = {};
    // A result of 2 stands for a variable that is not set, so the uninstallation of the earlier
    // version recorded no error.
    EXPECT_EQ(installer->getVariableManager()->getValue("UNINSTALL_ERROR", value, sizeof value), 2);
    // The uninstall backup and the copies of the earlier log are gone at the end of the run.
    const std::string temporary = "drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp";
    // Each leftover is reported with its path, since ADD_FAILURE does not end the loop. The folder
    // itself must exist, because the iterator throws when it cannot open it.
    for (const auto& entry : std::filesystem::directory_iterator(host(temporary)))
        ADD_FAILURE() << "left in the temporary folder: " << entry.path();
}

} // namespace
