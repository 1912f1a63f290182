// The task list of a page: its entries from the dialog's tasks by their conditions, the state icons from
// the package flattened onto the list's colour at the size its Details ask for, the states the dialog
// flow sets, and a list that ignores the mouse.
#include <gtest/gtest.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>

#include "tests/gui/GuiTestSupport.h"
#include "tests/wizard/WizardFixture.h"

namespace {

// A dialog of three tasks: Hidden is not listed while SHOW is 0, Register is listed inactive.
std::string stepsDialog(const std::string& dialogList, const std::string& firstStepList = "") {
    return R"(
    <Steps Special="HasSubDialogs">)" +
           dialogList + R"(
      <TaskList>
        <Copy CurrentLabel="Copying" FinishLabel="Copied" UnreachedLabel="Copy the files"/>
        <Hidden CurrentLabel="Never" ShowCondition="'[SHOW]' == '1'"/>
        <Register CurrentLabel="Registering" EnableCondition="'[SHOW]' == '1'"/>
      </TaskList>
      <SubDialogs>
        <Copy>)" +
           firstStepList + R"(<Button x="560" y="470" Name="Next">Next</Button></Copy>
        <Hidden><Button x="560" y="470" Name="Next">Next</Button></Hidden>
        <Register><Button x="560" y="470" Name="Next">Next</Button></Register>
      </SubDialogs>
    </Steps>)";
}

const char* kList = R"(<TaskLB Name="TaskList" x="30" y="30" w="300" h="120" Details="width=16;height=12" BkgColour="DDE6F0"/>)";

// Opaque red for tasks not started, fully transparent for the current one, three more colours.
std::vector<Pack::PackEntry> taskIcons(bool all = true) {
    std::vector<Pack::PackEntry> icons = {
        SampleFiles::entry("icon_not_started", solidPng(8, 8, 200, 0, 0)),
        SampleFiles::entry("icon_current", solidPng(8, 8, 0, 200, 0, 0)),
        SampleFiles::entry("icon_good_finish", solidPng(8, 8, 0, 0, 200)),
        SampleFiles::entry("icon_bad_finish", solidPng(8, 8, 90, 90, 0)),
    };
    if (all)
        icons.push_back(SampleFiles::entry("icon_inactive", solidPng(8, 8, 90, 90, 90)));
    return icons;
}

class TaskList : public WizardFixture {
protected:
    wxListCtrl& list() {
        PageControl* found = control("TaskList");
        EXPECT_NE(found, nullptr);
        return dynamic_cast<wxListCtrl&>(*found->window);
    }
    guitest::Rgb iconPixel(int icon, int x, int y) {
        const wxImage image = list().GetImageList(wxIMAGE_LIST_SMALL)->GetBitmap(icon).ConvertToImage();
        return guitest::pixel(image, x, y);
    }
    guitest::Rgb itemColour(long item) { return guitest::rgbOf(list().GetItemTextColour(item)); }
    int itemIcon(long item) {
        wxListItem info;
        info.SetId(item);
        info.SetMask(wxLIST_MASK_IMAGE);
        list().GetItem(info);
        return info.GetImage();
    }
};

TEST_F(TaskList, ListsTheTasksWhoseConditionsHoldWithTheirStatesAndIcons) {
    startWizard(describeWizard(stepsDialog(kList)), taskIcons());
    wxListCtrl& tasks = list();
    ASSERT_EQ(tasks.GetItemCount(), 2);
    // The first task was entered: it is current; the one whose enabling condition fails is inactive.
    EXPECT_EQ(tasks.GetItemText(0), "Copying");
    EXPECT_EQ(itemIcon(0), 1);
    EXPECT_EQ(tasks.GetItemText(1), "Registering");
    EXPECT_EQ(itemIcon(1), 4);
    EXPECT_EQ(itemColour(1), guitest::rgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)));
    EXPECT_EQ(itemColour(0), guitest::rgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
    EXPECT_EQ(guitest::rgbOf(tasks.GetBackgroundColour()), (guitest::Rgb{0xDD, 0xE6, 0xF0}));
    // Five icons of the size the Details give; the 8 x 8 pictures sit in the middle on the panel's colour
    // (without a theme the icons take the page's colour), a transparent one is that colour throughout.
    wxImageList* icons = tasks.GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(icons, nullptr);
    ASSERT_EQ(icons->GetImageCount(), 5);
    int width = 0, height = 0;
    icons->GetSize(0, width, height);
    EXPECT_EQ(wxSize(width, height), wxSize(16, 12));
    const guitest::Rgb page = guitest::rgbOf(gui->frame->panel->GetBackgroundColour());
    EXPECT_EQ(iconPixel(0, 8, 6), (guitest::Rgb{200, 0, 0}));
    EXPECT_EQ(iconPixel(0, 0, 0), page);
    EXPECT_EQ(iconPixel(1, 8, 6), page);
    EXPECT_EQ(iconPixel(4, 8, 6), (guitest::Rgb{90, 90, 90}));
    // A click on a row neither selects it nor reaches the list.
    wxWindow* rows = tasks.GetChildren().front();
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(40, 5));
    press.SetEventObject(rows);
    rows->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(tasks.GetSelectedItemCount(), 0);
    guitest::addToSheet("TaskList", "current and inactive (screen)", guitest::capture(tasks));
}

TEST_F(TaskList, StatesSetByTheFlowChangeIconTextAndColour) {
    startWizard(describeWizard(stepsDialog(kList)), taskIcons());
    ASSERT_EQ(list().GetItemCount(), 2);
    gui->setTaskState("Register", "Registered", 2);
    EXPECT_EQ(list().GetItemText(1), "Registered");
    EXPECT_EQ(itemIcon(1), 2);
    gui->setTaskState("Copy", "Copy the files", 4);
    EXPECT_EQ(itemIcon(0), 4);
    EXPECT_EQ(itemColour(0), guitest::rgbOf(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)));
    EXPECT_EQ(gui->frame->taskItems.at(0).state, 4);
    gui->setTaskState("Unknown", "x", 3);
    EXPECT_EQ(list().GetItemText(0), "Copy the files");
}

TEST_F(TaskList, AListOnTheFirstStepsPageShowsTheStepAsCurrent) {
    // The list is made after the flow marked the task it enters.
    startWizard(describeWizard(stepsDialog("", kList)), taskIcons());
    ASSERT_EQ(list().GetItemCount(), 2);
    EXPECT_EQ(itemIcon(0), 1);
    EXPECT_EQ(list().GetItemText(0), "Copying");
}

TEST_F(TaskList, OneMissingIconLeavesTheListWithoutIcons) {
    startWizard(describeWizard(stepsDialog(kList)), taskIcons(false));
    EXPECT_EQ(gui->frame->taskIcons, nullptr);
    EXPECT_EQ(list().GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    EXPECT_EQ(list().GetItemCount(), 2);
}

TEST_F(TaskList, WithAThemeTheIconsTakeTheListsColourAndTheTextsTheThemes) {
    const std::string theme = "<ColourTheme><ActiveText>112233</ActiveText><InactiveText>445566</InactiveText></ColourTheme>";
    startWizard(describeWizard(stepsDialog(R"(<TaskLB Name="TaskList" x="30" y="30" w="300" h="120" BkgColour="DDE6F0"/>)"),
                               theme),
                taskIcons());
    EXPECT_EQ(itemColour(0), (guitest::Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(itemColour(1), (guitest::Rgb{0x44, 0x55, 0x66}));
    // Without a size in the Details the icons keep their own.
    int width = 0, height = 0;
    list().GetImageList(wxIMAGE_LIST_SMALL)->GetSize(0, width, height);
    EXPECT_EQ(wxSize(width, height), wxSize(8, 8));
    EXPECT_EQ(iconPixel(1, 4, 4), (guitest::Rgb{0xDD, 0xE6, 0xF0}));
    guitest::addToSheet("TaskList", "theme (screen)", guitest::capture(list()));
}

} // namespace
