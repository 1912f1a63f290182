// The directory field's browser: the machine's drives at the top, its folders below them in Windows
// paths, opened at the folder of the field (or the nearest one above it that exists).
#include "controls/FolderChooser.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class FolderChooserTest : public TemporaryMachine {};

TEST_F(FolderChooserTest, ShowsTheMachinesDrivesAndOpensAtTheNearestFolderOfTheField) {
    std::filesystem::create_directories(host("drive_c/Apps/Viewer/bin"));
    std::filesystem::create_directories(host("drive_c/Apps/Viewer/plugins"));
    FolderChooser chooser(guitest::page(), "C:\\Apps\\Viewer\\Missing\\Deeper");
    EXPECT_THAT(chooser.drives(), Contains("C:"));
    for (const char* internal : {"dosdevices", "drive_c", "machine.db"})
        EXPECT_THAT(chooser.drives(), Not(Contains(internal)));
    EXPECT_EQ(chooser.path(), "C:\\Apps\\Viewer");
    EXPECT_THAT(FolderChooser::folders("C:\\Apps\\Viewer"), ElementsAre("bin", "plugins"));
    EXPECT_THAT(FolderChooser::folders("C:\\"), Contains("Apps"));

    FolderChooser atDrive(guitest::page(), "C:\\");
    EXPECT_EQ(atDrive.path(), "C:\\");
    FolderChooser nowhere(guitest::page(), "Q:\\Nowhere");
    EXPECT_EQ(nowhere.path(), "");
}

} // namespace
