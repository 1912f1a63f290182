/*
 * Writes a run journal through its single and grouped calls and reads it back, checking order,
 * kinds and fields.
 */
#include "actions/RunJournal.h"

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

using RunJournalEntries = TemporaryMachine;

// Entries noted together come back in their order, after those noted one at a time, each whole.
TEST_F(RunJournalEntries, EntriesNotedTogetherAreReadBackInTheirOrder) {
    RunJournal journal("Product", RunJournal::kUninstallation);
    // Nothing can be noted before beginOnce: the call fails, and the count below shows that its
    // entry was not kept.
    EXPECT_EQ(journal.noteEach(RunJournal::kFolder, {{"1", "C:\\A"}}), Platform::kErrorInvalidFunction);
    ASSERT_EQ(journal.beginOnce({"C:\\A\\install.log"}), 0u);
    ASSERT_EQ(journal.note(RunJournal::kTemporary, {"C:\\A\\t.tmp"}), 0u);
    ASSERT_EQ(journal.noteEach(RunJournal::kFolder, {{"2", "C:\\A\\B\\C"}, {"1", "C:\\A\\D"}}), 0u);
    // An empty group succeeds and adds nothing.
    ASSERT_EQ(journal.noteEach(RunJournal::kFolder, {}), 0u);

    std::vector<RunJournal::Entry> entries;
    ASSERT_TRUE(journal.read(entries));
    // The opening entry made by beginOnce counts too: one opening, one temporary file and two
    // folders.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].kind, RunJournal::kUninstallation);
    EXPECT_EQ(entries[1].kind, RunJournal::kTemporary);
    EXPECT_EQ(entries[2].kind, RunJournal::kFolder);
    EXPECT_EQ(entries[2].fields, (std::vector<std::string>{"2", "C:\\A\\B\\C"}));
    EXPECT_EQ(entries[3].fields, (std::vector<std::string>{"1", "C:\\A\\D"}));
    journal.end();
}

} // namespace
