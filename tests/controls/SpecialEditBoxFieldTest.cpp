// The own-look edit box: label and entry on one bottom line, and the entry's colours following the
// pointer and the focus.
#include "controls/SpecialEditBoxField.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class SpecialEditBoxFieldTest : public GuiTest {};

// Walks through the states in an overlapping order: hover, focus while hovered, focus lost while
// still hovered, then the pointer gone. Focus wins over hover, and each state falls back to the
// one beneath it.
TEST_F(SpecialEditBoxFieldTest, TheEntryFollowsThePointerAndTheFocus) {
    FieldPage host;
    host.installer.configuration.editBoxFieldVersion = 1;
    host.installer.set("NAME", "Jane");
    auto* field = dynamic_cast<SpecialEditBoxField*>(host.add(fieldRecord(kFieldEditBox, "Your name", "NAME")));
    ASSERT_NE(field, nullptr);
    const Rgb normal{0xfa, 0xfa, 0xfa};
    const Rgb hovered{0xd8, 0xe8, 0xff};
    const Rgb focused{0x3c, 0x7a, 0xd8};
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), normal);
    // Taken before the first hover, because the events below recolour the entry.
    const wxImage normalLook = capture(*page()).GetSubImage(wxRect(0, 0, 600, 50));
    hover(*field->edit, true);
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), hovered);
    focus(*field->edit, true);
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), focused);
    // The label takes part too: its text gets the colour that fills the focused entry.
    EXPECT_EQ(rgbOf(field->label->GetForegroundColour()), focused);
    // The host's navigates flag follows the focus: it is set while the entry has it and cleared by
    // the end of the sequence.
    EXPECT_TRUE(host.navigates);
    focus(*field->edit, false);
    // The pointer never left, so losing the focus leads back to the hover colour and not to the
    // normal one.
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), hovered);
    hover(*field->edit, false);
    EXPECT_EQ(rgbOf(field->edit->GetBackgroundColour()), normal);
    EXPECT_FALSE(host.navigates);
    addToSheet("SpecialEditBoxField", "normal", normalLook);
}

TEST_F(SpecialEditBoxFieldTest, LabelAndEntryShareTheirBottomLine) {
    FieldPage host;
    host.installer.configuration.editBoxFieldVersion = 1;
    auto* field = dynamic_cast<SpecialEditBoxField*>(host.add(fieldRecord(kFieldEditBox, "Your name", "NAME")));
    // The row given is where the higher of the two tops must lie. The taller control therefore
    // starts at 100, and the shorter one is moved down until the bottoms meet.
    field->alignRow(100);
    const int labelBottom = field->label->GetPosition().y + field->label->GetSize().y;
    const int editBottom = field->edit->GetPosition().y + field->edit->GetSize().y;
    EXPECT_EQ(labelBottom, editBottom);
    EXPECT_EQ(std::min(field->label->GetPosition().y, field->edit->GetPosition().y), 100);
    // The entry starts after the label's text.
    EXPECT_GT(field->edit->GetPosition().x, 10 + static_cast<int>(field->spacing));
}

} // namespace
