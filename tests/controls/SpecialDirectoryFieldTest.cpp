// The own-look directory field: the drawn browse button, label and entry on one bottom line, and the
// entry's colours following the pointer and the focus.
#include "controls/SpecialDirectoryField.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/TextButtons.h"
#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class SpecialDirectoryFieldTest : public GuiTest {};

TEST_F(SpecialDirectoryFieldTest, TheOwnLookKeepsTheDirectoryFieldsBehaviour) {
    FieldPage host;
    // This setting makes the host build the own-look class for an ordinary directory record; the
    // cast below depends on it.
    host.installer.configuration.directoryFieldVersion = 1;
    host.installer.set("INSTALLDIR", "C:/Program Files//Viewer");
    auto* field = dynamic_cast<SpecialDirectoryField*>(
        host.add(fieldRecord(kFieldDirectory, "Install to:", "INSTALLDIR")));
    ASSERT_NE(field, nullptr);
    EXPECT_NE(dynamic_cast<wxBrowseButton*>(field->browseButton), nullptr);
    // Slashes are turned on loading, and the doubled one collapses into a single backslash.
    EXPECT_EQ(field->edit->GetValue(), "C:\\Program Files\\Viewer");
    const int labelBottom = field->label->GetPosition().y + field->label->GetSize().y;
    const int editBottom = field->edit->GetPosition().y + field->edit->GetSize().y;
    // Label and entry may differ in height, so their bottom edges are compared, not their tops.
    EXPECT_EQ(labelBottom, editBottom);
    EXPECT_EQ(field->browseButton->GetPosition().y, field->edit->GetPosition().y);

    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), (Rgb{0xfa, 0xfa, 0xfa}));
    hover(*field->edit, true);
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), (Rgb{0xd8, 0xe8, 0xff}));
    // The pointer is still over the entry here, so this also shows that the focus colour outranks
    // the hover colour.
    focus(*field->edit, true);
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), (Rgb{0x3c, 0x7a, 0xd8}));
    // Both states are ended before typing, so the picture taken at the end shows the entry without
    // hover or focus.
    focus(*field->edit, false);
    hover(*field->edit, false);

    typeInto(*field->edit, "D:/Apps");
    // Typing alone updates the variable, with the slash turned, and no storeValue call is needed.
    EXPECT_EQ(host.installer.value("INSTALLDIR"), "D:\\Apps");
    settle();
    addToSheet("SpecialDirectoryField", "own look", capture(*page()).GetSubImage(wxRect(0, 0, 600, 50)));
}

} // namespace
