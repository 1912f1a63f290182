// The field factory and the base: kinds by type code, Enable at creation, the row a field takes, event
// routing to the field of a control's id.
#include "controls/DialogField.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>

#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class DialogFieldFactory : public GuiTest {};

// Such a record leaves no trace: no field, no route for events, and the row stays at 10, so the
// next field does not start below a gap.
TEST_F(DialogFieldFactory, UnknownTypeCodesMakeNoField) {
    FieldPage host;
    for (uint32_t type : {kFieldUnknown, kFieldInfo, 33u, 39u, 99u}) {
        EXPECT_EQ(host.add(fieldRecord(type, "Label", "VALUE")), nullptr) << type;
    }
    EXPECT_EQ(host.routes.size(), 0u);
    EXPECT_EQ(host.row, 10);
}

// The variable's value is put into the condition's text before it is compared, so with "0" it
// reads '0' == '1' and fails. The second field is built from the same record after the variable
// has changed, and comes out enabled.
TEST_F(DialogFieldFactory, AFalseEnableConditionCreatesTheFieldDisabled) {
    FieldPage host;
    host.installer.set("EXPERT", "0");
    DialogField* field = host.add(fieldRecord(kFieldCheckBox, "Advanced", "ADVANCED", nullptr, nullptr, nullptr,
                                              "'[EXPERT]' == '1'"));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(field->control()->IsEnabled());
    host.installer.set("EXPERT", "1");
    DialogField* enabled = host.add(fieldRecord(kFieldCheckBox, "Advanced", "ADVANCED", nullptr, nullptr, nullptr,
                                                "'[EXPERT]' == '1'"));
    EXPECT_TRUE(enabled->control()->IsEnabled());
}

TEST_F(DialogFieldFactory, TheWidthSpansThePageLessTheMargin) {
    FieldPage host;
    DialogField* field = host.add(fieldRecord(kFieldCheckBox, "Wide", "WIDE"), 40);
    // The page is 600 wide; less the left edge of 40 and the margin of 16, 544 remain. The width
    // is written into the field's record as well as given to the control.
    EXPECT_EQ(field->fieldRecord().layout.width, 600 - 40 - 16);
    EXPECT_EQ(field->control()->GetSize().x, 600 - 40 - 16);
}

// The Show condition is evaluated again by each layout call. While it fails, layout returns 0 and
// leaves y alone, so the following field moves up, and storeValue writes nothing. Once it holds,
// the same field takes its row and stores again.
TEST_F(DialogFieldFactory, AHiddenFieldTakesNoRowAndLeavesItsVariableAlone) {
    FieldPage host;
    host.installer.set("SHOW", "0");
    host.installer.set("WANTED", "0");
    DialogField* field = host.add(fieldRecord(kFieldCheckBox, "Maybe", "WANTED", nullptr, "'[SHOW]' == '1'"));
    int y = 50;
    EXPECT_EQ(field->layout(y), 0);
    EXPECT_EQ(y, 50);
    EXPECT_FALSE(field->isShown());
    EXPECT_FALSE(field->control()->IsShown());
    // The box is made to differ from the variable, so that a store by the hidden field would be
    // seen as "1".
    dynamic_cast<wxCheckBox*>(field->control())->SetValue(true);
    field->storeValue();
    EXPECT_EQ(host.installer.value("WANTED"), "0");

    host.installer.set("SHOW", "1");
    EXPECT_EQ(field->layout(y), static_cast<int>(field->advance()));
    EXPECT_EQ(field->control()->GetPosition().y, 50);
    EXPECT_TRUE(field->control()->IsShown());
    field->storeValue();
    // The tick made while the field was hidden was kept in the control and is stored now.
    EXPECT_EQ(host.installer.value("WANTED"), "1");
}

// A condition the variable manager cannot read answers -1, which holds like any non-zero answer: the page
// builds such a field shown, so its own layout and Enable must not hide or disable it.
TEST_F(DialogFieldFactory, AConditionWithErrorsHolds) {
    FieldPage host;
    host.installer.set("WANTED", "0");
    DialogField* field =
        host.add(fieldRecord(kFieldCheckBox, "Maybe", "WANTED", nullptr, "1 ==", nullptr, "'a' == 1"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(field->control()->IsEnabled());
    int y = 50;
    EXPECT_EQ(field->layout(y), static_cast<int>(field->advance()));
    EXPECT_TRUE(field->isShown());
    EXPECT_TRUE(field->control()->IsShown());
}

// Both fields sit on the same page, and only the second one's box sends an event. Its handler is
// found by the control's id, so a wrong or shared id would commit the first field or none.
TEST_F(DialogFieldFactory, ControlEventsReachTheFieldOfTheirId) {
    FieldPage host;
    host.installer.set("FIRST", "0");
    host.installer.set("SECOND", "0");
    host.add(fieldRecord(kFieldCheckBox, "First", "FIRST"));
    DialogField* second = host.add(fieldRecord(kFieldCheckBox, "Second", "SECOND"));
    auto* box = dynamic_cast<wxCheckBox*>(second->control());
    box->SetValue(true);
    sendClick(*box, wxEVT_CHECKBOX);
    EXPECT_EQ(host.installer.value("FIRST"), "0");
    EXPECT_EQ(host.installer.value("SECOND"), "1");
    EXPECT_EQ(host.routes.find(box->GetId()), second);
}

} // namespace
