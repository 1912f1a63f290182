/*
 * Runs INI entries from a parsed installation description through applyIniFiles on a simulated
 * drive and compares the INI file, the records sent to a LineSink and the log text. Each test
 * parses its description first, then prepares the host files, and then applies the entries. The
 * return value 1 stands for a run with a failure, and the tests pin down what such a run leaves
 * behind.
 */
#include "actions/IniActions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "tests/actions/EnvironmentTestMachine.h"

class IniActions : public EnvironmentTestMachine {
protected:
    static constexpr const char* kHost = "drive_c/App/app.ini";

    // The assertion leaves just this helper: after a failed parse the test is marked as failed but
    // still runs on.
    void describe(const std::string& body) {
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(machineWide_.description().parseTextStrict(
                      error, ("<TarvoGroupInstallation>" + body + "</TarvoGroupInstallation>").c_str(), -1,
                      PXML::kAllChecks),
                  nullptr);
    }
};

// In the first element the failure on the locked file drops the later 'Never' entry, while the
// second element still writes 'Next'. The Delete entry leaves no trace here.
TEST_F(IniActions, AddEntriesAreWrittenAndRecordedAndAFailureEndsItsElement) {
    machineWide_.getVariableManager()->setValue("INSTALLDIR", "C:\\App");
    describe("<IniFiles>"
             "<Add FileName='[INSTALLDIR]\\\\app.ini' Section='Paths' Key='Data'>C:\\\\Data\\\\\\\\x</Add>"
             "<Delete FileName='[INSTALLDIR]\\app.ini' Section='Paths' Key='Data'>x</Delete>"
             "<add FileName='C:\\Locked\\l.ini' Section='S' Key='K' IgnoreErrors=''>1</add>"
             "<Add FileName='C:\\Locked\\l.ini' Section='S' Key='K'>1</Add>"
             "<Add FileName='[INSTALLDIR]\\app.ini' Section='Paths' Key='Never'>1</Add>"
             "</IniFiles>"
             "<IniFiles><Add FileName='[INSTALLDIR]\\app.ini' Section='Paths' Key='Next'>2</Add></IniFiles>");
    writeHostFile("drive_c/Locked/l.ini", "");
    writeHostFile(kHost, "");
    machine_->lockPath("C:\\Locked\\l.ini");
    LineSink sink;
    EXPECT_EQ(machineWide_.applyIniFiles(sink, &ui_), 1);
    machine_->unlockPath("C:\\Locked\\l.ini");
    // Doubled and fourfold backslashes end up single: C:\\Data\\\\x in the description is written
    // as C:\Data\x.
    EXPECT_EQ(readHostFile(kHost), "[Paths]\r\nData=C:\\Data\\x\r\nNext=2\r\n");
    // The locked file has a record although its write failed, and just one although two entries
    // name it.
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"INI\tCREATE\tC:\\App\\app.ini\tPaths\tData\tC:\\Data\\x",
                                                     "INI\tCREATE\tC:\\Locked\\l.ini\tS\tK\t1",
                                                     "INI\tCREATE\tC:\\App\\app.ini\tPaths\tNext\t2"}));
    EXPECT_NE(log_.text.find("ERROR: Updating INI: \"C:\\Locked\\l.ini\""), std::string::npos);
    EXPECT_EQ(ui_.posts, 2);
}

// The first entry's change from old to new must not survive its lost record, and Cache must not
// appear either.
TEST_F(IniActions, AnEntryWhoseRecordCannotBeWrittenIsUndoneAtOnceAndFails) {
    describe("<IniFiles><Add FileName='C:\\App\\app.ini' Section='Paths' Key='Data'>new</Add>"
             "<Add FileName='C:\\App\\app.ini' Section='Paths' Key='Cache'>x</Add></IniFiles>");
    writeHostFile(kHost, "[Paths]\r\nData=old\r\n");
    LineSink sink;
    sink.full = true;
    EXPECT_EQ(machineWide_.applyIniFiles(sink, &ui_), 1);
    EXPECT_EQ(readHostFile(kHost), "[Paths]\r\nData=old\r\n");
}

TEST_F(IniActions, AnExpansionThatMayHaveBeenCutFailsAndWritesNothing) {
    // A folder whose path nearly fills an expansion: a file name cut inside it still lands in it.
    std::string hostFolder;
    // The call also fills hostFolder, which the next line needs.
    machineWide_.getVariableManager()->setValue("DEEP", deepFolderPath(hostFolder).c_str());
    // Makes the folder exist and is the single file counted below.
    writeHostFile(hostFolder + "/.keep", "");
    struct Case {
        const char* name;
        std::string file, section, key, value;
    };
    // Each case overflows another part: 74 characters after the folder, 100 after it, or 600 in a
    // section or key.
    const Case cases[] = {
        {"file", "[DEEP]\\settings-" + std::string(60, 's') + ".ini", "S", "K", "1"},
        {"value", "C:\\App\\app.ini", "S", "K", "[DEEP]" + std::string(100, 'v')},
        {"section", "C:\\App\\app.ini", std::string(600, 's'), "K", "1"},
        {"key", "C:\\App\\app.ini", "S", std::string(600, 'k'), "1"},
    };
    for (const Case& entry : cases) {
        describe("<IniFiles><Add FileName='" + entry.file + "' Section='" + entry.section + "' Key='" + entry.key +
                 "'>" + entry.value + "</Add></IniFiles>");
        writeHostFile(kHost, "");
        log_.text.clear();
        LineSink sink;
        EXPECT_EQ(machineWide_.applyIniFiles(sink, &ui_), 1) << entry.name;
        EXPECT_TRUE(sink.lines().empty()) << entry.name;
        EXPECT_EQ(readHostFile(kHost), "") << entry.name;
        // A cut file name would show up as a second entry beside .keep.
        const auto files = std::distance(std::filesystem::directory_iterator(host(hostFolder)),
                                         std::filesystem::directory_iterator());
        EXPECT_EQ(files, 1) << entry.name;
        EXPECT_NE(log_.text.find("ERROR: Updating INI: \""), std::string::npos) << entry.name;
    }
}
