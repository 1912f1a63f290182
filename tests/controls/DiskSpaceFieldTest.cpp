// The disk-space field: one row per evaluated destination, the directory fitted to the left column,
// re-evaluated at each layout, no rows when the evaluation fails.
#include "controls/DiskSpaceField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <wx/stattext.h>

#include "description/FileSets.h"
#include "platform/Machine.h"
#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

// A machine of its own in a temporary folder, current for the test.
class DiskSpaceFieldTest : public GuiTest {
protected:
    // The base fixture goes first, then the folder, the machine inside it, and the scope that
    // makes the machine current, since each step uses the one before. The random suffix keeps test
    // processes that run side by side out of each other's folders.
    void SetUp() override {
        GuiTest::SetUp();
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / ("fields-test-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
        // A failed assertion here leaves SetUp at once and the test body is skipped. TearDown
        // still runs, which works because resetting the still empty pointers does nothing.
        ASSERT_EQ(Platform::Machine::open((folder_ / "machine").string(), machine_), 0u);
        current_ = std::make_unique<Platform::ScopedCurrentMachine>(machine_);
    }
    // Undoes SetUp in reverse: the scope ends while the machine still exists, and the machine is
    // released before its folder is deleted. The error-code overload keeps a failed deletion from
    // throwing out of the teardown.
    void TearDown() override {
        current_.reset();
        machine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        GuiTest::TearDown();
    }

    // INSTALLDIR tracked, holding the directory, with one file of `bytes` below it.
    static void destination(FieldPage& host, const char* directory, int32_t bytes) {
        host.installer.diskSpace.trackVariable("INSTALLDIR");
        FileRecord file;
        file.destination = "[INSTALLDIR]\\app.exe";
        file.size = bytes;
        // The file's path starts with the variable, so its size counts towards the INSTALLDIR row
        // whatever directory the variable holds later.
        host.installer.diskSpace.addFile(file, -1);
        host.installer.set("INSTALLDIR", directory);
        // set() writes to the variable manager alone, so the evaluator has to be told of the new
        // directory separately. Without this call the two would disagree about INSTALLDIR.
        host.installer.diskSpace.onVariableChanged("INSTALLDIR", directory);
    }

    // The content names the destination variables, separated by semicolons. The result is null
    // when no field was made or it is of another class. The host owns the field, so the pointer is
    // good while the host lives.
    static DiskSpaceField* diskSpaceField(FieldPage& host, const char* content, const char* condition = nullptr) {
        FieldRecord record = fieldRecord(kFieldDiskSpace, "Space", "", content, condition);
        record.layout.width = 500;
        return dynamic_cast<DiskSpaceField*>(host.add(record));
    }

    std::filesystem::path folder_;
    std::shared_ptr<Platform::Machine> machine_;
    std::unique_ptr<Platform::ScopedCurrentMachine> current_;
};

TEST_F(DiskSpaceFieldTest, EachDestinationShowsItsFreeAndRequiredSpace) {
    FieldPage host;
    destination(host, "C:\\Program Files\\App", 2048);
    DiskSpaceField* field = diskSpaceField(host, "INSTALLDIR");
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->rows.size(), 1u);
    ASSERT_EQ(field->results.size(), 1u);
    const DiskSpaceField::Row& row = field->rows[0];
    EXPECT_TRUE(row.rowShown);
    EXPECT_EQ(row.labelText->GetLabel(), "C:\\Program Files\\App");
    EXPECT_FALSE(row.truncated);
    EXPECT_TRUE(row.valueText->GetLabel().StartsWith("Free space: "));
    // The one file has 2048 bytes, and 2048 / 1024 gives 2.0 KB. The free space differs from
    // machine to machine, so the label is matched at its start and its end and the figure between
    // them is left open.
    EXPECT_TRUE(row.valueText->GetLabel().EndsWith(", Required space: 2.0 KB"));
    // The value text starts at 214: the default x of 10 from FieldPage::add, then 204 for the left
    // column and the gap after it.
    EXPECT_EQ(row.valueText->GetPosition().x, 10 + 196 + 8);
    // The host's row starts at 10 and is moved on by creation itself, so the next field added
    // would sit right below this one.
    EXPECT_EQ(host.row, 10 + static_cast<int>(field->advance()));
    settle();
    addToSheet("DiskSpaceField", "one destination", capture(*page()).GetSubImage(wxRect(0, 0, 600, 40)));
}

TEST_F(DiskSpaceFieldTest, ALongDirectoryIsShortenedWithItsPathAsTooltip) {
    FieldPage host;
    const char* directory = "C:\\Program Files\\A rather long vendor name\\An even longer product name\\Version 12";
    destination(host, directory, 100);
    DiskSpaceField* field = diskSpaceField(host, "INSTALLDIR");
    ASSERT_EQ(field->rows.size(), 1u);
    EXPECT_TRUE(field->rows[0].truncated);
    // The shortening takes folders out of the middle and puts "\...\" in their place, so the label
    // alone no longer names the directory. That is why the tooltip has to carry the full path.
    EXPECT_NE(field->rows[0].label.find("\\...\\"), std::string::npos);
    EXPECT_EQ(field->rows[0].labelText->GetToolTipText(), directory);
}

TEST_F(DiskSpaceFieldTest, AFalseConditionHidesTheRowsAndTakesNoSpace) {
    FieldPage host;
    destination(host, "C:\\Program Files\\App", 2048);
    host.installer.set("SHOW", "1");
    DiskSpaceField* field = diskSpaceField(host, "INSTALLDIR", "'[SHOW]' == '1'");
    int y = 40;
    // layout() returns the height it used and moves y by the same amount, so y has to be set back
    // to 40 before the second call.
    EXPECT_GT(field->layout(y), 0);
    EXPECT_TRUE(field->rows[0].labelText->IsShown());
    host.installer.set("SHOW", "0");
    y = 40;
    EXPECT_EQ(field->layout(y), 0);
    EXPECT_EQ(y, 40);
    EXPECT_FALSE(field->rows[0].labelText->IsShown());
}

TEST_F(DiskSpaceFieldTest, AnUntrackedDestinationShowsNoRows) {
    FieldPage host;
    destination(host, "C:\\Program Files\\App", 2048);
    DiskSpaceField* field = diskSpaceField(host, "INSTALLDIR;OTHERDIR");
    // A row is made for each name in the list, but one untracked name fails the evaluation as a
    // whole. INSTALLDIR would have a result on its own, yet here its row is hidden too and the
    // page's row stays at 10.
    EXPECT_EQ(field->rows.size(), 2u);
    EXPECT_TRUE(field->results.empty());
    EXPECT_FALSE(field->rows[0].labelText->IsShown());
    EXPECT_EQ(host.row, 10);
}

// The page is built before a folder is typed: the rows that appear at a later layout take their height.
TEST_F(DiskSpaceFieldTest, RowsThatAppearAfterCreationTakeTheirRow) {
    FieldPage host;
    destination(host, "", 2048);
    DiskSpaceField* field = diskSpaceField(host, "INSTALLDIR");
    // An empty directory gives no results, so creation takes no height although the row's controls
    // exist already.
    ASSERT_TRUE(field->results.empty());
    EXPECT_EQ(host.row, 10);
    host.installer.set("INSTALLDIR", "C:\\Program Files\\App");
    host.installer.diskSpace.onVariableChanged("INSTALLDIR", "C:\\Program Files\\App");
    int y = 40;
    // No new field is made here: layout() evaluates again, finds the directory and shows the
    // existing row at the y passed in.
    const int advance = field->layout(y);
    ASSERT_EQ(field->results.size(), 1u);
    EXPECT_TRUE(field->rows[0].labelText->IsShown());
    EXPECT_EQ(field->rows[0].labelText->GetPosition().y, 40);
    EXPECT_GE(advance, field->rows[0].labelText->GetSize().y + 8);
    EXPECT_EQ(y, 40 + advance);
}

} // namespace
