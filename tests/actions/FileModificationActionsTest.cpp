/*
 * Applies the ModifyFiles elements of a description to app.cfg, with the lines to insert taken
 * from app.mod, and checks the bytes, the log record and the undo. The fixture loads one
 * description for the tests, which then differ in the two files they write before applying. The
 * record names the two files and does not hold the inserted text, so the undo reads app.mod again
 * and the source must still be there. Messages are read from ui and from the error list.
 */
#include "actions/FileModificationActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "platform/HostAccess.h"
#include "platform/Machine.h"
#include "tests/actions/SystemActionsTestSupport.h"
#include "tests/support/HostSentinel.h"

namespace {

constexpr const char* kTargetHost = "drive_c/App/app.cfg";
constexpr const char* kSourceHost = "drive_c/App/app.mod";
// The path has single backslashes and the command is in capitals, although the description writes
// a doubled backslash and "addafter".
constexpr const char* kRecord = "MODIFYFILE\tADDAFTER\tC:\\App\\app.cfg\tC:\\App\\app.mod";

class FileModificationActions : public SystemActionsMachine {
protected:
    // The second element has the command Replace, which changes nothing and leaves no record: the
    // tests below expect a single record for both elements.
    void SetUp() override {
        SystemActionsMachine::SetUp();
        load("<ModifyFiles><File Path='C:\\App\\\\app.cfg' Command='addafter'>C:\\App\\app.mod</File>"
             "<File Path='C:\\App\\app.cfg' Command='Replace'>C:\\App\\app.mod</File></ModifyFiles>");
    }

    // Undoes every MODIFYFILE record of the action log, last first, as the uninstallation does.
    void undoRecorded() {
        const std::vector<std::string> lines = actionLog.lines();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            EXPECT_TRUE(installer.undoFileModification(ActionLog::recordFieldText(line->c_str()), &ui)) << *line;
    }

    std::vector<std::string> folderEntries(const std::string& belowRoot) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(host(belowRoot)))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so they are sorted to be
        // comparable with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct Case {
    const char* name;
    std::string target;
    // Pairs of blocks: a line with a count, that many lines to search for, then another count and
    // that many lines to add after the match. Text after a count on its line is ignored.
    std::string source;
    std::string modified;
};

// In the first case "1, [Main]" is the search block and "2, Added=1, Added=2" the added one, so
// both lines land right after [Main]; the second pair puts Y=3 after [Other]. Added lines take the
// line end of the target, as the LF source over a CR LF file shows, and an empty target gets CR
// LF. A last line without an end stays so: "a\nb" plus an empty line becomes "a\nb\n", where the
// final break separates b from the empty line.
std::vector<Case> cases() {
    const std::string longLine(100000, 'x');
    return {
        {"LF file", "[Main]\nKey=1\n[Other]\nX=2\n", "1\n[Main]\n2\nAdded=1\nAdded=2\n1 rest ignored\n[Other]\n1\nY=3\n",
         "[Main]\nAdded=1\nAdded=2\nKey=1\n[Other]\nY=3\nX=2\n"},
        {"CR LF file", "[Main]\r\nKey=1\r\n", "1\r\n[Main]\r\n1\r\nAdded=1\r\n", "[Main]\r\nAdded=1\r\nKey=1\r\n"},
        {"LF source over CR LF file", "a\r\nb\r\n", "1\nb\n1\nc\n", "a\r\nb\r\nc\r\n"},
        {"100,000-byte line", "a\n" + longLine + "\nb\n", "1\n" + longLine + "\n2\n" + longLine + "y\nz\n",
         "a\n" + longLine + "\n" + longLine + "y\nz\nb\n"},
        {"no final line end", "a\r\nb", "1\nb\n2\nc\nd\n", "a\r\nb\r\nc\r\nd"},
        {"empty line after a last line without an end", "a\nb", "1\nb\n1\n\n", "a\nb\n"},
        {"empty line after a last line with its end", "a\nb\n", "1\nb\n1\n\n", "a\nb\n\n"},
        {"added line ending in CR in an LF file", "k\n", "1\nk\n1\nx\r\r\n", "k\nx\r\r\n"},
        {"search line twice, first taken", "k\nk\n", "1\nk\n1\nadded\n", "k\nadded\nk\n"},
        {"empty search block at the start", "a\n", "0\n1\nfirst\n", "first\na\n"},
        {"empty file", "", "0\n1\nonly\n", "only\r\n"},
    };
}

TEST_F(FileModificationActions, EveryKindAppliesRecordsAndUndoesToTheSameBytes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        writeHostFile(kTargetHost, c.target);
        writeHostFile(kSourceHost, c.source);
        // The cases share one machine, log and user interface, so what the previous round left
        // must go before the exact comparisons below.
        actionLog.text.clear();
        ui.runningText.clear();
        EXPECT_EQ(installer.applyFileModifications(actionLog, &ui), 0);
        EXPECT_EQ(readHostFile(kTargetHost), c.modified);
        EXPECT_EQ(actionLog.lines(), std::vector<std::string>{kRecord});
        EXPECT_EQ(ui.runningText, std::vector<std::string>{"Modifying C:\\App\\app.cfg"});
        undoRecorded();
        EXPECT_EQ(readHostFile(kTargetHost), c.target);
        EXPECT_EQ(ui.runningText.back(), "Undoing modifications to C:\\App\\app.cfg");
        // Neither the change nor its undo may leave a working file beside the target.
        EXPECT_EQ(folderEntries("drive_c/App"), (std::vector<std::string>{"app.cfg", "app.mod"}));
    }
    EXPECT_TRUE(errorTexts().empty());
}

TEST_F(FileModificationActions, TheUndoKeepsTheUsersOtherEditsAndEditedAddedLines) {
    writeHostFile(kTargetHost, "[A]\nk=1\n[B]\nk=2\n");
    writeHostFile(kSourceHost, "1\n[A]\n1\nadded=a\n1\n[B]\n1\nadded=b\n");
    ASSERT_EQ(installer.applyFileModifications(actionLog, &ui), 0);
    ASSERT_EQ(readHostFile(kTargetHost), "[A]\nadded=a\nk=1\n[B]\nadded=b\nk=2\n");
    // The user edits a line of the file, one added line and puts a second [A] before the first.
    writeHostFile(kTargetHost, "[A]\nuser=1\n[A]\nadded=a\nk=9\n[B]\nadded=B\nk=2\n");
    // The undo looks for a search block directly followed by its added lines. The first [A] is
    // followed by user=1 and is passed over, and the second one matches and loses added=a. After
    // [B] stands added=B instead of added=b, so that pair is left alone and reported as missing,
    // yet the undo still counts as successful.
    undoRecorded();
    EXPECT_EQ(readHostFile(kTargetHost), "[A]\nuser=1\n[A]\nk=9\n[B]\nadded=B\nk=2\n");
    EXPECT_EQ(ui.runningText.back(), "Missing modification source in C:\\App\\app.cfg");
}

TEST_F(FileModificationActions, AMissingSearchBlockIsReportedAndStillRecorded) {
    writeHostFile(kTargetHost, "a\nb\n");
    // The first pair has no match and is skipped with a message, while the second still puts c
    // after b. The result stays 0 and the record is written, since c has to be removed again
    // later.
    writeHostFile(kSourceHost, "1\nnot there\n1\nx\n1\nb\n1\nc\n");
    EXPECT_EQ(installer.applyFileModifications(actionLog, &ui), 0);
    EXPECT_EQ(readHostFile(kTargetHost), "a\nb\nc\n");
    EXPECT_EQ(actionLog.lines(), std::vector<std::string>{kRecord});
    EXPECT_EQ(ui.runningText, std::vector<std::string>{"Missing modification source C:\\App\\app.cfg"});
    undoRecorded();
    EXPECT_EQ(readHostFile(kTargetHost), "a\nb\n");
}

TEST_F(FileModificationActions, FilesThatCannotBeReadOrWrittenFailAndLeaveTheTarget) {
    writeHostFile(kTargetHost, "a\n");
    // No source file, then a source without a complete pair.
    for (const char* source : {static_cast<const char*>(nullptr), "1\na\n2\nonly one\n", "x\n"}) {
        // The null entry comes first, so app.mod does not exist yet in that round; the later
        // rounds overwrite it.
        if (source)
            writeHostFile(kSourceHost, source);
        actionLog.text.clear();
        EXPECT_EQ(installer.applyFileModifications(actionLog, &ui), 1);
        // A failed modification still logs its record kind, with no fields after it.
        EXPECT_EQ(actionLog.lines(), std::vector<std::string>{"MODIFYFILE\t"});
        EXPECT_EQ(readHostFile(kTargetHost), "a\n");
    }
    EXPECT_EQ(ui.runningText.back(), "ERROR modifying C:\\App\\app.cfg");
    EXPECT_EQ(errorTexts().back(), "ERROR modifying C:\\App\\app.cfg");
    EXPECT_TRUE(logHas("ERROR: Modifying files: \"C:\\App\\app.cfg\""));

    // A target that cannot be replaced keeps its bytes, and nothing is left beside it.
    writeHostFile(kSourceHost, "1\na\n1\nb\n");
    // The source is complete this time, so only the locked target can make the change fail.
    machine_->lockPath("C:\\App\\app.cfg");
    EXPECT_EQ(installer.applyFileModifications(actionLog, &ui), 1);
    EXPECT_EQ(readHostFile(kTargetHost), "a\n");
    EXPECT_EQ(folderEntries("drive_c/App"), (std::vector<std::string>{"app.cfg", "app.mod"}));
}

TEST_F(FileModificationActions, UndoReadsItsRecordWithoutRegardToCase) {
    writeHostFile(kTargetHost, "a\nb\n");
    writeHostFile(kSourceHost, "1\na\n1\nadded\n");
    PString* record = nullptr;
    ASSERT_TRUE(installer.modifyFile("C:\\App\\app.cfg", "C:\\App\\app.mod", &record, nullptr));
    // The record comes back without its MODIFYFILE kind, in the form the undo takes, and the
    // caller has to release it.
    EXPECT_STREQ(PString::text(record), "ADDAFTER\tC:\\App\\app.cfg\tC:\\App\\app.mod");
    PString::release(record);
    // Lower case and a doubled tab are both accepted, the tabs counting as one separator.
    EXPECT_TRUE(installer.undoFileModification("addafter\t\tC:\\App\\app.cfg\tC:\\App\\app.mod", &ui));
    EXPECT_EQ(readHostFile(kTargetHost), "a\nb\n");
    // Another kind changes nothing and is no failure.
    ASSERT_TRUE(installer.modifyFile("C:\\App\\app.cfg", "C:\\App\\app.mod", nullptr, nullptr));
    EXPECT_TRUE(installer.undoFileModification("REPLACE\tC:\\App\\app.cfg\tC:\\App\\app.mod", &ui));
    EXPECT_EQ(readHostFile(kTargetHost), "a\nadded\nb\n");
    // Without the source file the undo cannot know which lines were added, so it fails.
    EXPECT_FALSE(installer.undoFileModification("ADDAFTER\tC:\\App\\app.cfg\tC:\\App\\missing.mod", &ui));
    EXPECT_EQ(ui.runningText.back(), "ERROR undoing modifications to C:\\App\\app.cfg");
}

} // namespace

TEST_F(FileModificationActions, AModificationWhoseRecordCannotBeWrittenIsUndoneAtOnceAndFails) {
    writeHostFile(kTargetHost, "[Main]\nKey=1\n");
    writeHostFile(kSourceHost, "1\n[Main]\n1\nAdded=1\n");
    // Without a record a later uninstallation could not take the line out, so the change is
    // reverted at once and reported as a failure.
    actionLog.full = true;
    EXPECT_EQ(installer.applyFileModifications(actionLog, &ui), 1);
    EXPECT_EQ(readHostFile(kTargetHost), "[Main]\nKey=1\n");
}

TEST_F(FileModificationActions, ARecordNamingTheHostIsRefusedEvenWhereTheHostMayBeWritten) {
    HostSentinel sentinel(folder_ + "/sentinel");
    const std::string victim = onDriveZ(sentinel.folder()) + "\\victim.txt";
    // Writing this host file is now allowed, so the refusal below has to come from the undo itself
    // and not from the platform layer.
    ASSERT_EQ(Platform::allowHostFile(victim), 0u);
    writeHostFile(kSourceHost, "1\nkeep\n1\nadded\n");
    // The content matches the source pair, so an accepted record would remove "added" and the
    // comparison would show it. The temporary stream closes at the end of this statement, which
    // puts the bytes on disk before the undo runs.
    std::ofstream(sentinel.folder() + "/victim.txt", std::ios::binary) << "keep\nadded\n";
    const std::string before = "keep\nadded\n";
    EXPECT_FALSE(installer.undoFileModification(("ADDAFTER\t" + victim + "\tC:\\App\\app.mod").c_str(), &ui));
    Platform::withdrawHostAllowances();
    std::ifstream in(sentinel.folder() + "/victim.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    EXPECT_EQ(ui.runningText.back(), "ERROR undoing modifications to " + victim);
}
