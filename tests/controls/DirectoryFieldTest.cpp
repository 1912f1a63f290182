// The directory field: paths normalised on the way in and out, validity, and the browse button whose
// chosen directory is committed as if typed.
#include "controls/DirectoryField.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class DirectoryFieldTest : public GuiTest {};

FieldRecord directoryRecord(const char* condition = nullptr) {
    return fieldRecord(kFieldDirectory, "Install to:", "INSTALLDIR", nullptr, condition, "Where the files go");
}

DirectoryField* directoryField(FieldPage& host) {
    return dynamic_cast<DirectoryField*>(host.add(directoryRecord()));
}

// A field whose chooser answers as a person would: with a path, or cancelled.
class AnsweredDirectoryField : public DirectoryField {
public:
    using DirectoryField::DirectoryField;
    // An empty answer plays the cancelled dialog and leaves chosen untouched. The start path is
    // recorded in both cases, so a test can check where the browsing began.
    bool chooseDirectory(const std::string& start, std::string& chosen) override {
        startedAt = start;
        if (answer.empty()) return false;
        chosen = answer;
        return true;
    }
    std::string answer;
    std::string startedAt;
};

// Loading turns slashes into backslashes and reduces double ones, but keeps the one at the end.
// Typing commits at once, and there the spaces around the path are removed too: " D:/Apps//Viewer
// " becomes "D:\Apps\Viewer". Storing the result again does not change it.
TEST_F(DirectoryFieldTest, PathsAreStoredWithSingleBackslashes) {
    FieldPage host;
    host.installer.set("INSTALLDIR", "C:/Program Files//App/");
    DirectoryField* field = directoryField(host);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->edit->GetValue(), "C:\\Program Files\\App\\");
    typeInto(*field->edit, " D:/Apps//Viewer ");
    EXPECT_EQ(host.installer.value("INSTALLDIR"), "D:\\Apps\\Viewer");
    field->storeValue();
    EXPECT_EQ(host.installer.value("INSTALLDIR"), "D:\\Apps\\Viewer");
    EXPECT_EQ(field->label->GetToolTipText(), "Where the files go");
}

TEST_F(DirectoryFieldTest, AnEmptyPathIsInvalidOnlyWhileShownAndEnabled) {
    FieldPage host;
    host.installer.set("INSTALLDIR", "C:\\App");
    DirectoryField* field = directoryField(host);
    EXPECT_TRUE(field->validate());
    // Blanks alone are trimmed to an empty path, so they count as no answer.
    typeInto(*field->edit, "   ");
    EXPECT_FALSE(field->validate());
    EXPECT_EQ(host.updates, std::vector<uint32_t>{2});  // the value became empty
    field->setEnabled(false);
    EXPECT_TRUE(field->validate());
    // Enabled again before it is hidden, so that being hidden is the only reason left for the
    // empty path to pass.
    field->setEnabled(true);
    field->setShown(false);
    EXPECT_TRUE(field->validate());
}

// The field is built by hand because the factory would make a plain DirectoryField with a real
// chooser. The test therefore has to supply the width, the frame and the ids itself.
TEST_F(DirectoryFieldTest, BrowsingCommitsTheChosenDirectoryOnceAndCancellingChangesNothing) {
    FieldPage host;
    host.installer.set("INSTALLDIR", "C:\\App");
    host.installer.dependentParts = 4;
    FieldRecord record = directoryRecord();
    record.layout.width = 500;
    AnsweredDirectoryField field(0, record, 8);
    field.frame = &host;
    int y = 10;
    int nextId = 200;
    field.createControls(10, y, nextId, true);

    // The answer is still empty, so this is the cancelled dialog: it opens at the current path and
    // nothing is committed, but the button is still noted as the last one pressed.
    sendClick(*field.browseButton, wxEVT_BUTTON);
    EXPECT_EQ(field.startedAt, "C:\\App");
    EXPECT_EQ(host.installer.value("INSTALLDIR"), "C:\\App");
    EXPECT_TRUE(host.updates.empty());
    EXPECT_EQ(host.lastPressed, field.browseButton);

    field.answer = "D:\\Tools\\Viewer";
    sendClick(*field.browseButton, wxEVT_BUTTON);
    EXPECT_EQ(host.installer.value("INSTALLDIR"), "D:\\Tools\\Viewer");
    EXPECT_EQ(field.edit->GetValue(), "D:\\Tools\\Viewer");
    // Exactly one update, although the chosen path goes into both the entry and the variable:
    // filling the entry must not commit a second time.
    EXPECT_EQ(host.updates, std::vector<uint32_t>{4});
    // The field is a local object, so its controls have to go before it does.
    field.destroyControls();
}

// With the left edge at 10 the width is 600 - 10 - 16 = 574. The entry then starts at 10 + 191 + 8
// = 209 and is 382 - 46 = 336 wide, so it ends at 545; the 30 pixel wide button starts at 554. The
// gap is 9 rather than 8 because both divisions round down.
TEST_F(DirectoryFieldTest, TheRowHoldsLabelEntryAndButtonAcrossTheWidth) {
    FieldPage host;
    host.installer.set("INSTALLDIR", "C:\\Program Files\\Viewer");
    DirectoryField* field = directoryField(host);
    const int w = field->fieldRecord().layout.width;
    EXPECT_EQ(field->edit->GetPosition().x, 10 + w / 3 + 8);
    EXPECT_EQ(field->browseButton->GetPosition().x, 10 + w - 30);
    EXPECT_EQ(field->edit->GetSize().x, 2 * w / 3 - 16 - 30);
    int y = 100;
    field->layout(y);
    EXPECT_EQ(field->edit->GetPosition().y, 100);
    EXPECT_EQ(field->browseButton->GetPosition().y, 100);
    EXPECT_EQ(y, 100 + static_cast<int>(field->advance()));
    // Set after the first field was made, so only the second one is themed and the picture shows
    // both kinds.
    host.installer.themed = true;
    host.add(directoryRecord());
    settle();
    addToSheet("DirectoryField", "native and themed", capture(*page()).GetSubImage(wxRect(0, 0, 600, 150)));
}

} // namespace
