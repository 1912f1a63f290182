/*
 * Checks how trigger elements inside a dialog become trigger records. The fixture wraps a string
 * of markup in a small document, reads the triggers of its one dialog and hands back the filled
 * record, so a test supplies only trigger elements and inspects the outcome. One test maps
 * attribute spellings to numeric codes, the other separates triggers that are kept from those that
 * are dropped. Both also look at the console, where unknown words and dropped triggers leave
 * warnings.
 */
#include "description/TriggerReader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/description/DialogTestSupport.h"

namespace {

class TriggerReaderTest : public DescriptionTest {
protected:
    // Copies the dialog's name into the record before reading, since the expected warnings quote
    // it as "Parent dlg name: Page".
    DialogRecord readFrom(const std::string& triggers) {
        parse("<Page>" + triggers + "</Page>");
        DialogRecord dialog = dialogAt("Page");
        copyText(dialog.name, "Page");
        readTriggers(context(), dialog);
        return dialog;
    }
};

// Moments and update targets are bit masks. Five moments in one list give 31 (1+2+4+8+16),
// whatever their letter case, and Set counts as the same bit as Start. In the same way
// "Buttons;fields" gives 10 (2+8) and "Controls;Tasks;None" gives 5 (1+4), with None adding
// nothing.
TEST_F(TriggerReaderTest, MomentsTypesAndUpdateMasks) {
    const struct {
        const char* attributes;
        uint32_t moments;
        uint32_t type;
        uint32_t update;
    } cases[] = {
        {"EvaluateOn='Start' Value='1'", 1, 0, 0},
        {"EvaluateOn='Set' Value='1'", 1, 0, 0},
        {"EvaluateOn='start;DYNAMIC;End;DlgEval;Button' Type='varreset'", 31, 2, 0},
        {"EvaluateOn='EvalDlg' Type='VarRecalculation'", 8, 3, 0},
        {"EvaluateOn='End' Type='FreeMemory'", 4, 7, 0},
        {"EvaluateOn='End' Type='RunActions' Value='Tag'", 4, 1, 0},
        {"EvaluateOn='End' Type='StringReplace' Value='a'", 4, 4, 0},
        {"EvaluateOn='End' Type='FileCheck' Value='a'", 4, 5, 0},
        {"EvaluateOn='End' Type='UI' Value='update' UpdateList='Buttons;fields'", 4, 6, 10},
        {"EvaluateOn='End' Type='DebugExpression' Value='a' UpdateList='Controls;Tasks;None'", 4, 8, 5},
        {"EvaluateOn='End' Type='ReadRegistry' Value='a'", 4, 10, 0},
        {"EvaluateOn='End' Type='Foo' Value='a'", 4, 0, 0},
    };
    for (const auto& entry : cases) {
        const DialogRecord dialog = readFrom(std::string("<Trigger ") + entry.attributes + "/>");
        // Must stop the test on failure, because the checks below index the first trigger.
        ASSERT_EQ(dialog.triggers.count, 1) << entry.attributes;
        EXPECT_EQ(dialog.triggers[0].evaluateOn, entry.moments) << entry.attributes;
        EXPECT_EQ(dialog.triggers[0].type, entry.type) << entry.attributes;
        EXPECT_EQ(dialog.triggers[0].updateMask, entry.update) << entry.attributes;
    }
    // The unknown type falls back to 0 and the trigger survives, because it has a value.
    EXPECT_TRUE(console.has("WARNING: Unrecognized trigger type = Foo (Parent dlg name: Page)"));
}

TEST_F(TriggerReaderTest, TriggersWithoutMomentOrNeededValueAreDropped) {
    const DialogRecord dialog = readFrom(
        "<Trigger Type='VarChange' Variable='A' Value='1'/>"         // no moment
        "<Trigger EvaluateOn='Never' Type='VarChange' Value='1'/>"   // only unknown moments
        "<Trigger EvaluateOn='Start' Type='VarChange' Variable='B'/>"  // needs a value
        "<Trigger EvaluateOn='Start' Type='Foo'/>"                    // unknown: a VarChange
        "<Trigger EvaluateOn='Start' Type='VarReset' Variable='C'/>"  // kept
        "<Trigger EvaluateOn='Start' Type='VarChange' Variable='D' Value=''/>"  // kept
        "<trigger EvaluateOn='Start' Variable='E' Value='x' Condition='c'>text</trigger>");
    // Survivors close up in document order, so C, the fifth element, lands at index 0.
    ASSERT_EQ(dialog.triggers.count, 3);
    EXPECT_STREQ(dialog.triggers[0].variable, "C");
    EXPECT_STREQ(dialog.triggers[1].variable, "D");
    EXPECT_STREQ(dialog.triggers[2].condition, "c");
    EXPECT_STREQ(PString::text(dialog.triggers[2].text), "text");
    int dropped = 0;
    // The same text is logged for each drop, so lines are counted. It appears even for the first
    // trigger, which has a type and a value and lacks only a moment.
    for (const std::string& line : console.lines())
        dropped += line == "WARNING: Extracted a trigger with no type nor specified value (Parent dlg name: Page)";
    EXPECT_EQ(dropped, 4);
    EXPECT_TRUE(console.has("WARNING: Unrecognized trigger evaluation: Never (Parent dlg name: Page)"));
}

} // namespace
