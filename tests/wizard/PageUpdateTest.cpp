// A page that changes while it is shown: fields laid out again when a value they depend on changed,
// the exit confirmation page put over the page and taken away again, the window states and the help page.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "controls/DialogField.h"
#include "platform/Machine.h"
#include "platform/MachineSettings.h"
#include "platform/ShellOpen.h"
#include "tests/wizard/WizardFixture.h"

namespace {

// A check box that shows an edit box below it, and a last check box under both.
const std::string kFieldsPage = R"(
    <Options>
      <Field Type="CheckBox" Label="More" x="30" w="300" h="24">SHOW</Field>
      <Field Type="EditBox" Label="Name:" x="30" w="400" Condition="'[SHOW]' == '1'">NAME</Field>
      <Field Type="CheckBox" Label="Last" x="30" w="300" h="24">LAST</Field>
      <Button x="560" y="470" Name="Next">Next</Button>
    </Options>)";

const std::string kExitPage = R"(
  <ExitConfirmation>
    <Text x="30" y="30" w="500" h="30">Leave the setup?</Text>
    <Button x="460" y="470" Action="ReturnFromExit">Stay</Button>
  </ExitConfirmation>)";

class PageUpdate : public WizardFixture {
protected:
    DialogField& field(size_t index) { return *gui->frame->dialogFields.at(index); }
    int rowOf(size_t index) { return field(index).control()->GetPosition().y; }
    void tick(size_t index, bool ticked) { dynamic_cast<wxCheckBox&>(*field(index).control()).SetValue(ticked); }
};

TEST_F(PageUpdate, FieldsAreLaidOutAgainWhenTheirValuesChange) {
    startWizard(describeWizard(kFieldsPage));
    ASSERT_EQ(gui->frame->dialogFields.size(), 3u);
    EXPECT_FALSE(field(1).isShown());
    const int lastRow = rowOf(2);
    // An update that changes nothing leaves every field where the page put it.
    gui->updateDialog(0, -1, 2, 0);
    EXPECT_EQ(rowOf(2), lastRow);
    EXPECT_EQ(rowOf(0), 65);
    // The box ticked: its value is stored, the edit box appears below it and pushes the last field down.
    tick(0, true);
    gui->updateDialog(0, -1, 2, 0);
    EXPECT_EQ(variable("SHOW"), "1");
    EXPECT_TRUE(field(1).isShown());
    EXPECT_EQ(rowOf(2), lastRow + static_cast<int>(field(1).advance()));
    tick(0, false);
    gui->updateDialog(0, -1, 2, 0);
    EXPECT_FALSE(field(1).isShown());
    EXPECT_EQ(rowOf(2), lastRow);
    // Without the fields' bit nothing moves, whatever the variables say.
    setVariable("SHOW", "1");
    gui->updateDialog(0, -1, 1, 0);
    EXPECT_EQ(rowOf(2), lastRow);
}

TEST_F(PageUpdate, ReturningFromTheExitPageRestoresThePageLaidOutAndItsFieldEvents) {
    startWizard(describeWizard(kFieldsPage, kExitPage));
    MainFrame& frame = *gui->frame;
    const int lastRow = rowOf(2);
    const size_t routes = frame.fieldRoutes.size();
    ASSERT_GT(routes, 0u);
    dialogs->performButtonActions("ConfirmExit");
    EXPECT_TRUE(frame.dialogFields.empty());
    EXPECT_EQ(frame.fieldRoutes.size(), 0u);
    ASSERT_EQ(frame.dialogButtons.size(), 1u);
    EXPECT_EQ(frame.dialogButtons[0].label, "Stay");
    // Meanwhile the edit box's condition came true: the page comes back with it placed.
    setVariable("SHOW", "1");
    dialogs->performButtonActions("ReturnFromExit");
    ASSERT_EQ(frame.dialogFields.size(), 3u);
    EXPECT_EQ(frame.fieldRoutes.size(), routes);
    EXPECT_TRUE(field(1).isShown());
    EXPECT_EQ(rowOf(2), lastRow + static_cast<int>(field(1).advance()));
    EXPECT_EQ(frame.dialogButtons.at(0).label, "Next");
    // A click on the last box reaches its field again, which commits it.
    setVariable("LAST", "0");
    tick(2, true);
    wxCommandEvent click(wxEVT_CHECKBOX, field(2).control()->GetId());
    click.SetEventObject(field(2).control());
    field(2).control()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(variable("LAST"), "1");
}

// A dialog's own fields stay live beside the page of its sub-dialog, which has fields of its own.
TEST_F(PageUpdate, TheDialogsFieldsKeepTheirEventsBesideASubDialog) {
    startWizard(describeWizard(R"(
    <Options Special="HasSubDialogs">
      <Field Type="CheckBox" Label="More" x="30" w="300" h="24">SHOW</Field>
      <SubDialogs>
        <Details>
          <Field Type="CheckBox" Label="Last" x="30" y="200" w="300" h="24">LAST</Field>
          <Button x="560" y="470" Name="Next">Next</Button>
        </Details>
      </SubDialogs>
    </Options>)"));
    MainFrame& frame = *gui->frame;
    ASSERT_EQ(frame.dialogFields.size(), 1u);
    ASSERT_EQ(frame.subDialogFields.size(), 1u);
    for (DialogField* field : {frame.dialogFields[0], frame.subDialogFields[0]}) {
        const char* name = field == frame.dialogFields[0] ? "SHOW" : "LAST";
        setVariable(name, "0");
        auto& box = dynamic_cast<wxCheckBox&>(*field->control());
        box.SetValue(true);
        wxCommandEvent click(wxEVT_CHECKBOX, box.GetId());
        click.SetEventObject(&box);
        box.GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(variable(name), "1") << name;
    }
}

TEST_F(PageUpdate, WindowStatesShowHideAndRestoreTheFrame) {
    startWizard(describeWizard(kFieldsPage));
    MainFrame& frame = *gui->frame;
    gui->setWindowState(2);
    EXPECT_FALSE(frame.IsShown());
    gui->setWindowState(1);
    EXPECT_TRUE(frame.IsShown());
    frame.Maximize(true);
    gui->setWindowState(4);
    EXPECT_FALSE(frame.IsMaximized());
    gui->setWindowState(0);
    gui->setWindowState(9);
    EXPECT_TRUE(frame.IsShown());
}

// Answers every message box at once and remembers what it said.
class MessageBoxes : public wxModalDialogHook {
public:
    MessageBoxes() { Register(); }
    ~MessageBoxes() override { Unregister(); }
    std::vector<wxString> shown;

protected:
    int Enter(wxDialog* dialog) override {
        shown.push_back(dialog->GetTitle() + ": " + dynamic_cast<wxMessageDialogBase&>(*dialog).GetMessage());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

class Help : public PageUpdate {
protected:
    void SetUp() override {
        PageUpdate::SetUp();
        ASSERT_EQ(machine_->settings().setFlag(Platform::MachineSetting::kShellOpenRecorded, true), 0u);
    }
    std::string opened() const { return readHostFile(std::string(Platform::kShellOpenRecordFile)); }
};

TEST_F(Help, WithoutAHelpAddressABoxSaysThereIsNone) {
    startWizard(describeWizard(kFieldsPage));
    MessageBoxes boxes;
    gui->openHelp();
    EXPECT_EQ(boxes.shown, std::vector<wxString>{"Error: Sorry, no help is available for this product"});
    EXPECT_EQ(opened(), "");
}

TEST_F(Help, TheHelpAddressIsOpenedInTheBrowser) {
    std::string description = describeWizard(kFieldsPage);
    description.replace(description.find("</Fullname>"), 11,
                        "</Fullname><InstallHelpURL>https://example.com/help</InstallHelpURL>");
    startWizard(description);
    MessageBoxes boxes;
    gui->openHelp();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(opened(), "https://example.com/help\n");
}

} // namespace
