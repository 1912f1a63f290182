#include <gtest/gtest.h>

#include "tests/app/DialogManagerTestSupport.h"

namespace {

using Pages = std::vector<std::string>;

class DialogFlow : public DialogRunFixture {};

TEST_F(DialogFlow, DialogsWhoseConditionFailsAreSkippedForwardAndBack) {
    open(description("<Welcome/><Hidden Condition=\"'[GATE]' == '1'\"/><Options/><Finish Special='Finish'/>"));
    ui.script = [](DialogManager& flow) {
        flow.showFirstDialog();
        flow.shiftDialog(1);
        flow.shiftDialog(-1);
        flow.shiftDialog(2);  // two pages shown: Options, then Finish
        flow.shiftDialog(1);  // from the finish page: the flow ends
    };
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "Options", "Welcome", "Options", "Finish"}));
    EXPECT_TRUE(dialogs->isAborted());
    EXPECT_EQ(dialogs->hasErrors(), 0);
}

TEST_F(DialogFlow, SubDialogsMarkTheirTasksAndBackReentersTheLastOneWhoseConditionHolds) {
    open(description("<Welcome/>"
                     "<Steps Special='HasSubDialogs'><SubDialogs>"
                     "<One CurrentLabel='one' FinishLabel='one done'/>"
                     "<Two CurrentLabel='two' Condition=\"'[GATE]' == '1'\"/>"
                     "<Three CurrentLabel='three' UnreachedLabel='three later'/>"
                     "</SubDialogs></Steps><Finish Special='Finish'/>"));
    ui.script = [](DialogManager& flow) {
        flow.showFirstDialog();
        flow.shiftDialog(1);   // Steps: One
        flow.shiftDialog(1);   // Two is skipped: Three
        flow.shiftDialog(-1);  // back to One
        flow.shiftDialog(2);   // Three, then Finish
        flow.shiftDialog(-1);  // back into Steps: its last sub-dialog whose condition holds
    };
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "Steps", "One", "Three", "One", "Three", "Finish", "Steps", "Three"}));
    const std::vector<std::string> expected = {
        "One|one|1", "One|one done|2", "Three|three|1",
        "Three|three later|0", "Two|two|0",  // the tasks left backwards are pending again
        "One|one|1", "One|one done|2", "Three|three|1", "Three|three|1"};
    EXPECT_EQ(ui.tasks, expected);
}

TEST_F(DialogFlow, AnAutoNextDialogPassesAtOnceUnlessItsAutoConditionFails) {
    open(description("<Welcome/><Passed Special='AutoNext'/><Held Special='AutoNext' AutoCondition=\"'[GATE]' == '1'\"/>"
                     "<Finish Special='Finish'/>"));
    ui.script = [](DialogManager& flow) {
        flow.showFirstDialog();
        flow.shiftDialog(1);
    };
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "Passed", "Held"}));
    EXPECT_EQ(dialogs->getCurrentDialogPosition().dialog, 2);
}

TEST_F(DialogFlow, AShiftPastTheLastDialogEndsTheRunAsFailed) {
    open(description("<Welcome/><Last/>"));
    run();
    EXPECT_EQ(ui.pageNames(), (Pages{"Welcome", "Last"}));
    EXPECT_TRUE(dialogs->isAborted());
    EXPECT_EQ(dialogs->hasErrors(), 1);
    EXPECT_TRUE(log.contains("ERROR: Bad dialog next shifting. Current dialogs: (1, -1) - Next dialogs: (2, -1)"))
        << log.text;
}

TEST_F(DialogFlow, TheFirstDialogWithMainProgressCountsItsMarkedSubDialogs) {
    open(description("<Steps Special='HasSubDialogs' UseMainProgress='1'><SubDialogs>"
                     "<One UseMainProgress='1'/><Two UseMainProgress='1'/><Three UseMainProgress='1' "
                     "Condition=\"'[GATE]' == '1'\"/><Four/>"
                     "</SubDialogs></Steps>"));
    ui.script = [](DialogManager& flow) { flow.showFirstDialog(); };
    run();
    EXPECT_EQ(ui.taskCounts, (std::vector<int32_t>{3}));
}

TEST_F(DialogFlow, LeaveTriggersRunOnceBeforeTheNextPageAndTheRetainedControlsAreKept) {
    open(description("<Welcome Retain='Logo;Banner'><Trigger Type='VarChange' EvaluateOn='End' Variable='LEFT' "
                     "Value='[LEFT]x'/></Welcome><Second/>"));
    ui.script = [](DialogManager& flow) {
        flow.showFirstDialog();
        flow.shiftDialog(1);
    };
    run();
    // Entering the first page runs its leave part once (its own), leaving it forward once more.
    EXPECT_EQ(variable("LEFT"), "xx");
    EXPECT_EQ(ui.kept, (std::vector<std::string>{"Logo", "Banner", "Logo", "Banner"}));
}

} // namespace
