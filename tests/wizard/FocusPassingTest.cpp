// Keyboard navigation over a page: a text's panel, which has nothing to type into, hands the focus on
// in the direction the person was moving.
#include <gtest/gtest.h>
#include <wx/button.h>

#include "tests/gui/GuiTestSupport.h"
#include "tests/wizard/WizardFixture.h"

namespace {

const std::string kPage = R"(
    <Welcome>
      <Text x="30" y="30" w="500" h="30">Welcome</Text>
      <Button x="460" y="470" Name="Next">Next</Button>
      <Button x="560" y="470" Name="Cancel">Cancel</Button>
    </Welcome>)";

class FocusPassing : public WizardFixture {
protected:
    wxWindow* button(const char* label) {
        for (const PageButton& each : gui->frame->dialogButtons)
            if (each.label == label)
                return each.window;
        return nullptr;
    }

    // The focus given to the text's panel after a navigation in the direction; where it ends up.
    wxWindow* focusTextPanelMoving(bool forward) {
        wxNavigationKeyEvent navigation;
        navigation.SetDirection(forward);
        navigation.SetEventObject(gui->frame);
        gui->frame->GetEventHandler()->ProcessEvent(navigation);
        wxWindow* text = control("")->window;
        text->SetFocus();
        settle();
        return wxWindow::FindFocus();
    }
};

TEST_F(FocusPassing, ATextPanelHandsTheFocusOnInTheDirectionOfTheLastNavigation) {
    startWizard(describeWizard(kPage));
    ASSERT_NE(control(""), nullptr);
    gui->frame->Raise();
    button("Cancel")->SetFocus();
    settle();
    if (wxWindow::FindFocus() != button("Cancel"))
        GTEST_SKIP() << "the virtual screen gives the window no keyboard focus";
    EXPECT_EQ(focusTextPanelMoving(false), button("Cancel"));
    EXPECT_FALSE(gui->frame->navigationForward);
    wxWindow* forward = focusTextPanelMoving(true);
    EXPECT_TRUE(gui->frame->navigationForward);
    EXPECT_NE(forward, control("")->window);
    EXPECT_NE(dynamic_cast<wxButton*>(forward), nullptr);
}

} // namespace
