// Reading DefValues: the declaring first pass, conditions, flags, keeping old values, the warnings of
// broken elements and the Trigger children.
#include <gtest/gtest.h>

#include <string>

#include "tests/description/DefaultValuesTestSupport.h"

namespace {

using DefaultValues = DefaultValuesFixture;

TEST_F(DefaultValues, DescriptionWithoutDefValuesFails) {
    describe("<TarvoGroupInstallation><ProductDesc/></TarvoGroupInstallation>");
    // The root element parses well and has a child, so the -1 is due to the absent DefValues
    // element alone.
    EXPECT_EQ(installer_.readDefValues(installer_.description()), -1);
}

// B is declared (empty) before A reads it, so the reference resolves instead of staying unresolved.
TEST_F(DefaultValues, FirstPassDeclaresEveryListedVariableBeforeAnyIsRead) {
    describeDefaults("<Value Name='A' DataType='expandvar'>([B])</Value>"
                     "<Value Name='B' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\X' "
                     "Default='fallback'>Name</Value>");
    // The first pass creates A and B empty. The second computes A while B is still empty, giving
    // "()", and then looks B up. The registry table has no entry, so B takes its Default. A is not
    // computed again, which is why "fallback" does not appear in it.
    ASSERT_EQ(installer_.readDefValues(installer_.description()), 0);
    EXPECT_EQ(value("A"), "()");
    EXPECT_EQ(value("B"), "fallback");
}

TEST_F(DefaultValues, UseOldKeepsTheValueOfAnExistingVariableAndTakesTheNewDefault) {
    // Setting the value before the description is read is what makes Dir an existing variable for
    // UseOld. Fresh has no such value.
    installer_.getVariableManager()->setValue("Dir", "C:\\Previous");
    describeDefaults("<Value Name='Dir' DataType='value' UseOld='1'>C:\\New</Value>"
                     "<Value Name='Fresh' DataType='value' UseOld='1'>C:\\Fresh</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(value("Dir"), "C:\\Previous");
    // Value and default part ways here: the value stays C:\Previous, while the default moves on to
    // the one in the description.
    EXPECT_EQ(defaultValue("Dir"), "C:\\New");
    EXPECT_EQ(value("Fresh"), "C:\\Fresh");  // nothing to keep: set as usual
}

TEST_F(DefaultValues, UseOldThatDoesNotHoldReplacesTheValue) {
    installer_.getVariableManager()->setValue("Dir", "C:\\Previous");
    // UseOld is evaluated as a condition and not merely tested for presence. 'a' == 'b' is false,
    // so the old value is given up as if the attribute were absent.
    describeDefaults("<Value Name='Dir' DataType='value' UseOld=\"'a' == 'b'\">C:\\New</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(value("Dir"), "C:\\New");
}

TEST_F(DefaultValues, FalseConditionSkipsTheValueInBothPasses) {
    describeDefaults("<Value Name='Skipped' DataType='value' Condition=\"'a' == 'b'\">x</Value>"
                     "<Value Name='Kept' DataType='value' Condition=\"'a' == 'a'\">y</Value>");
    installer_.readDefValues(installer_.description());
    // If the first pass had declared Skipped in spite of its condition, the variable would exist
    // with an empty value and this would be "" instead of "<missing>".
    EXPECT_EQ(value("Skipped"), "<missing>");
    EXPECT_EQ(value("Kept"), "y");
}

TEST_F(DefaultValues, ValueWithoutTypeOrNameIsWarnedAboutWhenItsConditionHolds) {
    // The elements lack both attributes, the type, the name, and the type again but under a false
    // condition. The index in the warnings counts from 0 in document order.
    describeDefaults("<Value>a</Value>"
                     "<Value Name='NoType'>b</Value>"
                     "<Value DataType='value'>c</Value>"
                     "<Value Name='Quiet' Condition=\"'a' == 'b'\">d</Value>");
    installer_.readDefValues(installer_.description());
    // Comparing the whole log, and not single lines, proves that Quiet caused no warning.
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                                "WARNING: A variable in <DefValues> is missing \"Type\" and \"Name\" attribute! (Value "
                                "index: 0)",
                                "WARNING: A variable in <DefValues> is missing \"Type\" attribute! (Value index: 1 "
                                "with name: NoType)",
                                "WARNING: A variable in <DefValues> is missing \"Name\" attribute! (Value index: 2)",
                            }));
}

TEST_F(DefaultValues, UnknownChildIsWarnedAboutAndSkipped) {
    // The unknown element stands before the value, so A is set only if reading goes on after the
    // warning.
    describeDefaults("<Licence Server='x'/><Value Name='A' DataType='value'>a</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_TRUE(log_.has("WARNING: Unrecognized tag type \"Licence\" in <DefValues> tag!"));
    EXPECT_EQ(value("A"), "a");
}

TEST_F(DefaultValues, FlagsAndRecalculateConditionSetTheVariablesFlags) {
    // Flags takes keywords separated by semicolons, in upper or lower case, and an unknown keyword
    // sets nothing. The Recalculate attribute is a condition with the last word on that flag: a
    // true one sets it without Flags, and '0' clears it although Flags asked for it.
    describeDefaults("<Value Name='Both' DataType='value' Flags='Recalculate;verbatim;unknown'>a</Value>"
                     "<Value Name='Temp' DataType='value' Flags='temporary'>b</Value>"
                     "<Value Name='ByCondition' DataType='expandvar' Recalculate=\"'1' == '1'\">c</Value>"
                     "<Value Name='Cleared' DataType='value' Flags='recalculate' Recalculate='0'>d</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(record("Both").flags, kVariableRecalculate | kVariableVerbatim);
    EXPECT_EQ(record("Temp").flags, kVariableTemporary);
    EXPECT_EQ(record("ByCondition").flags, kVariableRecalculate);
    EXPECT_EQ(record("Cleared").flags, 0u);
    // The unexpanded text is kept beside the value, since a later recalculation starts from it.
    EXPECT_STREQ(record("Both").formula, "a");
}

// A recalculated formula is kept with UseOld only while the old value is what the formula gives.
TEST_F(DefaultValues, UseOldKeepsRecalculationOnlyForAnUnchangedValue) {
    VariableManager& variables = *installer_.getVariableManager();
    // The comparison is one of paths: C:/Apps//Viewer and C:\Apps\Viewer count as the same in
    // spite of the other slashes and the doubled separator. So Same keeps its flag, while Moved
    // differs and loses it.
    variables.setValue("Same", "C:/Apps//Viewer");
    variables.setValue("Moved", "D:\\Elsewhere");
    describeDefaults("<Value Name='Same' DataType='value' UseOld='1' Flags='recalculate'>C:\\Apps\\Viewer</Value>"
                     "<Value Name='Moved' DataType='value' UseOld='1' Flags='recalculate'>C:\\Apps\\Viewer</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(record("Same").flags, kVariableRecalculate);
    EXPECT_EQ(record("Moved").flags, 0u);
    // With the flag gone, the formula cannot replace the old folder at a later recalculation.
    EXPECT_EQ(value("Moved"), "D:\\Elsewhere");
}

TEST_F(DefaultValues, RecalculationRunsAgainAfterTheStep) {
    describeDefaults("<Value Name='Base' DataType='value'>C:\\Apps</Value>"
                     "<Value Name='Bin' DataType='value' Flags='recalculate'>$Base\\bin</Value>");
    installer_.readDefValues(installer_.description());
    // No further reading of the description follows. Bin is computed again from its formula
    // $Base\bin, so the new Base alone turns C:\Apps\bin into D:\Tools\bin.
    installer_.getVariableManager()->setValue("Base", "D:\\Tools");
    EXPECT_EQ(value("Bin"), "D:\\Tools\\bin");
}

TEST_F(DefaultValues, TriggersRunOnceAfterTheValues) {
    // The trigger text is split at its first backslash: HKEY_CURRENT_USER is the place and
    // Software\Tarvo the key. Its Value attribute supplies the value name, and its Variable
    // attribute the variable that receives "dark".
    installer_.registry[{"HKEY_CURRENT_USER", "Software\\Tarvo", "Theme"}] = "dark";
    // This trigger stands before the variables it refers to. "Viewer 3" can come out only if
    // triggers wait until the values have been read, whatever their place in the document.
    describeDefaults("<Trigger Type='VarChange' Variable='Label' Value='[Name] [Version]'/>"
                     "<Value Name='Name' DataType='value'>Viewer</Value>"
                     "<Value Name='Version' DataType='value'>3</Value>"
                     "<Trigger Type='ReadRegistry' Variable='Theme' Value='Theme'>HKEY_CURRENT_USER\\Software\\Tarvo</Trigger>"
                     "<Trigger Type='VarChange' Variable='Never' Value='x' Condition=\"'a' == 'b'\"/>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(value("Label"), "Viewer 3");
    EXPECT_EQ(value("Theme"), "dark");
    EXPECT_EQ(value("Never"), "<missing>");
    // The trigger with the false condition is counted too. The condition is tested when the
    // trigger runs, not when it is read, so Never stays unset while its record remains in the
    // list.
    ASSERT_EQ(installer_.defaultValueTriggers().count, 3);
    EXPECT_EQ(installer_.defaultValueTriggers()[0].type, kTriggerVarChange);
    EXPECT_EQ(installer_.defaultValueTriggers()[1].type, kTriggerReadRegistry);
}

TEST_F(DefaultValues, BrokenTriggersAreReportedAndDropped) {
    // In turn: a type that DefValues does not accept, a VarChange without Variable, a ReadRegistry
    // without Value, and a VarReset that is complete but names a variable that does not exist.
    describeDefaults("<Trigger Type='RunActions' Variable='A' Value='PostInstall'/>"
                     "<Trigger Type='VarChange' Value='x'/>"
                     "<Trigger Type='ReadRegistry' Variable='A'>HKEY_CURRENT_USER\\Software</Trigger>"
                     "<Trigger Type='VarReset' Variable='A'/>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                                "WARNING: Unrecognized trigger type in DefValues: RunActions",
                                "ERROR: Insufficient trigger attributes in DefValues!",
                                "ERROR: Insufficient trigger attributes in DefValues!",
                                "WARNING: Trying to reset non-existent variable: A",
                            }));
    // The three that cannot be used are dropped while reading. VarReset has the attributes it
    // needs, so it stays in the list, and its warning comes from running it.
    EXPECT_EQ(installer_.defaultValueTriggers().count, 1);
}

} // namespace
