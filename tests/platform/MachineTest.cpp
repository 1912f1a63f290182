/*
 * Checks what opening a machine puts on disk, what survives a second opening of the same root, how
 * the current and the default machine are found, and how settings and locked paths pass between
 * openings. The fixture has opened machine_ and made it current before a test body starts. Several
 * tests then open the same root again and compare the two objects, so a value written through one
 * has to show through the other.
 */
#include "platform/Machine.h"

#include "platform/Environment.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/TemporaryMachine.h"

#include <filesystem>
#include <regex>

using namespace Platform;

namespace {

using MachineLayout = TemporaryMachine;

TEST_F(MachineLayout, OpeningCreatesTheDrivesAndTheStandardFolders) {
    // The link of C: is relative to the dosdevices folder, so it still leads to drive_c when the
    // whole root is moved. Z: leads to the root of the host's file system.
    EXPECT_EQ(std::filesystem::read_symlink(host("dosdevices/c:")), "../drive_c");
    EXPECT_EQ(std::filesystem::read_symlink(host("dosdevices/z:")), "/");
    EXPECT_EQ(machine_->databasePath(), host("machine.db"));
    const StandardFolder folders[] = {
        StandardFolder::ProgramFiles,
        StandardFolder::ProgramFilesCommon,
        StandardFolder::ProgramData,
        StandardFolder::Windows,
        StandardFolder::Users,
        StandardFolder::UserProfile,
        StandardFolder::RoamingAppData,
        StandardFolder::LocalAppData,
        StandardFolder::Temp,
        StandardFolder::Documents,
        StandardFolder::PublicProfile,
        StandardFolder::CommonDocuments,
        StandardFolder::Desktop,
        StandardFolder::StartMenu,
        StandardFolder::Programs,
        StandardFolder::CommonDesktop,
        StandardFolder::CommonStartMenu,
        StandardFolder::CommonPrograms,
    };
    for (StandardFolder folder : folders)
        EXPECT_TRUE(isDirectory(machine_->folder(folder))) << machine_->folder(folder);
    EXPECT_EQ(machine_->folder(StandardFolder::Temp),
              "C:\\Users\\" + machine_->userName() + "\\AppData\\Local\\Temp");
    // isDirectory takes a Windows path and so depends on the path mapping. This looks at the host
    // folder directly, which also pins the spelling of the names on disk.
    EXPECT_TRUE(
        std::filesystem::is_directory(host("drive_c/Users/" + machine_->userName() + "/AppData/Local/Temp")));
    EXPECT_EQ(machine_->folder(StandardFolder::Programs),
              "C:\\Users\\" + machine_->userName() +
                  "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");
    EXPECT_EQ(machine_->folder(StandardFolder::CommonDesktop), "C:\\Users\\Public\\Desktop");
}

// The identifier is S-1-5-21, three numbers for the machine and a last one for the account. The
// current user's registry hive is reached below Users by this text, so an identifier that changed
// between openings would no longer name that hive.
TEST_F(MachineLayout, KeepsTheUserSidWhenOpenedAgain) {
    EXPECT_TRUE(std::regex_match(machine_->userSid(), std::regex(R"(S-1-5-21-\d+-\d+-\d+-\d+)")))
        << machine_->userSid();
    std::shared_ptr<Machine> again;
    ASSERT_EQ(Machine::open(machine_->root(), again), kErrorSuccess);
    EXPECT_EQ(again->userSid(), machine_->userSid());
    EXPECT_EQ(again->userName(), machine_->userName());
    EXPECT_FALSE(machine_->userName().empty());
}

TEST_F(MachineLayout, KeepsDrivesThatAreAlreadyThere) {
    std::filesystem::remove(host("dosdevices/c:"));
    std::filesystem::create_directories(host("elsewhere"));
    // The new target lies below the machine's root, so the drive still belongs to the machine.
    // Opening must leave the link as it is and create the standard folders through it, hence
    // Program Files in elsewhere.
    std::filesystem::create_directory_symlink(host("elsewhere"), host("dosdevices/c:"));
    std::shared_ptr<Machine> again;
    ASSERT_EQ(Machine::open(machine_->root(), again), kErrorSuccess);
    EXPECT_EQ(std::filesystem::read_symlink(host("dosdevices/c:")), host("elsewhere"));
    EXPECT_TRUE(std::filesystem::is_directory(host("elsewhere/Program Files")));
}

// A drive whose folder lies outside the machine's root is no drive of the machine: nothing is written there.
TEST_F(MachineLayout, FillsNoDriveOutsideItsRoot) {
    std::filesystem::remove(host("dosdevices/c:"));
    std::filesystem::create_directories(folder_ + "/outside");
    std::filesystem::create_directory_symlink(folder_ + "/outside", host("dosdevices/c:"));
    std::shared_ptr<Machine> again;
    // A drive that leads out is not an error: opening succeeds and just leaves that folder empty.
    ASSERT_EQ(Machine::open(machine_->root(), again), kErrorSuccess);
    EXPECT_TRUE(std::filesystem::is_empty(folder_ + "/outside"));
}

// Child processes inherit the environment, so the variable has to follow the current machine.
// ScopedCurrentMachine changes both together and puts both back when its block ends.
TEST_F(MachineLayout, MakingAMachineCurrentNamesItForChildProcesses) {
    EXPECT_EQ(getEnvironmentVariable("TARVO_INSTALLER_MACHINE"), machine_->root());
    EXPECT_EQ(Machine::current(), machine_);
    EXPECT_EQ(Machine::defaultRoot(), machine_->root());
    std::shared_ptr<Machine> other;
    ASSERT_EQ(Machine::open(folder_ + "/other", other), kErrorSuccess);
    {
        ScopedCurrentMachine scoped(other);
        EXPECT_EQ(Machine::current(), other);
        EXPECT_EQ(getEnvironmentVariable("TARVO_INSTALLER_MACHINE"), other->root());
    }
    EXPECT_EQ(Machine::current(), machine_);
    EXPECT_EQ(getEnvironmentVariable("TARVO_INSTALLER_MACHINE"), machine_->root());
}

// The order of choice is TARVO_INSTALLER_MACHINE, then XDG_DATA_HOME, then .local/share below
// HOME. An empty variable counts as one that is not set, which is how the test switches off the
// earlier choices. It runs without the fixture and therefore saves the two variables it changes.
TEST(MachineRoot, DefaultsBelowTheUsersDataFolder) {
    std::optional<std::string> savedMachine = getEnvironmentVariable("TARVO_INSTALLER_MACHINE");
    std::optional<std::string> savedData = getEnvironmentVariable("XDG_DATA_HOME");
    setEnvironmentVariable("TARVO_INSTALLER_MACHINE", "");
    setEnvironmentVariable("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(Machine::defaultRoot(), "/data/home/tarvo-installer/machine");
    setEnvironmentVariable("XDG_DATA_HOME", "");
    std::string home = getEnvironmentVariable("HOME").value_or("");
    if (!home.empty()) {
        // The expected path is normalized because HOME may end in a slash: "/home/x/" would
        // otherwise give a double slash before .local.
        std::string expected =
            std::filesystem::path(home + "/.local/share/tarvo-installer/machine").lexically_normal();
        EXPECT_EQ(Machine::defaultRoot(), expected);
    }
    // A trailing slash is dropped, so one folder has one root text.
    setEnvironmentVariable("TARVO_INSTALLER_MACHINE", "/some/machine/");
    EXPECT_EQ(Machine::defaultRoot(), "/some/machine");
    setEnvironmentVariable("TARVO_INSTALLER_MACHINE", savedMachine.value_or(""));
    setEnvironmentVariable("XDG_DATA_HOME", savedData.value_or(""));
}

using MachineSettingsFile = TemporaryMachine;

TEST_F(MachineSettingsFile, ChangesAreSeenByAnotherOpeningOfTheMachine) {
    std::shared_ptr<Machine> child;
    ASSERT_EQ(Machine::open(machine_->root(), child), kErrorSuccess);
    // Reading the flag before the change matters: the second object has already seen the old value
    // and must still notice the new one.
    EXPECT_FALSE(child->settings().flag(MachineSetting::kAdministratorWithdrawn));

    ASSERT_EQ(machine_->settings().setFlag(MachineSetting::kAdministratorWithdrawn, true), kErrorSuccess);
    ASSERT_EQ(machine_->settings().set("shellOpenLog", "C:\\opened.txt"), kErrorSuccess);
    EXPECT_TRUE(child->settings().flag(MachineSetting::kAdministratorWithdrawn));
    EXPECT_EQ(child->settings().get("shellOpenLog"), "C:\\opened.txt");

    ASSERT_EQ(child->settings().setFlag(MachineSetting::kAdministratorWithdrawn, false), kErrorSuccess);
    EXPECT_FALSE(machine_->settings().flag(MachineSetting::kAdministratorWithdrawn));
    // Clearing a flag removes its entry instead of storing a value for false.
    EXPECT_EQ(machine_->settings().get(MachineSetting::kAdministratorWithdrawn), std::nullopt);
}

// A name holds a list without duplicates, in the order of adding: one, two, one gives {one, two}.
// removeValue takes out a single value, set replaces the whole list, and remove drops the name.
TEST_F(MachineSettingsFile, KeepsSeveralValuesOfOneName) {
    MachineSettings& settings = machine_->settings();
    ASSERT_EQ(settings.add("item", "one"), kErrorSuccess);
    ASSERT_EQ(settings.add("item", "two"), kErrorSuccess);
    ASSERT_EQ(settings.add("item", "one"), kErrorSuccess);
    EXPECT_EQ(settings.getAll("item"), (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(settings.removeValue("item", "one"), kErrorSuccess);
    EXPECT_EQ(settings.getAll("item"), (std::vector<std::string>{"two"}));
    ASSERT_EQ(settings.set("item", "three"), kErrorSuccess);
    EXPECT_EQ(settings.getAll("item"), (std::vector<std::string>{"three"}));
    ASSERT_EQ(settings.remove("item"), kErrorSuccess);
    EXPECT_TRUE(settings.getAll("item").empty());
    EXPECT_TRUE(settings.get(MachineSetting::kMachineSid).has_value()); // untouched by the others
}

TEST_F(MachineSettingsFile, RefusesNamesAndValuesThatWouldBreakTheFile) {
    MachineSettings& settings = machine_->settings();
    EXPECT_EQ(settings.set("", "x"), kErrorInvalidParameter);
    EXPECT_EQ(settings.set("a=b", "x"), kErrorInvalidParameter);
    EXPECT_EQ(settings.set("a\nb", "x"), kErrorInvalidParameter);
    // Written out as it stands, this value would end its line early and leave "y=1" behind as a
    // setting of its own, which the next check looks for.
    EXPECT_EQ(settings.add("a", "x\ny=1"), kErrorInvalidParameter);
    EXPECT_FALSE(settings.get("y").has_value());
    // In a value the equals sign is allowed; only a name must be free of it.
    EXPECT_EQ(settings.set("value", "a=b=c"), kErrorSuccess);
    EXPECT_EQ(settings.get("value"), "a=b=c");
}

// Blanks at either end are legal in host file names. If they were trimmed, a locked path would
// name a different file.
TEST_F(MachineSettingsFile, KeepsValuesExactlyAsTheyWereSet) {
    std::shared_ptr<Machine> child;
    ASSERT_EQ(Machine::open(machine_->root(), child), kErrorSuccess);
    ASSERT_EQ(machine_->settings().add(MachineSetting::kLockedPath, " /tmp/name with spaces\t "),
              kErrorSuccess);
    EXPECT_EQ(child->settings().getAll(MachineSetting::kLockedPath),
              (std::vector<std::string>{" /tmp/name with spaces\t "}));
}

TEST_F(MachineSettingsFile, LockedPathsAreSharedByEveryOpeningOfTheMachine) {
    writeHostFile("drive_c/App/app.exe", "x");
    // The lock is asked for in another case than the file has on disk, yet it is found by the real
    // host path. It covers that file alone, not the folder around it, and another opening can
    // release it.
    ASSERT_EQ(machine_->lockPath("c:\\app\\APP.EXE"), kErrorSuccess);
    std::shared_ptr<Machine> child;
    ASSERT_EQ(Machine::open(machine_->root(), child), kErrorSuccess);
    EXPECT_TRUE(child->isHostPathLocked(host("drive_c/App/app.exe")));
    EXPECT_FALSE(child->isHostPathLocked(host("drive_c/App")));
    ASSERT_EQ(child->unlockPath("C:\\App\\app.exe"), kErrorSuccess);
    EXPECT_FALSE(machine_->isHostPathLocked(host("drive_c/App/app.exe")));
    EXPECT_EQ(machine_->lockPath("C:\\bad|name"), kErrorInvalidName);
}

} // namespace
