// The radio-buttons field: options from the Content, the initial selection from the variable, per-option
// enabling, the horizontal style and the click that commits the option's index.
#include "controls/RadioButtonsField.h"

#include <gtest/gtest.h>

#include <wx/radiobut.h>

#include "controls/SettableControl.h"
#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class RadioButtonsFieldTest : public GuiTest {};

// Adds a radio-buttons field bound to SETUP to the host. Options are separated by semicolons in
// content, and enable holds one condition per option, separated by bars. The cast gives null if
// the host creates another kind of field.
RadioButtonsField* radioField(FieldPage& host, const char* style = nullptr, const char* enable = nullptr,
                              const char* content = "Typical;Custom;Minimal") {
    return dynamic_cast<RadioButtonsField*>(host.add(
        fieldRecord(kFieldRadioButtons, "Setup type", "SETUP", content, nullptr, nullptr, enable, nullptr, style)));
}

TEST_F(RadioButtonsFieldTest, TheVariableChoosesTheOptionElseTheFirstIsChosenAndTheVariableEmptied) {
    // One starting value of SETUP with a style, then the option expected to be selected (-1 for
    // none) and what SETUP must hold afterwards.
    struct Case {
        const char* value;
        const char* style;
        int selected;
        const char* after;
    };
    // With three options the valid indexes are 0 to 2. "7" and "abc" name no option, so the first
    // is selected and SETUP is emptied. Under allow_empty the same "7" selects nothing and stays
    // in the variable.
    const Case cases[] = {
        {"1", nullptr, 1, "1"},   {"7", nullptr, 0, ""},          {"abc", nullptr, 0, ""},
        {"", nullptr, 0, ""},     {"7", "allow_empty", -1, "7"},  {"2", "allow_empty", 2, "2"},
    };
    for (const Case& c : cases) {
        // A new host for each case keeps the variable and the configuration of one case from
        // leaking into the next.
        FieldPage host;
        host.installer.set("SETUP", c.value);
        // The toolkit's native group always keeps one option selected here: no selection is a drawn look.
        if (c.style != nullptr) host.installer.configuration.radioButtonVersion = 1;
        RadioButtonsField* field = radioField(host, c.style);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->optionCount, 3);
        EXPECT_EQ(field->selectedOption(), c.selected) << c.value;
        EXPECT_EQ(host.installer.value("SETUP"), c.after) << c.value;
    }
}

TEST_F(RadioButtonsFieldTest, DisabledOptionsGiveWayToTheNextEnabledOne) {
    FieldPage host;
    host.installer.set("SETUP", "0");
    // The conditions belong to the options in order: the first two hold, while '1' == '0' fails
    // and disables the third.
    RadioButtonsField* field = radioField(host, nullptr, "'1' == '1'|'1' == '1'|'1' == '0'");
    EXPECT_TRUE(field->options[0]->GetControl()->IsEnabled());
    EXPECT_TRUE(field->options[1]->GetControl()->IsEnabled());
    EXPECT_FALSE(field->options[2]->GetControl()->IsEnabled());
    // "2" names the disabled third option. Loading it goes on to the next enabled one, wrapping
    // round to option 0. Only the selection moves: unlike an index out of range, the variable
    // keeps its "2".
    host.installer.set("SETUP", "2");
    field->loadValue();
    EXPECT_EQ(field->selectedOption(), 0);
    EXPECT_EQ(host.installer.value("SETUP"), "2");
    // The factory leaves Enable to the options: the field itself stays enabled.
    EXPECT_TRUE(field->isEnabled());
}

TEST_F(RadioButtonsFieldTest, HorizontalOptionsShareARowAndAClickWritesTheIndex) {
    FieldPage host;
    host.installer.set("SETUP", "0");
    // The click below must hand this same value to the host's updates, exactly once.
    host.installer.dependentParts = 2;
    RadioButtonsField* field = radioField(host, "horizontal;allow_empty");
    const int width = field->fieldRecord().layout.width;
    wxWindow* second = field->options[1]->GetControl();
    EXPECT_EQ(second->GetPosition().y, field->options[0]->GetControl()->GetPosition().y);
    // The options start after a third of the width and share the other two thirds equally. With a
    // width of 600 the second would stand at 10 + 200 + 400 / 3 = 343, plus the spacing. Each
    // division drops its remainder, so the order of the operations matters to the pixel.
    EXPECT_EQ(second->GetPosition().x, 10 + width / 3 + (2 * width / 3) / 3 + static_cast<int>(field->spacing));
    // Setting the value in code sends no event, so the click has to be sent separately; its
    // handler is what writes the index to SETUP.
    field->options[1]->SetValue(true);
    sendClick(*second, wxEVT_RADIOBUTTON);
    EXPECT_EQ(host.installer.value("SETUP"), "1");
    EXPECT_EQ(host.updates, std::vector<uint32_t>{2});
    EXPECT_EQ(host.lastPressed, second);
    field->options[2]->SetValue(true);
    // Without a click, storeValue reads the present selection and writes it, so "1" becomes "2".
    field->storeValue();
    EXPECT_EQ(host.installer.value("SETUP"), "2");
}

TEST_F(RadioButtonsFieldTest, OptionTextsAreExpandedAndTheirSlashesTurned) {
    FieldPage host;
    host.installer.set("APP", "Viewer");
    // The empty item between the two semicolons gives no option, which leaves two. [APP] is
    // replaced by its value, and both a single and a double slash end up as one backslash.
    RadioButtonsField* field = radioField(host, nullptr, nullptr, "[APP]/Full;;Parts//only");
    ASSERT_EQ(field->optionCount, 2);
    EXPECT_EQ(dynamic_cast<wxRadioButton*>(field->options[0]->GetControl())->GetLabel(), "Viewer\\Full");
    EXPECT_EQ(dynamic_cast<wxRadioButton*>(field->options[1]->GetControl())->GetLabel(), "Parts\\only");
}

TEST_F(RadioButtonsFieldTest, TheGroupTakesItsRowsAndIsDrawnInBothLooks) {
    FieldPage host;
    host.installer.set("SETUP", "1");
    RadioButtonsField* native = radioField(host);
    // The bottom edge of the last option. Since the field starts at y = 10, its advance is this
    // edge plus one spacing, less 10.
    const int last = native->options[2]->GetControl()->GetPosition().y + native->options[2]->GetControl()->GetSize().y;
    EXPECT_EQ(static_cast<int>(native->advance()), last + static_cast<int>(native->spacing) - 10);
    EXPECT_EQ(host.row, 10 + static_cast<int>(native->advance()));
    // The look is chosen when a field is created, so the group above stays native and the next one
    // is drawn.
    host.installer.configuration.radioButtonVersion = 1;
    FieldRecord drawn = fieldRecord(kFieldRadioButtons, "Drawn", "SETUP", "Typical;Custom");
    // Unlike the record made by radioField, this one sets its own width and colours before the
    // host builds the field.
    drawn.layout.width = 200;
    drawn.layout.colours[kFieldLabelColours] = {0xffe8e8e8u, 0xff404040u};
    drawn.layout.colours[kFieldInputColours] = {0xffd87a3cu, 0xff803010u};
    drawn.layout.colours[kFieldButtonColours] = {0xffd87a3cu, 0xfff0d8c8u};
    auto* field = dynamic_cast<RadioButtonsField*>(host.add(drawn));
    EXPECT_EQ(field->selectedOption(), 1);
    // No height given: the drawn option's height follows its text, at least 37 and odd.
    const int height = field->options[0]->GetControl()->GetSize().y;
    EXPECT_GE(height, 37);
    EXPECT_EQ(height % 2, 1);
    // A click on a drawn option selects it alone.
    field->options[0]->SetValue(true);
    sendClick(*field->options[0]->GetControl(), wxEVT_RADIOBUTTON);
    EXPECT_EQ(field->selectedOption(), 0);
    // Option 1 was selected at creation by SETUP = 1, so the field has to clear it when option 0
    // is clicked.
    EXPECT_FALSE(field->options[1]->GetValue());
    EXPECT_EQ(host.installer.value("SETUP"), "0");
    settle();
    addToSheet("RadioButtonsField", "native and drawn", capture(*page()));
}

} // namespace
