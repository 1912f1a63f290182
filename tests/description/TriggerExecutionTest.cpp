#include "description/TriggerExecution.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "description/DescriptionAttributes.h"
#include "description/DialogFlowControl.h"
#include "description/DialogRecord.h"
#include "description/InstallerUI.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/description/VariableTestSupport.h"

namespace {

class FakeTriggerServices : public TriggerServices {
public:
    FakeTriggerServices(VariableManager& variables, PConsole& log) : variables_(variables), log_(log) {}

    VariableManager& triggerVariables() override { return variables_; }
    PConsole* triggerLog() override { return &log_; }
    void runTagActions(const char* tag, InstallerUI* ui) override {
        tags.push_back(tag);
        tagUis.push_back(ui);
    }
    bool isStepRunning() override { return stepRunning; }
    void freePackageTables() override { ++tablesFreed; }
    KUtils::ErrorRecord* updateDiskSpace(KUtils::ErrorRecord*& errorOut, const char* variable,
                                         const char* value) override {
        diskSpace.push_back(std::string(variable) + "=" + value);
        if (diskSpaceFails)
            KUtils::makeError(errorOut, "DiskSpaceEvaluator::onVariableChanged", -1, "no volume");
        return errorOut;
    }
    int32_t readRegistryText(const char* place, const char* key, const char* valueName, char* buffer,
                             size_t size) override {
        const auto found = registry.find(std::string(place) + "|" + key + "|" + valueName);
        if (found == registry.end())
            return 2;
        copyText(buffer, size, found->second.c_str());
        return 0;
    }

    std::vector<std::string> tags;
    std::vector<InstallerUI*> tagUis;
    bool stepRunning = false;
    int tablesFreed = 0;
    std::vector<std::string> diskSpace;
    bool diskSpaceFails = false;
    std::map<std::string, std::string> registry;

private:
    VariableManager& variables_;
    PConsole& log_;
};

// An interface whose dialog flow records the actions it is asked for.
class FakeInterface : public InstallerUI, public DialogFlowControl {
public:
    DialogManager* getDialogManager() override { return nullptr; }
    int32_t yieldToEventLoop() override { return 0; }
    int32_t setProgress(uint32_t) override { return 0; }
    void setProgressInfoText(const char*) override {}
    int32_t setStatusText(const char*) override { return 0; }
    int32_t refreshUnlessInstalling() override { return 0; }
    int32_t appendRunningText(const char*, bool) override { return 0; }
    void clearRunningText() override {}
    int32_t askQuestion(const char*, int32_t) override { return 0; }
    int32_t isGraphical() override { return 1; }
    int32_t getSecondSetting() override { return 0; }
    void showMessage(const char*, const char*, int32_t, uint32_t) override {}

    void performUIAction(const char* action) override { actions.push_back(action); }
    void getCurrentDialogPosition(int32_t& dialog, int32_t& subDialog) override {
        dialog = 3;
        subDialog = 1;
    }

    std::vector<std::string> actions;
};

class TriggerExecutionTest : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        KUtils::ErrorRecord* error = nullptr;
        variables.init(error, "HostInstallation", nullptr, &console);
        ASSERT_EQ(error, nullptr);
    }

    TriggerRecord& add(uint32_t moments, uint32_t type, const char* variable, const char* value,
                       const char* condition = nullptr, const char* text = nullptr) {
        TriggerRecord* trigger = appendRecord(triggers);
        trigger->evaluateOn = moments;
        trigger->type = type;
        trigger->set(variable, value, condition);
        PString::assign(trigger->text, text);
        return *trigger;
    }

    void run(uint32_t mask, InstallerUI* ui = nullptr) { executeTriggers(services, mask, triggers, ui); }

    std::string value(const char* name) const {
        char buffer[kVariableValueSize] = "";
        return variables.getValue(name, buffer, sizeof buffer) == kVariableNotFound ? "<none>" : std::string(buffer);
    }

    CapturingConsole console;
    VariableManager variables;
    FakeTriggerServices services{variables, console};
    GrowableArray<TriggerRecord> triggers{16};
};

TEST_F(TriggerExecutionTest, OnlyTriggersSharingAMomentRun) {
    add(kTriggerOnStart, kTriggerVarChange, "FIRST", "1");
    add(kTriggerOnStart | kTriggerOnEnd, kTriggerVarChange, "SECOND", "2");
    run(kTriggerOnEnd);
    EXPECT_EQ(value("FIRST"), "<none>");
    EXPECT_EQ(value("SECOND"), "2");
    run(kTriggerOnDynamic | kTriggerOnStart);
    EXPECT_EQ(value("FIRST"), "1");
}

TEST_F(TriggerExecutionTest, ConditionsSkipOnlyWhenFalse) {
    variables.setValue("MODE", "full");
    add(kTriggerOnStart, kTriggerVarChange, "HELD", "yes", "'[MODE]' == 'full'");
    add(kTriggerOnStart, kTriggerVarChange, "FAILED", "yes", "'[MODE]' == 'minimal'");
    add(kTriggerOnStart, kTriggerVarChange, "FAULTY", "yes", "'[MODE]' == 1");
    run(kTriggerOnStart);
    EXPECT_EQ(value("HELD"), "yes");
    EXPECT_EQ(value("FAILED"), "<none>");
    EXPECT_EQ(value("FAULTY"), "yes");  // a condition with errors still runs
}

TEST_F(TriggerExecutionTest, VarChangeSetsTheExpandedValue) {
    variables.setValue("USER", "ada");
    add(kTriggerOnStart, kTriggerVarChange, "GREETING", "Hello [USER]");
    add(kTriggerOnStart, kTriggerVarChange, "EMPTY", "");
    variables.setValue("EMPTY", "was set");
    run(kTriggerOnStart);
    EXPECT_EQ(value("GREETING"), "Hello ada");
    EXPECT_EQ(value("EMPTY"), "");
}

TEST_F(TriggerExecutionTest, ResetsAndRecalculations) {
    variables.setValue("SOURCE", "one");
    variables.setVariable("COPY", "stale", "$SOURCE", kVariableRecalculate, "default");
    variables.setVariable("OTHER", "stale", "$SOURCE!", kVariableRecalculate, nullptr);
    add(kTriggerOnStart, kTriggerVarReset, "COPY", "");
    add(kTriggerOnStart, kTriggerVarReset, "NOBODY", "");
    run(kTriggerOnStart);
    EXPECT_EQ(value("COPY"), "one");
    EXPECT_TRUE(console.has("WARNING: Trying to reset non-existent variable: NOBODY"));

    // A recalculation names the variable it leaves out.
    variables.setRecalculationEnabled(false);
    variables.setValue("SOURCE", "two");
    variables.setRecalculationEnabled(true);
    add(kTriggerOnEnd, kTriggerVarRecalculation, "COPY", "");
    run(kTriggerOnEnd);
    EXPECT_EQ(value("COPY"), "one");
    EXPECT_EQ(value("OTHER"), "two!");
    add(kTriggerOnDynamic, kTriggerVarRecalculation, "UNKNOWN", "");
    run(kTriggerOnDynamic);
    EXPECT_EQ(value("COPY"), "two");
}

TEST_F(TriggerExecutionTest, StringReplace) {
    variables.setValue("PATH_TEXT", "a b  c");
    add(kTriggerOnStart, kTriggerStringReplace, "PATH_TEXT", " ", nullptr, "_");
    run(kTriggerOnStart);
    EXPECT_EQ(value("PATH_TEXT"), "a_b__c");

    add(kTriggerOnEnd, kTriggerStringReplace, "PATH_TEXT", "_");  // no text: removes
    add(kTriggerOnEnd, kTriggerStringReplace, "PATH_TEXT", "", nullptr, "x");
    add(kTriggerOnEnd, kTriggerStringReplace, "NOT_THERE", "a", nullptr, "b");
    add(kTriggerOnEnd, kTriggerStringReplace, "NOT_THERE", "", nullptr, "b");
    run(kTriggerOnEnd);
    EXPECT_EQ(value("PATH_TEXT"), "abc");
    EXPECT_TRUE(console.has("ERROR: Empty source string is invalid for StringReplace triggers! (Variable PATH_TEXT)"));
    EXPECT_TRUE(console.has("WARNING: Unknown or predefined variable used for StringReplace trigger: NOT_THERE"));
    EXPECT_TRUE(console.has("ERROR: Empty source string is invalid for StringReplace triggers! (Variable NOT_THERE)"));
    EXPECT_EQ(value("NOT_THERE"), "<none>");
}

TEST_F(TriggerExecutionTest, FileCheckSetsThePathOrResetsToTheDefault) {
    writeHostFile("drive_c/App/app.ini", "[a]\r\n");
    variables.setValue("DIR", "C:/App//");
    variables.setVariable("CONFIG", "old", nullptr, 0, "fallback");
    add(kTriggerOnStart, kTriggerFileCheck, "CONFIG", " [DIR]/app.ini ");
    run(kTriggerOnStart);
    EXPECT_EQ(value("CONFIG"), "C:\\App\\app.ini");

    add(kTriggerOnEnd, kTriggerFileCheck, "CONFIG", "C:\\App\\missing.ini");
    add(kTriggerOnEnd, kTriggerFileCheck, "NOBODY", "C:\\App\\missing.ini");
    run(kTriggerOnEnd);
    EXPECT_EQ(value("CONFIG"), "fallback");
    EXPECT_TRUE(console.has("WARNING: Trying to reset non-existent variable: NOBODY"));
}

TEST_F(TriggerExecutionTest, ActionsAndInterfaceRequests) {
    FakeInterface ui;
    add(kTriggerOnButton, kTriggerRunActions, "", "Extras");
    add(kTriggerOnButton, kTriggerUI, "", "update");
    run(kTriggerOnButton, &ui);
    run(kTriggerOnButton, nullptr);
    EXPECT_EQ(services.tags, (std::vector<std::string>{"Extras", "Extras"}));
    EXPECT_EQ(services.tagUis[0], &ui);
    EXPECT_EQ(ui.actions, std::vector<std::string>{"update"});
}

TEST_F(TriggerExecutionTest, FreeMemoryWaitsForNoRunningStep) {
    add(kTriggerOnEnd, kTriggerFreeMemory, "", "");
    services.stepRunning = true;
    run(kTriggerOnEnd);
    EXPECT_EQ(services.tablesFreed, 0);
    EXPECT_TRUE(console.has("WARNING: FreeMemory trigger skipped: an installation step is running"));
    services.stepRunning = false;
    run(kTriggerOnEnd);
    EXPECT_EQ(services.tablesFreed, 1);
}

TEST_F(TriggerExecutionTest, DebugExpressionsAreLogged) {
    FakeInterface ui;
    variables.setValue("DIR", "C:\\App");
    add(kTriggerOnStart, kTriggerDebugExpression, "", "dir=[DIR]");
    add(kTriggerOnStart, kTriggerDebugExpression, "", "");
    run(kTriggerOnStart, &ui);
    run(kTriggerOnStart);
    EXPECT_TRUE(console.has("DEBUG: Dlg (3, 1) trigger expanded value: dir=C:\\App"));
    EXPECT_TRUE(console.has("WARNING: Empty debug trigger in dialog (3, 1)"));
    EXPECT_TRUE(console.has("DEBUG: Dlg (-1, -1) trigger expanded value: dir=C:\\App"));
}

TEST_F(TriggerExecutionTest, DiskSpaceUpdatesReachTheEvaluator) {
    variables.setValue("INSTALLDIR", "D:\\Games");
    add(kTriggerOnDynamic, kTriggerDiskSpace, "INSTALLDIR", "[INSTALLDIR]");
    run(kTriggerOnDynamic);
    services.diskSpaceFails = true;
    run(kTriggerOnDynamic);
    EXPECT_EQ(services.diskSpace, (std::vector<std::string>{"INSTALLDIR=D:\\Games", "INSTALLDIR=D:\\Games"}));
    EXPECT_TRUE(console.has("WARNING: [DiskSpaceEvaluator::onVariableChanged] -1: no volume"));
}

TEST_F(TriggerExecutionTest, ReadRegistry) {
    services.registry["HKEY_LOCAL_MACHINE|SOFTWARE\\Tarvo\\Viewer|InstallPath"] = "C:\\Viewer";
    variables.setValue("VENDOR", "Tarvo");
    add(kTriggerOnStart, kTriggerReadRegistry, "OLDDIR", "InstallPath", nullptr,
        "HKEY_LOCAL_MACHINE/SOFTWARE\\[VENDOR]\\Viewer");
    run(kTriggerOnStart);
    EXPECT_EQ(value("OLDDIR"), "C:\\Viewer");

    const struct {
        const char* variable;
        const char* valueName;
        const char* path;
        const char* message;
    } failures[] = {
        {"V", "", "HKEY_CURRENT_USER\\Key", "WARNING: Missing attributes or data for trigger 'ReadRegistry'"},
        {"", "Name", "HKEY_CURRENT_USER\\Key", "WARNING: Missing attributes or data for trigger 'ReadRegistry'"},
        {"V", "Name", nullptr, "WARNING: Missing attributes or data for trigger 'ReadRegistry'"},
        {"V", "Name", "HKEY_CURRENT_USER\\[UNSET]", "ERROR: Evaluating registry key path in trigger"},
        {"V", "Name", "HKEY_CURRENT_USER",
         "ERROR: Failed to get the registry place and path for the key in trigger"},
        {"V", "Name", "\\Key", "ERROR: Failed to get the registry place and path for the key in trigger"},
        {"V", "Name", "HKEY_CURRENT_USER\\Software\\None",
         "ERROR: Failed to get registry contents of value Name in key: [HKEY_CURRENT_USER\\Software\\None]"},
    };
    for (const auto& failure : failures) {
        triggers.destroyItems();
        console.clear();
        add(kTriggerOnEnd, kTriggerReadRegistry, failure.variable, failure.valueName, nullptr, failure.path);
        run(kTriggerOnEnd);
        EXPECT_TRUE(console.has(failure.message)) << (failure.path ? failure.path : "null");
        EXPECT_EQ(value("V"), "<none>");
    }
}

TEST_F(TriggerExecutionTest, UnknownTypeIsWarnedAbout) {
    add(kTriggerOnStart, 99, "A", "1");
    run(kTriggerOnStart);
    EXPECT_TRUE(console.has("WARNING: Unrecognized trigger type (99)"));
    EXPECT_EQ(value("A"), "<none>");
}

} // namespace
