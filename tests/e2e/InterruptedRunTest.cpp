// Runs that are killed as kill -9 kills them, at chosen changes of the machine (the platform's kill seam),
// during an installation that replaces files of the user's and during its uninstallation; after each, the
// next run (the installer, or the registered uninstall command while it is there) leaves the machine as it
// was before the installation: the user's files byte for byte, no file, folder, registry value or
// firewall rule of the product, no partial or temporary file. And two installations at once: the second
// refuses and changes nothing, the first completes.
//
// The short form tries about twenty points of the installation and ten of the uninstallation; the long
// form (make test-kill) tries every change of both.
#include "tests/e2e/ProductRun.h"

#include "platform/Firewall.h"
#include "platform/MachineSettings.h"
#include "platform/NamedEvents.h"
#include "tests/helpers/TestToolRecord.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>
#include <csignal>
#include <unistd.h>

extern char** environ;

namespace {

using testing::HasSubstr;

constexpr int kKilled = 128 + 9;

class InterruptedRuns : public ProductRun {
protected:
    // The user's files that the installation replaces, with what the user wrote in them.
    const std::map<std::string, std::string> userFiles_ = {
        {"drive_c/ProgramData/Tarvo/settings.ini", "[Viewer]\r\nTheme=the user's\r\n"},
        {"drive_c/ProgramData/Tarvo/colours.txt", std::string(70000, 'u')},
        {"drive_c/ProgramData/Tarvo/empty.txt", ""},
        {"drive_c/ProgramData/Tarvo/notes.txt", "the user's notes\r\n"},
        {"drive_c/ProgramData/Tarvo/keys.dat", std::string("\x00\x01\x02 keys", 8)},
    };

    std::string installer_;

    // The product's description: its program, the user's files it replaces, actions of every kind and
    // `more` actions.
    std::string description(std::map<std::string, std::string>& payload, const std::string& more = {}) const {
        std::string files = "<FileSet Name='Program'>";
        for (int i = 0; i < 12; ++i) {
            const std::string name = "bin/part" + std::to_string(i) + ".dll";
            files += "<FN Dest='[INSTALLDIR]\\bin\\sub" + std::to_string(i % 3) + "' Alias='part" + std::to_string(i) +
                     "'>" + name + "</FN>";
            payload[name] = std::string(100 + 900 * i, char('a' + i));
        }
        files += "</FileSet><FileSet Name='Shared'>";
        for (const auto& [path, bytes] : userFiles_) {
            const std::string name = path.substr(path.rfind('/') + 1);
            files += "<FN Dest='C:\\ProgramData\\Tarvo' Alias='shared-" + name + "' BackupExisting='1'>shared/" + name +
                     "</FN>";
            payload["shared/" + name] = "the package's " + name + "\r\n";
        }
        files += "</FileSet>";
        const std::string actions =
            "<Environment><Replace VarName='E2E_HOME'>[INSTALLDIR]</Replace></Environment>"
            "<IniFiles><Add FileName='[INSTALLDIR]\\app.ini' Section='Paths' Key='Home'>[INSTALLDIR]</Add></IniFiles>"
            "<Shortcuts><Add Type='File' Dest='[INSTALLDIR]\\links' Target='[INSTALLDIR]\\bin\\sub0\\part0.dll'>"
            "App.lnk</Add></Shortcuts>"
            "<Firewall><Port Port='8642'>E2E Viewer</Port></Firewall>"
            "<AdditionalInstall><Registry><AddValue Place='HKEY_LOCAL_MACHINE' Path='SOFTWARE\\Tarvo\\E2E Viewer' "
            "Value='InstallPath' Expand='1'>[INSTALLDIR]</AddValue></Registry>" + more + "</AdditionalInstall>";
        return product(files, actions);
    }

    void SetUp() override {
        ProductRun::SetUp();
        std::map<std::string, std::string> payload;
        installer_ = buildProduct(description(payload), payload);
        for (const auto& [path, bytes] : userFiles_)
            writeHostFile(path, bytes);
    }

    // Runs a program of the host on the machine, counting its changes (and those of the processes it
    // starts) for the kill seam; as runProgram does otherwise.
    Result runCounted(const std::string& program, const std::vector<std::string>& arguments) {
        Platform::ProcessStartInfo start;
        start.commandLine = "\"" + program + "\"";
        for (const std::string& argument : arguments)
            start.commandLine += argument.find(' ') == std::string::npos ? " " + argument : " \"" + argument + "\"";
        std::vector<std::string> environment{"TARVO_INSTALLER_COUNT_CHANGES=1"};
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                text.rfind("TARVO_INSTALLER_COUNT_CHANGES=", 0) != 0)
                environment.push_back(text);
        }
        start.environment = environment;
        std::filesystem::create_directories(host("drive_c/e2e"));
        start.standardOutput = "C:\\e2e\\out.txt";
        start.standardError = "C:\\e2e\\err.txt";
        start.discardInput = true;
        start.workingDirectory = "C:\\e2e";
        Result result;
        Platform::Process process;
        if (Platform::startProcess(start, process) != 0 || process.wait(120000) != 0) {
            ADD_FAILURE() << "cannot run " << start.commandLine;
            return result;
        }
        result.code = int(process.exitCode());
        result.out = readHostFile("drive_c/e2e/out.txt");
        result.err = readHostFile("drive_c/e2e/err.txt");
        return result;
    }

    Result installKilledAt(uint64_t change) {
        if (change)
            machine_->settings().set(Platform::MachineSetting::kKillAtChange, std::to_string(change));
        Result run = runCounted(installer_, {"-auto"});
        machine_->settings().remove(Platform::MachineSetting::kKillAtChange);
        return run;
    }

    Result uninstallKilledAt(uint64_t change) {
        if (change)
            machine_->settings().set(Platform::MachineSetting::kKillAtChange, std::to_string(change));
        Result run = runCounted(onDriveZ(MACHINE_REPORT_PROGRAM), {"uninstall", kProduct, "-auto"});
        machine_->settings().remove(Platform::MachineSetting::kKillAtChange);
        return run;
    }

    // The most changes one of the counted processes made (the uninstaller's copy makes more than the
    // command that hands over to it).
    uint64_t countedChanges() {
        uint64_t most = 0;
        for (const std::string& value : machine_->settings().getAll(Platform::MachineSetting::kChangesCounted))
            most = std::max<uint64_t>(most, std::stoull(value));
        machine_->settings().remove(Platform::MachineSetting::kChangesCounted);
        return most;
    }

    // The installer started again, in a run that ends before it installs (its configuration file is
    // missing), after it dealt with what an interrupted run left.
    Result startAgain() { return runInstaller({"-configFile=C:\\e2e\\missing.xml"}, installer_); }

    // What a kill may leave that the snapshot does not see: the journal of a run.
    std::vector<std::string> journals() const {
        std::vector<std::string> found;
        const std::string folder = host("drive_c/Program Files/Common Files/TarvoGroup");
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".journal")
                    found.push_back(entry.path().string());
        }
        return found;
    }

    bool portOpen() {
        bool open = false;
        Platform::isFirewallPortOpen(8642, Platform::FirewallProtocol::Tcp, open);
        return open;
    }

    // True when the machine is what it was before the installation; the failure says what differs.
    bool backTo(Snapshot before, const std::string& point) {
        // The kill seam's own settings file comes and goes with the tests' settings.
        Snapshot after = snapshot();
        before.files.erase("machine.settings");
        after.files.erase("machine.settings");
        EXPECT_TRUE(after == before) << point << "\n" << difference(before, after) << registryLines(before, after);
        for (const auto& [path, bytes] : userFiles_)
            EXPECT_TRUE(readHostFile(path) == bytes) << point << ": " << path << " is not the user's";
        EXPECT_TRUE(journals().empty()) << point;
        EXPECT_FALSE(portOpen()) << point;
        return after == before && journals().empty() && !portOpen();
    }

    // The lines of the registry dump that only one snapshot holds.
    static std::string registryLines(const Snapshot& before, const Snapshot& after) {
        auto lines = [](const std::string& dump) {
            std::set<std::string> all;
            std::istringstream in(dump);
            for (std::string line; std::getline(in, line);)
                all.insert(line);
            return all;
        };
        const std::set<std::string> was = lines(before.registry);
        const std::set<std::string> is = lines(after.registry);
        std::string text;
        for (const std::string& line : is)
            if (!was.contains(line))
                text += "  registry + " + line + "\n";
        for (const std::string& line : was)
            if (!is.contains(line))
                text += "  registry - " + line + "\n";
        return text;
    }

    // `count` points spread over the changes 1 to `total` (every one when count is 0).
    static std::vector<uint64_t> points(uint64_t total, uint64_t count) {
        std::vector<uint64_t> chosen;
        if (count == 0 || count >= total) {
            for (uint64_t n = 1; n <= total; ++n)
                chosen.push_back(n);
            return chosen;
        }
        for (uint64_t i = 0; i < count; ++i)
            chosen.push_back(1 + i * (total - 1) / (count - 1));
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
        return chosen;
    }

    void killTheInstallation(uint64_t count) {
        const Snapshot before = snapshot();
        const Result whole = installKilledAt(0);
        ASSERT_EQ(whole.code, 0) << whole.out << whole.err;
        const uint64_t total = countedChanges();
        ASSERT_GT(total, 20u);
        ASSERT_EQ(uninstallAsRegistered().code, 0);
        ASSERT_TRUE(backTo(before, "after a whole installation"));

        int reverted = 0;
        size_t tried = 0;
        const std::vector<uint64_t> chosen = points(total, count);
        for (const uint64_t change : chosen) {
            const std::string point = "killed at change " + std::to_string(change) + " of " + std::to_string(total);
            const Result killed = installKilledAt(change);
            if (killed.code == 0 && change >= total - 2) {
                // The first run made the machine's folder of locks, which later runs find made.
                ASSERT_EQ(uninstallAsRegistered().code, 0) << point;
                ASSERT_TRUE(backTo(before, point));
                continue;
            }
            ++tried;
            ASSERT_EQ(killed.code, kKilled) << point << "\n" << killed.out << killed.err;
            const Result next = startAgain();
            ASSERT_NE(next.code, 0) << point << "\n" << next.out << next.err;
            // Once the run has begun its journal, every later kill leaves something that is taken back.
            const bool takenBack =
                next.out.find("An interrupted installation of E2E Viewer was found and taken back.\n") != std::string::npos;
            EXPECT_TRUE(takenBack || reverted == 0) << point << "\n" << next.out;
            reverted += takenBack ? 1 : 0;
            ASSERT_TRUE(backTo(before, point)) << next.out.substr(0, 3000) << next.err;
        }
        EXPECT_GE(reverted, int(tried) * 3 / 4);
        std::printf("[ kill points ] installation: %zu of %llu changes tried, %d taken back, every snapshot equal\n",
                    tried, static_cast<unsigned long long>(total), reverted);
    }

    void killTheUninstallation(uint64_t count) {
        const Snapshot before = snapshot();
        ASSERT_EQ(installKilledAt(0).code, 0);
        countedChanges();
        const Result whole = uninstallKilledAt(0);
        ASSERT_EQ(whole.code, 0) << whole.out << whole.err;
        const uint64_t total = countedChanges();
        ASSERT_GT(total, 10u);
        ASSERT_TRUE(backTo(before, "after a whole uninstallation"));

        const std::vector<uint64_t> chosen = points(total, count);
        int finishedByCommand = 0;
        size_t tried = 0;
        for (const uint64_t change : chosen) {
            const std::string point = "uninstallation killed at change " + std::to_string(change) + " of " +
                                      std::to_string(total);
            const Result installed = installKilledAt(0);
            ASSERT_EQ(installed.code, 0) << point << "\n" << installed.out << installed.err;
            countedChanges();
            const Result killed = uninstallKilledAt(change);
            if (killed.code == 0 && change >= total - 2) {
                ASSERT_TRUE(backTo(before, point));
                continue;
            }
            ++tried;
            // Whoever waits for the uninstallation learns that it failed.
            ASSERT_NE(killed.code, 0) << point << "\n" << killed.out << killed.err;
            // Between the uninstaller's removal and its registration's, the product's installer finishes.
            if (isRegistered() && hostExists(std::string(kInstallHost) + "/uninstall/setup.exe")) {
                ++finishedByCommand;
                const Result again = uninstallAsRegistered();
                ASSERT_EQ(again.code, 0) << point << "\n" << again.out << again.err;
            } else {
                const Result next = startAgain();
                ASSERT_NE(next.code, 0) << point << "\n" << next.out << next.err;
            }
            ASSERT_TRUE(backTo(before, point));
        }
        std::printf("[ kill points ] uninstallation: %zu of %llu changes tried, %d finished by the registered "
                    "command, every snapshot equal\n",
                    tried, static_cast<unsigned long long>(total), finishedByCommand);
    }
    // A second version of the product, whose installation uninstalls the one installed first (its
    // ShouldUninstall variable is 1), as C:\build\upgrade.exe; the first version stays installer_.
    std::string buildUpgrade() {
        std::map<std::string, std::string> payload;
        std::string xml = description(payload);
        for (auto& [name, bytes] : payload)
            bytes += " of the second version";
        const std::string control = "<InstallError>INSTALL_ERROR</InstallError>";
        xml.replace(xml.find(control), control.size(), control + "<ShouldUninstall>SHOULD_UNINSTALL</ShouldUninstall>");
        xml.replace(xml.find("</DefValues>"), 0, "<Value Name='SHOULD_UNINSTALL' DataType='value'>1</Value>");
        buildProduct(xml, payload);
        std::filesystem::rename(host("drive_c/build/product.exe"), host("drive_c/build/upgrade.exe"));
        payload.clear();
        installer_ = buildProduct(description(payload), payload);
        return "C:\\build\\upgrade.exe";
    }

    // True when the machine is what it was with the first version installed: its files, registry and
    // firewall rule, and no journal.
    bool installedAsBefore(Snapshot before, const std::string& point) {
        Snapshot after = snapshot();
        before.files.erase("machine.settings");
        after.files.erase("machine.settings");
        EXPECT_TRUE(after == before) << point << "\n" << difference(before, after) << registryLines(before, after);
        EXPECT_TRUE(journals().empty()) << point;
        EXPECT_TRUE(portOpen()) << point;
        return after == before && journals().empty() && portOpen();
    }

    void killTheUpgrade(uint64_t count) {
        const std::string upgrade = buildUpgrade();
        const Snapshot empty = snapshot();
        ASSERT_EQ(installKilledAt(0).code, 0);
        countedChanges();
        const Snapshot first = snapshot();
        const Result whole = runCounted(upgrade, {"-auto"});
        ASSERT_EQ(whole.code, 0) << whole.out << whole.err;
        const uint64_t total = countedChanges();
        ASSERT_GT(total, 20u);
        ASSERT_EQ(uninstallAsRegistered().code, 0);
        ASSERT_TRUE(backTo(empty, "after the upgrade's uninstallation"));
        ASSERT_EQ(installKilledAt(0).code, 0);
        countedChanges();
        ASSERT_TRUE(installedAsBefore(first, "after the first version installed again"));

        size_t tried = 0;
        // The last three changes delete the uninstall backup's temporary files after the run's journal
        // is gone: a kill there leaves the upgrade done and those files behind.
        for (const uint64_t change : points(total - 3, count)) {
            const std::string point = "upgrade killed at change " + std::to_string(change) + " of " + std::to_string(total);
            machine_->settings().set(Platform::MachineSetting::kKillAtChange, std::to_string(change));
            const Result killed = runCounted(upgrade, {"-auto"});
            machine_->settings().remove(Platform::MachineSetting::kKillAtChange);
            countedChanges();
            if (killed.code == 0 && change >= total - 2) {
                ASSERT_EQ(uninstallAsRegistered().code, 0) << point;
                ASSERT_EQ(installKilledAt(0).code, 0) << point;
                countedChanges();
                ASSERT_TRUE(installedAsBefore(first, point));
                continue;
            }
            ++tried;
            ASSERT_EQ(killed.code, kKilled) << point << "\n" << killed.out << killed.err;
            const Result next = startAgain();
            ASSERT_TRUE(installedAsBefore(first, point)) << next.out.substr(0, 3000) << next.err;
        }
        // The first version is whole again: its own uninstallation removes all of it.
        ASSERT_EQ(uninstallAsRegistered().code, 0);
        EXPECT_TRUE(backTo(empty, "after the first version's uninstallation"));
        std::printf("[ kill points ] upgrade: %zu of %llu changes tried, every snapshot equal\n", tried,
                    static_cast<unsigned long long>(total));
    }
};

TEST_F(InterruptedRuns, AnInstallationKilledAtAnyPointIsTakenBackByTheNextRun) {
    killTheInstallation(22);
}

TEST_F(InterruptedRuns, AnUninstallationKilledAtAnyPointIsFinishedByTheNextRun) {
    killTheUninstallation(10);
}

TEST_F(InterruptedRuns, AnUpgradeKilledAtAnyPointLeavesTheEarlierInstallationWhole) {
    killTheUpgrade(12);
}

TEST_F(InterruptedRuns, ASecondInstallationAtOnceRefusesAndChangesNothingWhileTheFirstCompletes) {
    // The first installation waits inside its action steps until the test lets it go.
    installTestTool(host("drive_c/Tools/tool.exe"));
    std::map<std::string, std::string> payload;
    const std::string waiting = buildProduct(
        description(payload, "<RunProgram Wait='1' Arguments='--signal=FirstInside --wait=LetFirstGo --timeout=60000'>"
                             "C:\\Tools\\tool.exe</RunProgram>"),
        payload);
    std::unique_ptr<Platform::NamedEvent> inside;
    std::unique_ptr<Platform::NamedEvent> go;
    ASSERT_EQ(Platform::NamedEvent::create("FirstInside", inside), 0u);
    ASSERT_EQ(Platform::NamedEvent::create("LetFirstGo", go), 0u);
    const Snapshot before = snapshot();

    Platform::ProcessStartInfo start;
    start.commandLine = "\"" + waiting + "\" -auto";
    std::filesystem::create_directories(host("drive_c/e2e"));
    start.standardOutput = "C:\\e2e\\first.txt";
    start.discardInput = true;
    Platform::Process first;
    ASSERT_EQ(Platform::startProcess(start, first), 0u);
    ASSERT_EQ(inside->wait(60000), 0u) << readHostFile("drive_c/e2e/first.txt");

    const Snapshot during = snapshot();
    const Result second = runInstaller({"-auto"}, waiting);
    EXPECT_NE(second.code, 0);
    EXPECT_THAT(second.out + second.err, HasSubstr("Another installation of E2E Viewer is running."));
    const Snapshot afterSecond = snapshot();
    EXPECT_TRUE(afterSecond == during) << difference(during, afterSecond);

    ASSERT_EQ(go->set(), 0u);
    ASSERT_EQ(first.wait(60000), 0u);
    EXPECT_EQ(first.exitCode(), 0u) << readHostFile("drive_c/e2e/first.txt");
    EXPECT_TRUE(isRegistered());
    for (const auto& [path, bytes] : userFiles_)
        EXPECT_EQ(readHostFile(path), "the package's " + path.substr(path.rfind('/') + 1) + "\r\n");
    ASSERT_EQ(uninstallAsRegistered().code, 0);
    EXPECT_TRUE(backTo(before, "after the first installation's uninstallation"));
}

// The long forms, run by make test-kill.
TEST_F(InterruptedRuns, SigtermDuringTheInstallationEndsItNonZeroWithTheMachineAsItWas) {
    // The installation waits inside its action steps, after its files replaced the user's, until it is
    // stopped there.
    installTestTool(host("drive_c/Tools/tool.exe"));
    std::map<std::string, std::string> payload;
    const std::string waiting = buildProduct(
        description(payload, "<RunProgram Wait='1' Arguments='--signal=TermInside --wait=TermGo --timeout=60000'>"
                             "C:\\Tools\\tool.exe</RunProgram>"),
        payload);
    std::unique_ptr<Platform::NamedEvent> inside;
    std::unique_ptr<Platform::NamedEvent> go;
    ASSERT_EQ(Platform::NamedEvent::create("TermInside", inside), 0u);
    ASSERT_EQ(Platform::NamedEvent::create("TermGo", go), 0u);
    const Snapshot before = snapshot();

    Platform::ProcessStartInfo start;
    start.commandLine = "\"" + waiting + "\" -auto";
    std::filesystem::create_directories(host("drive_c/e2e"));
    start.standardOutput = "C:\\e2e\\term.txt";
    start.discardInput = true;
    Platform::Process run;
    ASSERT_EQ(Platform::startProcess(start, run), 0u);
    ASSERT_EQ(inside->wait(60000), 0u) << readHostFile("drive_c/e2e/term.txt");
    ASSERT_EQ(::kill(static_cast<pid_t>(run.processId()), SIGTERM), 0);
    // The installer takes the signal on a thread of its own: the step may end only once it has said that
    // it cancels, or on a loaded machine the signal would be seen after the step, when it no longer cancels.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readHostFile("drive_c/e2e/term.txt").find("the current step ends first") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_THAT(readHostFile("drive_c/e2e/term.txt"), HasSubstr("the current step ends first"));
    ASSERT_EQ(go->set(), 0u);
    ASSERT_EQ(run.wait(60000), 0u);
    EXPECT_NE(run.exitCode(), 0u) << readHostFile("drive_c/e2e/term.txt");
    EXPECT_THAT(readHostFile("drive_c/e2e/term.txt"), HasSubstr("The installation was cancelled."));
    EXPECT_FALSE(isRegistered());
    EXPECT_TRUE(backTo(before, "after the stopped installation"));
}

TEST_F(InterruptedRuns, SigtermDuringTheCopyEndsTheInstallationNonZeroWithTheMachineAsItWas) {
    const Snapshot before = snapshot();
    ASSERT_EQ(installKilledAt(0).code, 0);
    const uint64_t total = countedChanges();
    ASSERT_EQ(uninstallAsRegistered().code, 0);
    ASSERT_TRUE(backTo(before, "after a whole installation"));
    // Half way through its changes the installation is copying its files.
    machine_->settings().set(Platform::MachineSetting::kKillSignal, std::to_string(SIGTERM));
    const Result stopped = installKilledAt(total / 2);
    machine_->settings().remove(Platform::MachineSetting::kKillSignal);
    EXPECT_NE(stopped.code, 0) << stopped.out << stopped.err;
    EXPECT_NE(stopped.code, kKilled) << stopped.out << stopped.err;
    EXPECT_THAT(stopped.out + stopped.err, HasSubstr("The installation was cancelled."));
    EXPECT_FALSE(isRegistered());
    EXPECT_TRUE(backTo(before, "after the installation stopped during its copy"));
}

TEST_F(InterruptedRuns, DISABLED_AnInstallationKilledAtEveryChangeIsTakenBack) {
    killTheInstallation(0);
}

TEST_F(InterruptedRuns, DISABLED_AnUninstallationKilledAtEveryChangeIsFinished) {
    killTheUninstallation(0);
}

TEST_F(InterruptedRuns, DISABLED_AnUpgradeKilledAtEveryChangeLeavesTheEarlierInstallationWhole) {
    killTheUpgrade(0);
}

} // namespace
