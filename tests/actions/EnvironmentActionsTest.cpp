/*
 * Applies Environment elements to a temporary machine and checks the variables, the ENV records
 * and the undo against each other. A test sets up variables, then describe() loads the elements
 * into the machine-wide installer and apply() runs them. Records go to sink_ and failure messages
 * to the inherited log_. Feeding the lines of sink_ back to the undo shows whether a record holds
 * enough to restore the old state.
 */
#include "actions/EnvironmentActions.h"

#include <gtest/gtest.h>

#include "tests/actions/EnvironmentTestMachine.h"

class EnvironmentActions : public EnvironmentTestMachine {
protected:
    // INSTALLDIR is set here so that [INSTALLDIR] resolves in the elements. A failed ASSERT_EQ
    // leaves only this helper, and the test body then goes on.
    void describe(const std::string& body) {
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(machineWide_.description().parseTextStrict(
                      error, ("<TarvoGroupInstallation>" + body + "</TarvoGroupInstallation>").c_str(), -1,
                      PXML::kAllChecks),
                  nullptr);
        machineWide_.getVariableManager()->setValue("INSTALLDIR", "C:\\Program Files\\App");
    }
    int32_t apply() { return machineWide_.applyEnvironment(sink_, &ui_); }

    LineSink sink_;
};

TEST_F(EnvironmentActions, EachOperationChangesTheVariableAndRecordsItsUndo) {
    setVariable("Path", "C:\\Windows");
    setVariable("OLD", "1");
    setVariable("GONE", "x");
    describe("<Environment>"
             "<Replace VarName='OLD'>2</Replace>"
             "<Replace VarName='APP_HOME'>[INSTALLDIR]</Replace>"
             "<Append VarName='Path' IsPath='1'>[INSTALLDIR]\\\\bin</Append>"
             "<Insert VarName='Path'>C:\\First</Insert>"
             "<Remove VarName='GONE'>x</Remove>"
             "<Delete VarName='OLD'>x</Delete>"
             "<Replace VarName='SKIPPED' Condition='0'>x</Replace>"
             "<Replace VarName='NOTEXT'/>"
             "</Environment>");
    EXPECT_EQ(apply(), 0);
    EXPECT_EQ(machineValue("OLD"), "2");
    EXPECT_EQ(machineValue("APP_HOME"), "C:\\Program Files\\App");
    EXPECT_EQ(machineValue("Path"), "C:\\First;C:\\Windows;C:\\Program Files\\App\\bin");
    EXPECT_EQ(machineValue("GONE"), "<absent>");
    EXPECT_EQ(machineValue("SKIPPED"), "<absent>");
    EXPECT_EQ(machineValue("NOTEXT"), "<absent>");
    // REPLACE keeps the old text, CREATE just the name because there is no old text, and ADD the
    // item as it was put in. The semicolon after C:\First tells the undo to cut at the front of
    // the list. Removing GONE leaves no record, so the undo does not bring it back.
    EXPECT_EQ(sink_.lines(), (std::vector<std::string>{"ENV\tREPLACE\tOLD\t1", "ENV\tCREATE\tAPP_HOME",
                                                      "ENV\tADD\tPath\tC:\\Program Files\\App\\bin",
                                                      "ENV\tADD\tPath\tC:\\First;"}));

    // The uninstallation undoes the records last first.
    const std::vector<std::string> lines = sink_.lines();
    // The undo takes the fields without the record kind, so the four characters of "ENV" and its
    // tab are skipped.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        EXPECT_TRUE(machineWide_.undoEnvironmentVariable(line->c_str() + 4, nullptr)) << *line;
    EXPECT_EQ(machineValue("OLD"), "1");
    EXPECT_EQ(machineValue("APP_HOME"), "<absent>");
    EXPECT_EQ(machineValue("Path"), "C:\\Windows");
}

TEST_F(EnvironmentActions, TheLogModeDecidesWhereAChangeIsRecorded) {
    describe("<Environment>"
             "<Replace VarName='A' Log='None;Uninstall'>1</Replace>"
             "<Replace VarName='B' Log='Cleanup'>1</Replace>"
             "<Replace VarName='C' Log='Uninstall;Cleanup'>1</Replace>"
             "</Environment>");
    EXPECT_EQ(apply(), 0);
    // None wins over Uninstall in the same list, so A is changed but recorded nowhere. B goes only
    // to the cleanup entries, and C to both places.
    EXPECT_EQ(sink_.lines(), std::vector<std::string>{"ENV\tCREATE\tC"});
    const PStringArray& cleanup = machineWide_.cleanupEntries().getGroup(CleanupLog::kEnvironment);
    ASSERT_EQ(cleanup.count, 2);
    EXPECT_STREQ(PString::text(cleanup[0]), "B");
    EXPECT_STREQ(PString::text(cleanup[1]), "C");
    EXPECT_EQ(machineValue("A"), "1");
}

TEST_F(EnvironmentActions, FailedChangesAreLoggedAndGiveOne) {
    describe("<Environment Condition='1'><Replace VarName='A'>1</Replace><Replace VarName='B'>2</Replace>"
             "</Environment><Environment Condition='0'><Replace VarName='C'>3</Replace></Environment>");
    store_->setFaultHook([](unsigned) { return Platform::kErrorAccessDenied; });
    // Both replacements fail and the result is still 1: it is a flag, not a count. The second one
    // is tried although the first failed.
    EXPECT_EQ(apply(), 1);
    store_->setFaultHook({});
    EXPECT_TRUE(sink_.lines().empty());
    const std::string log = log_.text;
    EXPECT_NE(log.find("ERROR: Updating ENV: A=\"1\""), std::string::npos);
    EXPECT_NE(log.find("ERROR: Updating ENV: B=\"2\""), std::string::npos);
    EXPECT_EQ(ui_.posts, 1); // one element ran

    KUtils::ErrorRecord* error = nullptr;
    describe("<Environment><Replace VarName='D'>4</Replace></Environment>");
    EXPECT_EQ(applyEnvironment(error, machineWide_, sink_, nullptr), nullptr);
    EXPECT_EQ(machineValue("D"), "4");
}

TEST_F(EnvironmentActions, AReplacementTheLogCannotRecordIsRefusedOnlyWhenItIsToBeRecorded) {
    const std::string longValue(3000, 'v');
    setVariable("LONG", longValue);
    setVariable("FREE", longValue);
    // The undo record of a replacement holds the old text, and 3000 characters do not fit a log
    // line. LONG is therefore left as it was, while FREE needs no record and may change.
    describe("<Environment><Replace VarName='LONG'>short</Replace>"
             "<Replace VarName='FREE' Log='None'>short</Replace></Environment>");
    EXPECT_EQ(apply(), 1);
    EXPECT_EQ(machineValue("LONG"), longValue);
    EXPECT_EQ(machineValue("FREE"), "short");
    EXPECT_TRUE(sink_.lines().empty());
}

TEST_F(EnvironmentActions, AChangeWhoseRecordCannotBeWrittenIsUndoneAtOnceAndFails) {
    setVariable("OLD", "1");
    setVariable("Path", "C:\\Windows");
    describe("<Environment><Replace VarName='OLD'>2</Replace><Replace VarName='NEW'>x</Replace>"
             "<Append VarName='Path'>C:\\App</Append></Environment>");
    // The three elements cover the three ways back: the old text of OLD is restored, the new
    // variable is deleted, and the appended item is cut out of Path.
    sink_.full = true;
    EXPECT_EQ(apply(), 1);
    EXPECT_EQ(machineValue("OLD"), "1");
    EXPECT_EQ(machineValue("NEW"), "<absent>");
    EXPECT_EQ(machineValue("Path"), "C:\\Windows");
    EXPECT_NE(log_.text.find("ERROR: Recording ENV: OLD"), std::string::npos);
}
