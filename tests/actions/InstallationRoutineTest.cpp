// The installation routine and the uninstallation on packages built with the package builder: install,
// then uninstall leaves the machine as it was; replaced files come back unless the user changed them;
// the action log and the backup are put in place whole or kept.
#include "actions/InstallationRoutine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Firewall.h"
#include "platform/MachineSettings.h"
#include "tests/actions/EngineTestSupport.h"

namespace {

// The names match the Alias attributes of the file sets. The contents add up to 70,054 bytes,
// about 68.4 KB, nearly all of it from core, so changing them shifts the 69.9 KB that the free
// space test expects in its message.
const std::vector<PayloadFile> kPayload = {
    {"app", "MZ the program"},
    {"core", std::string(70000, 'c')},
    {"readme", "Read me\r\n"},
    {"settings", "[Paths]\r\nInstall=[INSTALLDIR]\r\n"},
};

// One set goes below INSTALLDIR and the other below DATADIR, so a run has to create and remove two
// separate trees. The settings entry asks for expansion and for a backup, which lets a test choose
// between a new and a replaced file by creating settings.ini first or not.
const std::string kFileSets =
    std::string("<FileSet Name='Program'>") + EngineMachine::kDescriptionCopy +
    "<FN Dest='[INSTALLDIR]\\bin' Alias='app'>bin/app.exe</FN>"
    "<FN Dest='[INSTALLDIR]\\bin\\lib' Alias='core'>bin/core.dll</FN>"
    "<FN Dest='[INSTALLDIR]' Alias='readme'>docs/readme.txt</FN>"
    "</FileSet>"
    "<FileSet Name='Shared'>"
    "<FN Dest='[DATADIR]' Alias='settings' ExpandVarsInFile='1' BackupExisting='1'>config/settings.ini</FN>"
    "</FileSet>";

// The INI entry goes into readme.txt, a file the Program set installs, so the uninstallation meets
// a file that the installation itself changed after writing it. The links folder is named by no
// file entry and comes from the shortcut alone.
const std::string kActions =
    "<IniFiles><Add FileName='[INSTALLDIR]\\readme.txt' Section='Paths' Key='Install'>[INSTALLDIR]</Add></IniFiles>"
    "<Shortcuts><Add Type='File' Dest='[INSTALLDIR]\\links' Target='[INSTALLDIR]\\bin\\app.exe'>App.lnk</Add>"
    "</Shortcuts>"
    "<Firewall><Port Port='8080'>Engine Test</Port>"
    "<Application Target='[INSTALLDIR]\\bin\\app.exe'>Engine Test app</Application></Firewall>"
    "<Environment><Append VarName='ENGINE_TEST_PATH' IsPath='1'>[INSTALLDIR]\\bin</Append></Environment>";

class InstallationRoutineTest : public EngineMachine {
protected:
    // Whether the port or the program of the actions is let through the firewall.
    static bool firewallOpen() {
        // Both flags start as false, so a query that sets nothing counts as closed. Because the
        // result is an or, expecting true is met by one open rule, while expecting false requires
        // both rules to be gone.
        bool port = false;
        bool program = false;
        Platform::isFirewallPortOpen(8080, Platform::FirewallProtocol::Tcp, port);
        Platform::isFirewallApplicationEnabled(std::string(kInstallDir) + "\\bin\\app.exe", program);
        return port || program;
    }
};

TEST_F(InstallationRoutineTest, InstallThenUninstallLeavesTheMachineAsItWas) {
    const std::string setup = writeInstaller(description(kFileSets + kActions), kPayload);
    // Taken after the setup file is written, so that file is part of both snapshots and does not
    // count as a difference.
    const MachineSnapshot before = snapshot();
    {
        // The block destroys the installer before the uninstallation opens the log it produced.
        auto installer = openInstallation(setup);
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/bin/lib/core.dll"), std::string(70000, 'c'));
    EXPECT_EQ(readHostFile(std::string(kDataHost) + "/settings.ini"),
              "[Paths]\r\nInstall=C:\\Program Files\\Tarvo\\Engine Test\r\n");
    EXPECT_TRUE(hostExists(std::string(kInstallHost) + "/links/App.lnk"));
    EXPECT_TRUE(firewallOpen());
    EXPECT_TRUE(hostExists(std::string(kInstallHost) + "/uninstall/backup.dat"));
    // No temporary file is left beside the log.
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/uninstall/install.log.partial"));
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/uninstall/backup.dat.partial"));
    const std::string actionLog = readHostFile(std::string(kInstallHost) + "/uninstall/install.log");
    // rfind with position 0 looks for the text at the very start, so this fixes the head of the
    // log: the path of the description, the path of the backup, then the variables.
    EXPECT_EQ(actionLog.rfind("C:\\Program Files\\Tarvo\\Engine Test\\uninstall\\install.xml\r\n"
                              "C:\\Program Files\\Tarvo\\Engine Test\\uninstall\\backup.dat\r\nNUMVARS\t",
                              0),
              0u)
        << actionLog;
    EXPECT_NE(actionLog.find("DIR\t2\tC:\\Program Files\\Tarvo\\Engine Test\\bin\\lib\\\r\n"), std::string::npos);
    EXPECT_NE(actionLog.find("FILE\tCREATE\tC:\\Program Files\\Tarvo\\Engine Test\\bin\\app.exe\r\n"),
              std::string::npos);
    // The shared file did not exist: it is new, so the uninstallation removes it.
    EXPECT_NE(actionLog.find("FILE\tCREATE\tC:\\ProgramData\\Tarvo\\Engine Test\\settings.ini\r\n"),
              std::string::npos);

    auto uninstaller = openUninstallation(installedLog());
    EXPECT_EQ(uninstaller->uninstall(&ui, false), 0) << ::testing::PrintToString(ui.runningText);
    // Comparing whole snapshots also catches leftovers that no single check names, such as an
    // empty folder.
    const MachineSnapshot after = snapshot();
    EXPECT_EQ(after, before) << describeDifferences(before, after);
    EXPECT_FALSE(firewallOpen());
}

// No file entry names app.ini, so the three INI entries create it. That is why the uninstallation
// may remove it, but just as long as nothing else stands in it.
TEST_F(InstallationRoutineTest, AnIniFileTheInstallationCreatedGoesUnlessTheUserAddedEntriesToIt) {
    const std::string ini =
        "<IniFiles><Add FileName='[INSTALLDIR]\\app.ini' Section='Paths' Key='Install'>[INSTALLDIR]</Add>"
        "<Add FileName='[INSTALLDIR]\\app.ini' Section='Paths' Key='Data'>[DATADIR]</Add>"
        "<Add FileName='[INSTALLDIR]\\app.ini' Section='Start' Key='Run'>1</Add></IniFiles>";
    const std::string setup = writeInstaller(description(kFileSets + ini), kPayload);
    const std::string iniHost = std::string(kInstallHost) + "/app.ini";
    const MachineSnapshot before = snapshot();
    // The order matters: the pass without user entries returns the machine to its first state,
    // which the second pass needs. After the pass with user entries the [User] section stays
    // behind, and a further installation would fail the exact comparison of app.ini.
    for (const bool userAddsEntries : {false, true}) {
        {
            auto installer = openInstallation(setup);
            ASSERT_EQ(installer->install(&ui), 0) << log.text;
        }
        ASSERT_EQ(readHostFile(iniHost), "[Paths]\r\nInstall=C:\\Program Files\\Tarvo\\Engine Test\r\n"
                                         "Data=C:\\ProgramData\\Tarvo\\Engine Test\r\n[Start]\r\nRun=1\r\n");
        if (userAddsEntries)
            writeHostFile(iniHost, readHostFile(iniHost) + "[User]\r\nMine=1\r\n");
        auto uninstaller = openUninstallation(installedLog());
        const int32_t result = uninstaller->uninstall(&ui, false);
        // With a user entry in the file the return value is left open, and just the state of the
        // machine is compared.
        if (!userAddsEntries) {
            EXPECT_EQ(result, 0) << ::testing::PrintToString(ui.runningText);
        }
        // Starts from the state before the installation and adds what may remain. A folder has the
        // text <dir> as its content in a snapshot, and both parent folders must be listed because
        // the kept file holds them in place.
        MachineSnapshot expected = before;
        if (userAddsEntries) {
            // The file and its folder stay with the user's entry; the installation's entries are gone.
            expected.files["Program Files/Tarvo"] = "<dir>";
            expected.files["Program Files/Tarvo/Engine Test"] = "<dir>";
            expected.files["Program Files/Tarvo/Engine Test/app.ini"] = "[User]\r\nMine=1\r\n";
        }
        const MachineSnapshot after = snapshot();
        EXPECT_EQ(after, expected) << userAddsEntries << describeDifferences(expected, after);
    }
}

// Three files take the three possible ways: settings.ini existed and stays as installed, so the
// old one returns; notes.txt existed and is edited afterwards, so the edit stays; fresh.txt did
// not exist, so it is removed.
TEST_F(InstallationRoutineTest, BackedUpFilesComeBackAndAFileTheUserEditedIsLeftAndReported) {
    writeHostFile(std::string(kDataHost) + "/settings.ini", "the user's settings");
    writeHostFile(std::string(kDataHost) + "/notes.txt", "the user's notes");
    const std::string sets =
        std::string("<FileSet Name='Program'>") + kDescriptionCopy + "</FileSet><FileSet Name='Shared'>"
        "<FN Dest='[DATADIR]' Alias='settings' ExpandVarsInFile='1' BackupExisting='1'>config/settings.ini</FN>"
        "<FN Dest='[DATADIR]' Alias='notes' BackupExisting='1'>config/notes.txt</FN>"
        "<FN Dest='[DATADIR]' Alias='fresh' BackupExisting='1'>config/fresh.txt</FN></FileSet>";
    // The variable stands after 20,000 other characters, so an expansion through a buffer of
    // limited size would cut the text or miss the variable.
    const std::string setup = writeInstaller(
        description(sets), {{"settings", std::string(20000, 's') + "[INSTALLDIR]"}, {"notes", "our notes"},
                            {"fresh", "new"}});
    const MachineSnapshot before = snapshot();
    {
        auto installer = openInstallation(setup);
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    // A file that did not exist is logged as new even though it asks for a backup.
    const std::string actionLog = readHostFile(std::string(kInstallHost) + "/uninstall/install.log");
    // OVER marks a file with an earlier version to put back, CREATE one that the uninstallation
    // simply deletes.
    EXPECT_NE(actionLog.find("FILE\tOVER\tC:\\ProgramData\\Tarvo\\Engine Test\\settings.ini"), std::string::npos);
    EXPECT_NE(actionLog.find("FILE\tCREATE\tC:\\ProgramData\\Tarvo\\Engine Test\\fresh.txt"), std::string::npos);
    // Expansion has no size limit.
    EXPECT_EQ(readHostFile(std::string(kDataHost) + "/settings.ini"),
              std::string(20000, 's') + "C:\\Program Files\\Tarvo\\Engine Test");
    // The file now differs from both the user's first version and the installed one. Restoring the
    // backup would destroy this edit.
    writeHostFile(std::string(kDataHost) + "/notes.txt", "edited after the installation");

    // Drops the lines of the installation, so the search below sees what the uninstallation
    // reported.
    ui.runningText.clear();
    auto uninstaller = openUninstallation(installedLog());
    // Leaving an edited file in place is reported but does not count as a failure, hence 0.
    EXPECT_EQ(uninstaller->uninstall(&ui, false), 0) << log.text;
    EXPECT_EQ(readHostFile(std::string(kDataHost) + "/settings.ini"), "the user's settings");
    EXPECT_EQ(readHostFile(std::string(kDataHost) + "/notes.txt"), "edited after the installation");
    EXPECT_FALSE(hostExists(std::string(kDataHost) + "/fresh.txt"));
    const std::string left = "Left C:\\ProgramData\\Tarvo\\Engine Test\\notes.txt";
    EXPECT_NE(std::find(ui.runningText.begin(), ui.runningText.end(), left), ui.runningText.end());
    MachineSnapshot after = snapshot();
    // The edited notes are the one intended difference. Putting the old text into the snapshot
    // lets the comparison cover everything else. Snapshot paths start below the drive, so
    // substr(8) cuts the eight characters of "drive_c/".
    after.files[std::string(kDataHost).substr(8) + "/notes.txt"] = "the user's notes";
    EXPECT_EQ(after, before) << describeDifferences(before, after);
}

// The revert has to deal with the same read-only file that stopped the installation, and must
// bring back the attribute as well as the text.
TEST_F(InstallationRoutineTest, AReadOnlyFileIsNotWrittenAndComesBackReadOnlyFromTheRevert) {
    const std::string notes = std::string(kDataHost) + "/notes.txt";
    writeHostFile(notes, "the user's notes");
    // All three write permissions are taken away on the host, which the simulated machine shows as
    // the read-only attribute checked at the end.
    std::filesystem::permissions(host(notes), std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                  std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    const std::string sets = std::string("<FileSet Name='Shared'>") + kDescriptionCopy +
                             "<FN Dest='[DATADIR]' Alias='notes' BackupExisting='1'>config/notes.txt</FN></FileSet>";
    // Windows does not write over a read-only file: the installation fails on it after backing it up, and
    // the revert puts the backup back over it.
    auto installer = openInstallation(writeInstaller(description(sets), {{"notes", "our notes"}}));
    EXPECT_EQ(installer->install(&ui), -1) << log.text;
    // The revert runs on the same object that failed, without opening the log through a new
    // uninstaller.
    EXPECT_EQ(installer->revertInstallation(&ui), 0) << ::testing::PrintToString(ui.runningText);
    const std::string path = "C:\\ProgramData\\Tarvo\\Engine Test\\notes.txt";
    Platform::FileInfo info;
    EXPECT_EQ(readHostFile(notes), "the user's notes");
    ASSERT_EQ(Platform::getFileInfo(path, info), 0u);
    EXPECT_NE(info.attributes & Platform::kFileAttributeReadOnly, 0u);
}

// The file on the machine already holds the bytes of the package. Saving it would be pointless,
// since the backup and the new file would be the same.
TEST_F(InstallationRoutineTest, AnUnchangedFileIsNeitherBackedUpNorRewritten) {
    writeHostFile(std::string(kDataHost) + "/notes.txt", "our notes");
    const std::string sets = std::string("<FileSet Name='Shared'>") + kDescriptionCopy +
                             "<FN Dest='[DATADIR]' Alias='notes' BackupExisting='1'>config/notes.txt</FN></FileSet>";
    auto installer = openInstallation(writeInstaller(description(sets), {{"notes", "our notes"}}));
    ASSERT_EQ(installer->install(&ui), 0) << log.text;
    // The file is still announced as Overwrite, so an interface cannot tell from this line that
    // the contents matched. The missing "Back up" line shows the difference.
    const std::string line = "Overwrite C:\\ProgramData\\Tarvo\\Engine Test\\notes.txt";
    EXPECT_NE(std::find(ui.runningText.begin(), ui.runningText.end(), line), ui.runningText.end());
    for (const std::string& text : ui.runningText)
        EXPECT_EQ(text.rfind("Back up", 0), std::string::npos) << text;
}

TEST_F(InstallationRoutineTest, ALargeFileGoesToDiskInPiecesWithTheProgressAdvancingWithinIt) {
    // Larger than a file the routine hands to its workers, and bytes whose order shows in the result.
    std::string large(20u << 20, '\0');
    // Neighbouring bytes differ: indexes 0, 1 and 2 give 0, 187 and 119. A piece that is written
    // twice, left out or put in the wrong place therefore changes the comparison, which a file of
    // one repeated byte would hide.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string path = std::string(kDataHost) + "/large.bin";
    const std::string sets = std::string("<FileSet Name='Shared'>") + kDescriptionCopy +
                             "<FN Dest='[DATADIR]' Alias='large' BackupExisting='1'>large.bin</FN>"
                             "<FN Dest='[DATADIR]' Alias='notes'>notes.txt</FN></FileSet>";
    // Both ways of storing the data must deliver the file in pieces. Each pass puts the user's
    // file back first and clears the progress, so the second does not depend on numbers from the
    // first.
    for (const Pack::BlobCompression compression : {Pack::BlobCompression::Plain, Pack::BlobCompression::Solid}) {
        SCOPED_TRACE(compression == Pack::BlobCompression::Plain ? "plain" : "solid");
        // The user's file is replaced: saved with the checksum of the bytes that replace it.
        writeHostFile(path, "the user's large file");
        ui.progress.clear();
        {
            auto installer = openInstallation(
                writeInstaller(description(sets), {{"large", large}, {"notes", "notes"}}, "setup.exe", compression));
            ASSERT_EQ(installer->install(&ui), 0) << log.text;
        }
        // Compared inside EXPECT_TRUE so that a failure does not print two texts of 20 MiB.
        EXPECT_TRUE(readHostFile(path) == large);
        // The bar may stand still between two reports, as is_sorted accepts equal neighbours, but
        // it may not go back.
        EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end())) << testing::PrintToString(ui.progress);
        // The large file is the second of three: between a third and two thirds the bar moves within it.
        const auto within = std::count_if(ui.progress.begin(), ui.progress.end(),
                                          [](uint32_t percent) { return percent > 34 && percent < 66; });
        // If progress were reported just at the end of each file, the values would jump from about
        // 33 to about 66 and none would fall strictly between 34 and 66.
        EXPECT_GE(within, 3) << testing::PrintToString(ui.progress);

        auto uninstaller = openUninstallation(installedLog());
        EXPECT_EQ(uninstaller->uninstall(&ui, false), 0) << log.text;
        EXPECT_EQ(readHostFile(path), "the user's large file");
    }
}

// Files may be finished in any order by parallel work, yet the interface and the log must both
// follow the file list. The test derives the expected lines from that list and compares them in
// full, order included.
TEST_F(InstallationRoutineTest, FilesWrittenSideBySideAreReportedInTheOrderOfTheFileList) {
    std::vector<PayloadFile> payload;
    // Maps each alias to its Windows path. The entry for install.xml is given by hand because it
    // comes from kDescriptionCopy and not from the loop.
    std::map<std::string, std::string> destinations = {
        {"install.xml", std::string(kInstallDir) + "\\uninstall\\install.xml"}};
    std::string sets = std::string("<FileSet Name='Program'>") + kDescriptionCopy;
    for (int i = 0; i < 60; ++i) {
        const std::string alias = "file" + std::to_string(i);
        // The remainder is taken before 1 is added, so no file is empty. File 0 has 1 byte, file 1
        // has 7,920, file 37 has 293,004, and file 38 wraps round to 923. Small and large files
        // are thus mixed, which makes it likely that they finish out of order.
        const auto size = static_cast<size_t>(1 + i * 7919 % 300000);
        payload.push_back({alias, std::string(size, static_cast<char>('a' + i % 26))});
        // Spreads the files over four folders, so file 59 goes to part3 since 59 % 4 is 3.
        const std::string folder = "part" + std::to_string(i % 4);
        sets += "<FN Dest='[INSTALLDIR]\\" + folder + "' Alias='" + alias + "'>" + alias + ".dat</FN>";
        destinations[alias] = std::string(kInstallDir) + "\\" + folder + "\\" + alias + ".dat";
    }
    // A destination named twice is compared and written in its turn: the later file stands there.
    payload.push_back({"again", "the other bytes"});
    sets += "<FN Dest='[INSTALLDIR]\\part1' Alias='again'>file1.dat</FN></FileSet>";
    destinations["again"] = destinations["file1"];
    // With several stripes the files of each are written in the package's order, the stripes side by side,
    // while the list (the package's order backwards) decides the order of the records and of the reports.
    for (const uint32_t stripes : {1u, 5u}) {
        SCOPED_TRACE(std::to_string(stripes) + " stripes");
        ui.runningText.clear();
        ui.progress.clear();
        auto installer = openInstallation(writeInstaller(description(sets), payload, "setup.exe",
                                                         Pack::BlobCompression::Solid, stripes));
        ASSERT_EQ(installer->install(&ui), 0) << log.text;

        std::vector<std::string> expected;
        std::vector<std::string> records;
        std::set<std::string> written;
        std::string last;
        // The order is read from the installer and not assumed from the description, because the
        // package may list its files differently.
        const FileList& files = installer->files();
        for (int32_t i = 0; i < files.count; ++i) {
            // at() throws for an alias without a destination, so a file the test does not know
            // about cannot slip through.
            const std::string& path = destinations.at(files[i].alias.c_str());
            // insert reports true for the first use of a path and false for the second. The first
            // file at part1\file1.dat is therefore expected as Create and the other one as
            // Overwrite.
            expected.push_back((written.insert(path).second ? "Create " : "Overwrite ") + path);
            // Both files of the shared path are recorded as CREATE. The path was absent before the
            // run, so there is no earlier version to bring back, even for the file that replaces
            // the first.
            records.push_back("FILE\tCREATE\t" + path);
            // Ends up with whichever of the two aliases comes later in the list, which decides the
            // content expected below.
            if (path == destinations["file1"])
                last = files[i].alias.c_str();
        }
        EXPECT_THAT(ui.runningText, testing::ElementsAreArray(expected));
        EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end())) << testing::PrintToString(ui.progress);
        std::vector<std::string> logged;
        std::istringstream lines(readHostFile(std::string(kInstallHost) + "/uninstall/install.log"));
        for (std::string line; std::getline(lines, line);) {
            // getline removes the line feed but leaves the carriage return of the log's line ends,
            // which would spoil the comparison.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("FILE\tCREATE\t", 0) == 0 && line.find("\\part") != std::string::npos)
                logged.push_back(line);
        }
        // Applies the same filter as for the log lines, so install.xml is left out on both sides
        // and the remaining order can be compared directly.
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [](const std::string& r) { return r.find("\\part") == std::string::npos; }),
                      records.end());
        EXPECT_THAT(logged, testing::ElementsAreArray(records));
        for (int i = 0; i < 60; ++i) {
            // This file has two sources and is checked on its own after the loop.
            if (i == 1)
                continue;
            EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/part" + std::to_string(i % 4) + "/file" +
                                   std::to_string(i) + ".dat"),
                      std::string(1 + i * 7919 % 300000, static_cast<char>('a' + i % 26)))
                << i;
        }
        // If the alias file1 comes last, its 1 + 7919 = 7,920 bytes of 'b' are expected, otherwise
        // the short text.
        EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/part1/file1.dat"),
                  last == "again" ? std::string("the other bytes") : std::string(1 + 7919, 'b'));

        // The installer is not held in a block of its own here, so it has to be destroyed by hand
        // before the uninstallation. The uninstallation in turn clears the folders, so that the
        // next pass sees Create again and not Overwrite.
        installer.reset();
        auto uninstaller = openUninstallation(installedLog());
        EXPECT_EQ(uninstaller->uninstall(&ui, false), 0) << log.text;
        EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/part3/file59.dat"));
    }
}

TEST_F(InstallationRoutineTest, AFailedFileFailsTheInstallationAndSetsInstallError) {
    const std::string setup = writeInstaller(description(kFileSets), kPayload);
    auto installer = openInstallation(setup);
    // The lock is set on a path that does not exist yet, so it is the creation of the file that
    // fails.
    ASSERT_EQ(machine_->lockPath(std::string(kInstallDir) + "\\readme.txt"), 0u);
    EXPECT_EQ(installer->install(&ui), -1);
    char value[16] = {};
    EXPECT_EQ(installer->getVariableManager()->getValue("INSTALL_ERROR", value, sizeof value), 3);
    EXPECT_STREQ(value, "1");
    // The failure reaches the caller in three ways: the return value, the INSTALL_ERROR variable
    // that later steps can read, and this flag.
    EXPECT_TRUE(installer->errorsReported());
    // The line names the file and the reason.
    const std::string failed = "FAILED to Create C:\\Program Files\\Tarvo\\Engine Test\\readme.txt: ";
    // Just the fixed start of the line is searched for, and the reason after the colon is checked
    // separately.
    const auto line = std::find_if(ui.runningText.begin(), ui.runningText.end(),
                                   [&](const std::string& text) { return text.rfind(failed, 0) == 0; });
    ASSERT_NE(line, ui.runningText.end());
    EXPECT_THAT(*line, testing::HasSubstr("used by another process"));
    // The other files are installed and the log is in place for the revert.
    EXPECT_TRUE(hostExists(std::string(kInstallHost) + "/bin/app.exe"));
    // One failed file does not stop the others, so there are real changes to undo, and the revert
    // needs this log to know them.
    EXPECT_TRUE(hostExists(std::string(kInstallHost) + "/uninstall/install.log"));
}

// The files are already installed when putting the log in place fails. The new log then stays
// under its .partial name, so the record of what was installed is not lost, and the earlier log
// keeps its content.
TEST_F(InstallationRoutineTest, ALogThatCannotBePutInPlaceIsKeptAndFailsTheInstallation) {
    const std::string setup = writeInstaller(description(kFileSets), kPayload);
    writeHostFile(std::string(kInstallHost) + "/uninstall/install.log", "the log of an earlier run");
    // The lock comes after the earlier log is written, since the helper has to create the file
    // first.
    ASSERT_EQ(machine_->lockPath(installedLog()), 0u);
    auto installer = openInstallation(setup);
    EXPECT_EQ(installer->install(&ui), -1);
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/uninstall/install.log"), "the log of an earlier run");
    const std::string kept = readHostFile(std::string(kInstallHost) + "/uninstall/install.log.partial");
    EXPECT_NE(kept.find("FILE\tCREATE\tC:\\Program Files\\Tarvo\\Engine Test\\bin\\app.exe"), std::string::npos);
    EXPECT_NE(log.text.find("ERROR: Could not put the action log in place"), std::string::npos);
}

TEST_F(InstallationRoutineTest, AnEarlierLogIsReplacedByTheNewOne) {
    const std::string setup = writeInstaller(description(kFileSets), kPayload);
    writeHostFile(std::string(kInstallHost) + "/uninstall/install.log", "the log of an earlier run");
    auto installer = openInstallation(setup);
    ASSERT_EQ(installer->install(&ui), 0) << log.text;
    const std::string actionLog = readHostFile(std::string(kInstallHost) + "/uninstall/install.log");
    EXPECT_NE(actionLog.find("FILE\tCREATE"), std::string::npos);
    // Neither the old log nor a renamed copy of it may stay behind after a successful replacement.
    EXPECT_FALSE(hostExists(std::string(kInstallHost) + "/uninstall/install.log.old"));
}


TEST_F(InstallationRoutineTest, UnpackingOnlyWritesTheFilesBelowTheUnpackFolderAndNothingElse) {
    // Covers three kinds of set. In the first, [INSTALLDIR] is exchanged for \Program, so
    // [INSTALLDIR]\bin becomes C:\Unpack\Program\bin. The second has no such mapping and its file
    // lands directly in the unpack folder. The third is left out through ZipSkip.
    const std::string sets =
        "<FileSet Name='Program' ZipPathVar='[INSTALLDIR]' ZipPathValue='\\Program'>"
        "<FN Dest='[INSTALLDIR]\\bin' Alias='app'>bin/app.exe</FN></FileSet>"
        "<FileSet Name='Shared'><FN Dest='[DATADIR]' Alias='readme'>docs/readme.txt</FN></FileSet>"
        "<FileSet Name='Skipped' ZipSkip='1'><FN Dest='[DATADIR]' Alias='core'>core.dll</FN></FileSet>";
    auto installer = openInstallation(writeInstaller(description(sets + kActions), kPayload));
    // Has to be set before install, which otherwise would write to the real destinations and run
    // the actions.
    installer->setUnpackDirectory("C:\\Unpack");
    ASSERT_EQ(installer->install(&ui), 0) << log.text;
    EXPECT_EQ(readHostFile("drive_c/Unpack/Program/bin/app.exe"), "MZ the program");
    EXPECT_EQ(readHostFile("drive_c/Unpack/readme.txt"), "Read me\r\n");
    EXPECT_FALSE(hostExists("drive_c/Unpack/core.dll"));
    // No log, no backup, no action step.
    EXPECT_FALSE(hostExists(kInstallHost));
    // The description does contain a shortcut action, so the missing log line shows that the step
    // was skipped and not that there was nothing to do.
    EXPECT_EQ(log.text.find("Creating shortcuts"), std::string::npos);
}

// The return value tells whether the file was deleted. A text file is refused and stays on disk, a
// program is deleted, and a null path gives false instead of a crash.
TEST_F(InstallationRoutineTest, OnlyAProgramFileIsStoppedBeforeItIsDeleted) {
    writeHostFile("drive_c/App/tool.exe", "program");
    writeHostFile("drive_c/App/notes.txt", "text");
    Wini installer(true);
    EXPECT_FALSE(installer.deleteFileStoppingApp(nullptr, "C:\\App\\notes.txt", 100));
    EXPECT_TRUE(hostExists("drive_c/App/notes.txt"));
    EXPECT_TRUE(installer.deleteFileStoppingApp(nullptr, "C:\\App\\tool.exe", 100));
    EXPECT_FALSE(hostExists("drive_c/App/tool.exe"));
    EXPECT_FALSE(installer.deleteFileStoppingApp(nullptr, nullptr, 100));
}


// The value 1 makes the installation treat the interface as one that ignores errors, which the log
// line at the end of the next test confirms.
class IgnoringUI : public RecordingUI {
public:
    int32_t getSecondSetting() override { return 1; }
};

TEST_F(InstallationRoutineTest, AFailedStepIsNamedAndAnInterfaceThatIgnoresErrorsStillGetsTheFailure) {
    const std::string setup = writeInstaller(description(kFileSets + kActions), kPayload);
    // The lock stays in force for both installations, so the second one fails in the same step as
    // the first.
    ASSERT_EQ(machine_->lockPath(std::string(kInstallDir) + "\\links\\App.lnk"), 0u);
    {
        auto installer = openInstallation(setup);
        EXPECT_EQ(installer->install(&ui), -1);
        EXPECT_NE(log.text.find("ERROR: Encountered an error during Creating shortcuts"), std::string::npos);
        // The same message has to reach two places, the error list and the running text. The list
        // is searched as a whole because its other entries do not matter here.
        bool listed = false;
        for (int32_t i = 0; i < errors.count; ++i)
            listed |= std::string(errors[i].text) == "Error during: Creating shortcuts";
        EXPECT_TRUE(listed);
        EXPECT_EQ(ui.runningText.back(), "Error during: Creating shortcuts");
        // Undoes the first run, so the second starts without its files.
        EXPECT_EQ(installer->revertInstallation(&ui), 0);
    }
    IgnoringUI ignoring;
    auto installer = openInstallation(setup);
    // Ignoring errors affects how they are shown, not the result: the return value is still -1 and
    // INSTALL_ERROR is still set.
    EXPECT_EQ(installer->install(&ignoring), -1);
    char value[16] = {};
    EXPECT_EQ(installer->getVariableManager()->getValue("INSTALL_ERROR", value, sizeof value), 2);
    EXPECT_NE(log.text.find("There were errors but UI was set to ignore errors"), std::string::npos);
}

TEST_F(InstallationRoutineTest, ALogThatCannotBeStartedEndsTheInstallationBeforeAnythingIsWritten) {
    const std::string setup = writeInstaller(description(kFileSets), kPayload);
    const MachineSnapshot before = snapshot();
    // The log is first written under the .partial name, so locking that path stops the run at its
    // first write.
    ASSERT_EQ(machine_->lockPath(installedLog() + ".partial"), 0u);
    auto installer = openInstallation(setup);
    EXPECT_EQ(installer->install(&ui), -1);
    EXPECT_NE(log.text.find("ERROR: Obtaining temp filename for install temp log!"), std::string::npos);
    // Starts as an empty text, so a variable that was not set fails the comparison instead of
    // reading undefined bytes.
    char failed[8] = "";
    installer->getVariableManager()->getValue("INSTALL_ERROR", failed, sizeof failed);
    EXPECT_STREQ(failed, "1");  // the later dialogs see the failure
    const MachineSnapshot after = snapshot();
    EXPECT_EQ(after, before) << describeDifferences(before, after);
}

} // namespace

namespace {

class InstallationChecks : public InstallationRoutineTest {
protected:
    // The lines of the error list that begin with `start`.
    static std::vector<std::string> errorsStartingWith(Wini& installer, const std::string& start) {
        // Holds copies of the texts, so the result does not depend on the error list afterwards.
        // The loop condition also covers a missing list, which gives an empty result.
        std::vector<std::string> found;
        const ErrorTextList* errors = installer.getErrorList();
        for (int32_t i = 0; errors && i < errors->count; ++i) {
            if (std::string((*errors)[i].text).rfind(start, 0) == 0)
                found.push_back((*errors)[i].text);
        }
        return found;
    }
};

TEST_F(InstallationChecks, AnUnusableDestinationIsRefusedWithItsReasonBeforeAnythingIsWritten) {
    const std::string setup = writeInstaller(description(kFileSets), kPayload);
    struct Case {
        const char* installDir;
        const char* reason;
    };
    // Each folder breaks a different rule, and the message has to name that rule. The values are
    // chosen so that an earlier check does not catch them: Q:\Nowhere, for example, is a
    // well-formed absolute path whose drive is missing.
    const Case cases[] = {
        {"", "it is empty"},
        {"relative\\dir", "it is not an absolute path with a drive"},
        {"Q:\\Nowhere", "the drive Q:\\ does not exist"},
        {"C:\\Bad|Name", "it holds a character that a name cannot hold"},
        // Drive Z: holds the host's own files.
        {"Z:\\tmp\\Engine Test", "it lies outside the drives the installation may write to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installDir);
        const MachineSnapshot before = snapshot();
        auto installer = openInstallation(setup);
        // Replaces the value after the package is opened and before install expands the
        // destinations with it.
        installer->getVariableManager()->setValue("INSTALLDIR", c.installDir);
        EXPECT_EQ(installer->install(&ui), -1);
        const std::string refused = std::string("The destination \"") + c.installDir + "\" cannot be used: ";
        const std::vector<std::string> lines = errorsStartingWith(*installer, refused);
        // Several file entries lie below INSTALLDIR, yet the refusal must appear once and not once
        // for each file.
        ASSERT_EQ(lines.size(), 1u) << log.text;
        // Compares just the start, so the line may go on after the reason.
        EXPECT_EQ(lines[0].rfind(refused + c.reason, 0), 0u) << lines[0];
        const MachineSnapshot after = snapshot();
        EXPECT_TRUE(after == before) << describeDifferences(before, after);
    }
}

TEST_F(InstallationChecks, AnUnattendedRunRefusesADriveWithoutTheSpaceItsFilesNeed) {
    const std::string setup = writeInstaller(description(kFileSets), kPayload);
    // 4096 bytes are the "4.0 KB" in the expected message, far less than the library alone needs.
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kFreeSpace, "4096"), 0u);
    const MachineSnapshot before = snapshot();
    auto installer = openInstallation(setup);
    // Set before install, because this test covers the refusal in a run without a user to ask.
    ui.unattended = true;
    EXPECT_EQ(installer->install(&ui), -1);
    EXPECT_EQ(errorsStartingWith(*installer, "There is not enough space"),
              std::vector<std::string>{"There is not enough space on the drive C:\\ for the installation: it needs 69.9 "
                                       "KB, 4.0 KB are free"});
    // The space is checked before the first write, so not even the folder for the log may have
    // been created.
    const MachineSnapshot after = snapshot();
    EXPECT_TRUE(after == before) << describeDifferences(before, after);
}

} // namespace

namespace {

TEST_F(InstallationChecks, ADiskThatFillsUpFailsTheInstallationAndItsRevertKeepsTheBackupOfWhatItCouldNotPutBack) {
    writeHostFile(std::string(kDataHost) + "/settings.ini", "the user's settings");
    // The package lists the settings before the library, and they are installed in that order.
    const std::string sets = std::string("<FileSet Name='Shared'>") + kDescriptionCopy +
                             "<FN Dest='[DATADIR]\\zz' Alias='zlarge'>bin/core.dll</FN>"
                             "<FN Dest='[DATADIR]' Alias='settings' BackupExisting='1'>config/settings.ini</FN></FileSet>";
    const std::string setup = writeInstaller(description(sets), {{"settings", "[Paths]\r\n"},
                                                                 {"zlarge", std::string(70000, 'c')}});
    // The package is opened before the limit is set, so the limit applies to what the installation
    // writes.
    auto installer = openInstallation(setup);
    // Room for the log, the backup and the settings, not for the library.
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kWriteLimit, "30000"), 0u);
    EXPECT_EQ(installer->install(&ui), -1);
    // The text after the colon is left open, and the check asks just for a failure that names the
    // library.
    EXPECT_FALSE(errorsStartingWith(*installer, "FAILED to Create C:\\ProgramData\\Tarvo\\Engine Test\\zz\\core.dll: ")
                     .empty())
        << log.text;
    // Makes sure the user's file really was replaced. Without this the checks after the revert
    // would pass even if the settings had never been touched.
    EXPECT_NE(readHostFile(std::string(kDataHost) + "/settings.ini"), "the user's settings");

    // The revert on the full disk never loses the user's settings: they are back, or the backup that
    // holds them stays.
    installer->revertInstallation(&ui);
    // The part of the library that did fit on the disk must not stay behind as a broken file.
    EXPECT_FALSE(hostExists(std::string(kDataHost) + "/zz/core.dll"));
    const bool restored = readHostFile(std::string(kDataHost) + "/settings.ini") == "the user's settings";
    const std::string backup = readHostFile(std::string(kInstallHost) + "/uninstall/backup.dat");
    // Either outcome is accepted, since the full disk may prevent the restore. What must not
    // happen is that the settings are neither in their place nor in the backup.
    EXPECT_TRUE(restored || backup.find("the user's settings") != std::string::npos) << log.text;
}

// Losing the user's version would be worse than a failed installation, so without a backup the
// replacement must not start.
TEST_F(InstallationChecks, AChangedFileThatCannotBeBackedUpIsKeptInsteadOfReplaced) {
    const std::string notes = std::string(kDataHost) + "/notes.txt";
    writeHostFile(notes, std::string(100000, 'u'));
    const std::string sets = std::string("<FileSet Name='Shared'>") + kDescriptionCopy +
                             "<FN Dest='[DATADIR]' Alias='notes' BackupExisting='1'>config/notes.txt</FN></FileSet>";
    auto installer = openInstallation(writeInstaller(description(sets), {{"notes", "our notes"}}));
    // Room for the log and the description, not for the copy of the user's file.
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kWriteLimit, "50000"), 0u);
    EXPECT_EQ(installer->install(&ui), -1);
    // The complete content is compared, so a file that was cut short or partly overwritten would
    // be noticed.
    EXPECT_TRUE(readHostFile(notes) == std::string(100000, 'u'));
    EXPECT_FALSE(errorsStartingWith(*installer, "FAILED to back up C:\\ProgramData\\Tarvo\\Engine Test\\notes.txt: ")
                     .empty())
        << log.text;
    // The user sees two lines for the one file: why the backup failed, and that the file was
    // therefore kept.
    EXPECT_FALSE(errorsStartingWith(*installer, "FAILED to Overwrite C:\\ProgramData\\Tarvo\\Engine Test\\notes.txt: "
                                                "the file is kept")
                     .empty());
}

// A record of the action log that the disk cannot take fails the installation, whichever step wrote it:
// here the registry value, whose record comes last of all the run writes (the product keeps no backup).
TEST_F(InstallationChecks, AnActionLogRecordThatCannotBeWrittenFailsTheInstallation) {
    std::string xml = description(std::string("<FileSet Name='Program'>") + kDescriptionCopy +
                                  "<FN Dest='[INSTALLDIR]' Alias='readme'>docs/readme.txt</FN></FileSet>"
                                  "<AdditionalInstall><Registry><AddValue Place='HKEY_LOCAL_MACHINE' "
                                  "Path='SOFTWARE\\Tarvo\\Engine Test' Value='Path'>[INSTALLDIR]</AddValue>"
                                  "</Registry></AdditionalInstall>");
    const std::string backup = "<InstallBackupFile>[INSTALLDIR]\\uninstall\\backup.dat</InstallBackupFile>";
    // Removes the backup from the description, so no backup is written after the log. If the
    // element were not found, erase would throw std::out_of_range, so the test cannot silently run
    // with a backup.
    xml.erase(xml.find(backup), backup.size());
    const std::string setup = writeInstaller(xml, {{"readme", "Read me\r\n"}});
    // The bytes a whole run writes: those it took of a limit far above them, found by what is left.
    constexpr uint64_t kFarAbove = 4 << 20;
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kWriteLimit, std::to_string(kFarAbove)), 0u);
    {
        auto installer = openInstallation(setup);
        ASSERT_EQ(installer->install(&ui), 0) << log.text;
    }
    // Kept as the model for the second run, whose log must match it up to the missing byte.
    const std::string actionLog = readHostFile(std::string(kInstallHost) + "/uninstall/install.log");
    uint32_t left = 0;
    {
        // Offers as many bytes as the whole limit. Because the installation already used some of
        // it, the write falls short, and the count it returns in left is the room that remained.
        // The result of the write is therefore not checked. The block closes the file before it is
        // deleted.
        const std::string rest(kFarAbove, 'r');
        Platform::File probe;
        ASSERT_EQ(probe.open("C:\\probe.bin", Platform::FileOpenOptions::writing()), 0u);
        probe.write(rest.data(), static_cast<uint32_t>(rest.size()), left);
    }
    ASSERT_EQ(Platform::deleteFile("C:\\probe.bin"), 0u);
    // If, for example, 4,189,304 of the 4,194,304 bytes were left, the run wrote 5,000.
    const uint64_t whole = kFarAbove - left;
    // The limit is used up at this point, so it has to go before the uninstallation. That in turn
    // clears the machine, so the second run repeats the first and writes the same number of bytes.
    ASSERT_EQ(machine_->settings().remove(Platform::MachineSetting::kWriteLimit), 0u);
    {
        auto uninstaller = openUninstallation(installedLog());
        ASSERT_EQ(uninstaller->uninstall(&ui, false), 0);
    }

    // The same run with room for all but its last byte: the registry value's record is cut short.
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kWriteLimit, std::to_string(kFarAbove + whole - 1)),
              0u);
    auto installer = openInstallation(setup);
    EXPECT_EQ(installer->install(&ui), -1) << log.text;
    // The whole list is compared, so the failure must be reported exactly once and with the final
    // path of the log, not the .partial one.
    EXPECT_EQ(errorsStartingWith(*installer, "FAILED to write the action log"),
              std::vector<std::string>{"FAILED to write the action log " + installedLog()});
    // Secures the premise of the test: the registry value's record is the last one in the log. If
    // another step wrote after it, the missing byte would hit a different record.
    ASSERT_TRUE(actionLog.ends_with("\tPath\r\n")) << actionLog;
    // Just the final line feed is missing. The incomplete log is still put in place, so what was
    // installed remains on record.
    EXPECT_EQ(readHostFile(std::string(kInstallHost) + "/uninstall/install.log"),
              actionLog.substr(0, actionLog.size() - 1));
}

} // namespace
