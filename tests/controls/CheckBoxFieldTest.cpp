// The check-box field: its value from and to the variable, the click that commits at once and updates
// the page, and the drawn box of the UI configuration.
#include "controls/CheckBoxField.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>

#include "controls/DrawnChoiceControls.h"
#include "controls/SettableControl.h"
#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class CheckBoxFieldTest : public GuiTest {};

// Returns null when the factory makes no field or one of another kind, so a caller that is unsure
// must check it.
CheckBoxField* checkBoxField(FieldPage& host, const char* variable, const char* label = "Create a desktop icon") {
    return dynamic_cast<CheckBoxField*>(host.add(fieldRecord(kFieldCheckBox, label, variable)));
}

// The two paths treat unclear values in opposite ways. Of these values creation ticks the box for
// "1" alone, while loadValue clears it for "0" alone. So "abc", an empty value and a missing
// variable all start clear and become ticked by the load. Changing one path to match the other
// breaks three of the five rows.
TEST_F(CheckBoxFieldTest, CreationTicksOnlyALeadingOneWhileLoadingClearsOnlyAZero) {
    struct Case {
        const char* value;
        bool created;
        bool loaded;
    };
    const Case cases[] = {{"1", true, true}, {"0", false, false}, {"abc", false, true}, {"", false, true},
                          {nullptr, false, true}};
    for (const Case& c : cases) {
        // A new page for each row keeps the variable of one case from reaching the next, which
        // matters for the row where it must not exist.
        FieldPage host;
        // A null value leaves the variable unset, which is a different case from setting it to an
        // empty string.
        if (c.value != nullptr) host.installer.set("ICON", c.value);
        CheckBoxField* field = checkBoxField(host, "ICON");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->checkBox->GetValue(), c.created) << (c.value ? c.value : "(none)");
        field->loadValue();
        EXPECT_EQ(field->checkBox->GetValue(), c.loaded) << (c.value ? c.value : "(none)");
    }
}

TEST_F(CheckBoxFieldTest, AClickCommitsTheValueAndUpdatesWhatMentionsIt) {
    FieldPage host;
    host.installer.set("ICON", "0");
    host.installer.dependentParts = 4;
    CheckBoxField* field = checkBoxField(host, "ICON");
    // SetValue changes the box without sending an event, and sendClick sends the event without
    // toggling the box, so a test needs both to act like a user's click.
    field->checkBox->SetValue(true);
    sendClick(*field->control(), wxEVT_CHECKBOX);
    EXPECT_EQ(host.installer.value("ICON"), "1");
    // The parts that depend on the variable, 4 here, are passed on as they are in a single update.
    EXPECT_EQ(host.updates, std::vector<uint32_t>{4});
    EXPECT_EQ(host.lastPressed, field->control());

    // The same value again changes nothing and updates nothing.
    sendClick(*field->control(), wxEVT_CHECKBOX);
    EXPECT_EQ(host.updates.size(), 1u);
}

TEST_F(CheckBoxFieldTest, AClickCreatesNoVariable) {
    FieldPage host;
    host.installer.dependentParts = 4;
    CheckBoxField* field = checkBoxField(host, "MISSING");
    field->checkBox->SetValue(true);
    sendClick(*field->control(), wxEVT_CHECKBOX);
    EXPECT_EQ(host.installer.value("MISSING"), "<none>");
    EXPECT_TRUE(host.updates.empty());
}

// No click is sent here, so the variable can change through storeValue alone. It starts as "1" and
// the box is cleared first, which proves that the "0" is really written.
TEST_F(CheckBoxFieldTest, StoreWritesOneOrZero) {
    FieldPage host;
    host.installer.set("ICON", "1");
    CheckBoxField* field = checkBoxField(host, "ICON");
    field->checkBox->SetValue(false);
    field->storeValue();
    EXPECT_EQ(host.installer.value("ICON"), "0");
    field->checkBox->SetValue(true);
    field->storeValue();
    EXPECT_EQ(host.installer.value("ICON"), "1");
}

// The description is only the fallback: the second field has both texts and shows the tooltip.
// With neither text the control has an empty tooltip.
TEST_F(CheckBoxFieldTest, TheTooltipIsTheTooltipElseTheDescription) {
    FieldPage host;
    DialogField* described = host.add(fieldRecord(kFieldCheckBox, "A", "A", nullptr, nullptr, "From description"));
    DialogField* tipped = host.add(fieldRecord(kFieldCheckBox, "B", "B", nullptr, nullptr, "From description",
                                               nullptr, "From tooltip"));
    DialogField* bare = host.add(fieldRecord(kFieldCheckBox, "C", "C"));
    EXPECT_EQ(described->control()->GetToolTipText(), "From description");
    EXPECT_EQ(tipped->control()->GetToolTipText(), "From tooltip");
    EXPECT_EQ(bare->control()->GetToolTipText(), "");
}

TEST_F(CheckBoxFieldTest, TheDrawnBoxShowsItsValue) {
    FieldPage host;
    // The kind of box is chosen when the field is created, so this must be set before the record
    // is added. Setting it back to 0 further down affects only the field added after that.
    host.installer.configuration.checkBoxVersion = 1;
    host.installer.set("ICON", "0");
    FieldRecord record = fieldRecord(kFieldCheckBox, "Create a desktop icon", "ICON");
    record.layout.colours[kFieldLabelColours] = {0xffffffffu, 0xff404040u};
    // Colour values hold the opacity in the top byte, then blue, green and red: 0xffd87a3c is the
    // opaque colour with red 0x3c, green 0x7a and blue 0xd8 that is counted below.
    record.layout.colours[kFieldInputColours] = {0xffd87a3cu, 0xff803010u};
    record.layout.colours[kFieldButtonColours] = {0xffffffffu, 0xfff0d8c8u};
    auto* field = dynamic_cast<CheckBoxField*>(host.add(record));
    auto* box = dynamic_cast<wxSpecialCheckBox*>(field->control());
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->GetSize().y, 36);
    // Taken while the variable is "0" and the box is clear, to have a picture without the tick
    // colour to compare with.
    const wxImage clear = render(*box);
    field->loadValue();
    EXPECT_FALSE(box->GetValue());
    box->SetValue(true);
    field->storeValue();
    EXPECT_EQ(host.installer.value("ICON"), "1");
    const wxImage ticked = render(*box);
    const Rgb blue{0x3c, 0x7a, 0xd8};
    EXPECT_EQ(countColour(clear, blue, 8), 0);
    EXPECT_GT(countColour(ticked, blue, 8), 50);
    addToSheet("CheckBoxField", "clear", clear);
    addToSheet("CheckBoxField", "ticked", ticked);
    host.installer.configuration.checkBoxVersion = 0;
    addToSheet("CheckBoxField", "native", capture(*host.add(fieldRecord(kFieldCheckBox, "Native", "N"))->control()));
}

} // namespace
