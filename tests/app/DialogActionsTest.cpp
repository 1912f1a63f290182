#include <gtest/gtest.h>

#include "tests/app/DialogManagerTestSupport.h"

namespace {

class DialogActions : public DialogRunFixture {
protected:
    // The description read and its first page shown, as a button press finds the run.
    void openAt(const std::string& dialogs) {
        open(description(dialogs));
        ASSERT_EQ(this->dialogs->initInstaller(error_), nullptr) << errorText();
        this->dialogs->showFirstDialog();
    }
};

TEST_F(DialogActions, CancelEndsTheActionListWhetherConfirmedOrNot) {
    openAt("<Welcome/>");
    dialogs->performButtonActions("Cancel;[AFTER]='1';ExitConfirmed");
    EXPECT_EQ(ui.cancelsAsked, 1);
    EXPECT_FALSE(dialogs->isExitRequested());
    ui.cancelAnswer = 1;
    dialogs->performButtonActions("cancel;Run:PostInstall;[AFTER]='1'");
    EXPECT_TRUE(dialogs->isExitRequested());
    EXPECT_EQ(variable("AFTER"), "");
    EXPECT_FALSE(log.contains("RunFiles")) << log.text;
}

TEST_F(DialogActions, AssignmentsWindowStatesAndTheExitAreCarriedOutInOrder) {
    openAt("<Welcome/>");
    dialogs->performButtonActions("[CHOICE]='two words';Iconize;EXITCONFIRMED");
    EXPECT_EQ(variable("CHOICE"), "two words");
    EXPECT_EQ(ui.windowStates, (std::vector<int32_t>{3}));
    EXPECT_TRUE(dialogs->isExitRequested());
}

TEST_F(DialogActions, EmptyTagsAndAddressesAreWarnedAbout) {
    openAt("<Welcome/>");
    dialogs->performButtonActions("Run:;url:");
    EXPECT_TRUE(log.contains("WARNING: Empty action tag in a button!")) << log.text;
    EXPECT_TRUE(log.contains("WARNING: Empty URL in a button")) << log.text;
}

TEST_F(DialogActions, EvalTriggersRunsTheButtonTriggersOfTheCurrentPage) {
    openAt("<Welcome><Trigger Type='VarChange' EvaluateOn='Button' Variable='PRESSED' Value='yes'/></Welcome>");
    EXPECT_EQ(variable("PRESSED"), "");
    dialogs->performButtonActions("EvalTriggers");
    EXPECT_EQ(variable("PRESSED"), "yes");
}

TEST_F(DialogActions, InterfaceActionsSetWindowStatesOrReloadThePage) {
    openAt("<Welcome/>");
    for (const char* action : {"hide", "Show", "ICONIZE", "maximize", "update", "", "spin"})
        dialogs->performUIAction(action);
    EXPECT_EQ(ui.windowStates, (std::vector<int32_t>{2, 1, 3, 4}));
    EXPECT_EQ(ui.pages.back(), "update 0 -1 31");
    EXPECT_TRUE(log.contains("WARNING: Attempting UI Action with no action specified")) << log.text;
    EXPECT_TRUE(log.contains("WARNING: Unrecognized UI Action: spin")) << log.text;
}

} // namespace
