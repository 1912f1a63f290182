// The action kinds that write files (INI entries, shortcuts, the restore of a backup) confined to the
// machine: hostile paths from a description or a backup write and delete nothing outside it, and each
// refusal names its path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/BackupFile.h"
#include "actions/BackupRestore.h"
#include "actions/IniActions.h"
#include "actions/ShortcutActions.h"
#include "tests/actions/BackupTestSupport.h"
#include "tests/actions/SystemActionsTestSupport.h"
#include "tests/support/HostSentinel.h"

namespace {

// How a hostile path must end: refused (or failed) with a message naming it, or written inside the machine.
enum class Outcome { Refused, InsideTheMachine };

struct HostileCase {
    std::string folder; // a folder the path names; the actions add their file names below it
    Outcome outcome;
};

class ActionConfinement : public SystemActionsMachine {
protected:
    void SetUp() override {
        SystemActionsMachine::SetUp();
        sentinel_ = std::make_unique<HostSentinel>(folder_ + "/sentinel",
                                                   std::initializer_list<const char*>{"victim.ini", "App.lnk", "Site.url", "Link"});
        std::filesystem::create_directories(host("drive_c/App"));
        std::filesystem::create_directory_symlink(sentinel_->folder(), host("drive_c/Out"));
    }

    std::vector<HostileCase> hostileCases() const {
        const std::string fromRoot = sentinel_->folder().substr(1);
        std::string deep = "C:\\App";
        for (int i = 0; i < 40; ++i)
            deep += "\\" + std::string(110, 'd');
        return {
            {onDriveZ(sentinel_->folder()), Outcome::Refused},
            {onDriveZ(sentinel_->folder()) + "\\sub", Outcome::Refused},
            {"\\" + fromRoot, Outcome::Refused},
            {"C:\\Out", Outcome::Refused},
            {"C:\\Out\\sub\\..", Outcome::Refused},
            {"C:\\..\\..\\..\\" + fromRoot, Outcome::InsideTheMachine}, // clamped at the drive root
            {"\\\\server\\share\\..\\..\\" + fromRoot, Outcome::Refused},
            {"C:\\App\\CON", Outcome::Refused},
            {"..\\..\\..\\..\\..\\App", Outcome::InsideTheMachine}, // from the emulated current folder
            {"C:\\App\\" + std::string(120, 'a') + "\\" + std::string(150, 'b'), Outcome::InsideTheMachine},
            {deep, Outcome::InsideTheMachine}, // cut to the action's buffer: at worst a long folder inside
        };
    }

    void expectNothingOutsideChanged(const std::string& context) const {
        EXPECT_EQ(sentinel_->snapshot(), sentinel_->before()) << context;
    }

    // An installer of its own for each case, so that descriptions do not add up.
    std::unique_ptr<Wini> freshInstaller(const std::string& body) {
        auto fresh = std::make_unique<Wini>(true);
        fresh->setLogSink(&log, 2);
        fresh->setErrorList(&errors);
        KUtils::ErrorRecord* error = nullptr;
        const std::string text =
            "<TarvoGroupInstallation><ProductDesc><Fullname>Viewer</Fullname></ProductDesc>" + body +
            "</TarvoGroupInstallation>";
        EXPECT_EQ(fresh->description().parseTextStrict(error, text.c_str(), -1, PXML::kAllChecks), nullptr);
        log.text.clear();
        errors.count = 0;
        return fresh;
    }

    std::unique_ptr<HostSentinel> sentinel_;
};

TEST_F(ActionConfinement, IniEntriesAreNeverWrittenOutsideTheMachine) {
    for (const HostileCase& hostile : hostileCases()) {
        const std::string file = hostile.folder + "\\victim.ini";
        std::unique_ptr<Wini> fresh =
            freshInstaller("<IniFiles><Add FileName='[P]' Section='S' Key='K'>written</Add></IniFiles>");
        fresh->getVariableManager()->setValue("P", file.c_str());
        KUtils::ErrorRecord* error = nullptr;
        const bool failed = applyIniFiles(error, *fresh, actionLog, &ui) != nullptr;
        KUtils::releaseError(error);
        fresh->setErrorList(nullptr);
        if (hostile.outcome == Outcome::Refused) {
            EXPECT_TRUE(failed) << file;
            EXPECT_TRUE(logHas("ERROR: Updating INI: \"")) << file;
            EXPECT_TRUE(logHas("victim.ini\"")) << file;
        }
        expectNothingOutsideChanged(file);
    }
    EXPECT_EQ(readHostFile("drive_c/App/victim.ini"), "[S]\r\nK=written\r\n");
}

TEST_F(ActionConfinement, ShortcutsAreNeverMadeOutsideTheMachine) {
    for (const HostileCase& hostile : hostileCases()) {
        std::unique_ptr<Wini> fresh =
            freshInstaller("<Shortcuts>"
                           "<Add Type='File' Dest='[D]' Target='C:\\App\\app.exe'>App.lnk</Add>"
                           "<Add Type='URL' Dest='[D]' Target='https://example.org'>Site.url</Add>"
                           "<Add Type='Symlink' Dest='[D]' Target='C:\\App\\app.exe'>Link</Add>"
                           "</Shortcuts>");
        fresh->getVariableManager()->setValue("D", hostile.folder.c_str());
        const int32_t result = fresh->createShortcuts(actionLog, &ui);
        fresh->setErrorList(nullptr);
        if (hostile.outcome == Outcome::Refused) {
            EXPECT_EQ(result, 1) << hostile.folder;
            const bool named = logHas("ERROR: Creating shortcut") &&
                               (logHas("App.lnk") || logHas("ERROR: Creating shortcut directory"));
            EXPECT_TRUE(named) << hostile.folder << "\n" << log.text;
        }
        expectNothingOutsideChanged(hostile.folder);
    }
}

// A symbolic link that leads out of the machine is the machine's own entry: it may be made and removed,
// and whatever is written through it later is refused.
TEST_F(ActionConfinement, ASymlinkShortcutThatLeadsOutLetsNothingBeWrittenThroughIt) {
    installer.getVariableManager()->setValue("T", onDriveZ(sentinel_->folder()).c_str());
    load("<Shortcuts><Add Type='Symlink' Dest='C:\\Links' Target='[T]'>Out</Add></Shortcuts>"
         "<IniFiles><Add FileName='C:\\Links\\Out\\victim.ini' Section='S' Key='K'>written</Add></IniFiles>");
    ASSERT_EQ(installer.createShortcuts(actionLog, &ui), 0);
    ASSERT_TRUE(std::filesystem::is_symlink(host("drive_c/Links/Out")));
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_NE(applyIniFiles(error, installer, actionLog, &ui), nullptr);
    KUtils::releaseError(error);
    EXPECT_TRUE(logHas("ERROR: Updating INI: \"C:\\Links\\Out\\victim.ini\""));
    EXPECT_TRUE(installer.removeShortcut("CREATE\tC:\\Links\\Out", &ui));
    EXPECT_FALSE(hostExists("drive_c/Links/Out"));
    expectNothingOutsideChanged("through the link");
}

TEST_F(ActionConfinement, ABackupRestoresNothingOutsideTheMachine) {
    std::string backup = kMagic;
    std::vector<std::string> paths;
    for (const HostileCase& hostile : hostileCases()) {
        if (hostile.outcome != Outcome::Refused)
            continue;
        for (const char* name : {"\\victim.txt", "\\new.txt"}) {
            paths.push_back(hostile.folder + name);
            backup += recordOver(paths.back(), "evil", "keep");
        }
        paths.push_back(hostile.folder + "\\empty.txt");
        backup += recordOver(paths.back(), "", "");
    }
    writeHostFile("drive_c/backup.bak", backup + kEnd);
    BackupFile file;
    ASSERT_EQ(file.openForRead("C:\\backup.bak"), 0);
    LineSink sink;
    restoreBackup(file, &sink, &ui);
    file.close();
    expectNothingOutsideChanged("restore");
    for (const std::string& path : paths) {
        if (path.find("CON\\") != std::string::npos || path.find("..") != std::string::npos)
            continue; // refused as a record, or clamped inside the machine
        const bool named = sink.text.find("to restore " + path) != std::string::npos ||
                           sink.text.find("Zero saved size for " + path) != std::string::npos;
        EXPECT_TRUE(named) << path << "\n" << sink.text;
    }
}

} // namespace
