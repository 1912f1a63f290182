// The console fields: what each kind asks and what it stores in its variable, from the person's answers
// and from an automated run's defaults.
#include "console/ConsoleFields.h"

#include <gtest/gtest.h>

#include <string>

#include "console/AutomatedInput.h"
#include "console/UserInput.h"
#include "description/DiskSpaceEvaluator.h"
#include "description/VariableManager.h"
#include "tests/console/ScriptedConsole.h"

namespace {

using namespace ConsoleInterface;

// A model that has only variables.
class VariablesOnly : public InstallExchangeInfo {
public:
    VariablesOnly() {
        KUtils::ErrorRecord* error = nullptr;
        variables.init(error, "HostInstallation", nullptr, nullptr);
    }
    VariableManager* getVariableManager() override { return &variables; }

    // The buffer starts as an empty string, so the result is well defined even if getValue writes
    // nothing.
    std::string value(const char* name) {
        char buffer[1560] = "";
        variables.getValue(name, buffer, sizeof buffer);
        return buffer;
    }

    VariableManager variables;
};

// Arguments left out reach the record as null, which stands for a field without content,
// condition, description or enable list.
FieldRecord field(uint32_t type, const char* label, const char* variable, const char* content = nullptr,
                  const char* condition = nullptr, const char* description = nullptr, const char* enable = nullptr) {
    FieldRecord record;
    record.set(label, variable, content, condition, description, enable, nullptr, nullptr, nullptr);
    record.type = type;
    return record;
}

// Makes a new interactive provider for each call, so the state that outlives a call is in the
// console and the model. The result is 1 when the field was asked and 0 when it was skipped. The
// made field is used without a null check, so the type must be one that makeConsoleField knows.
int32_t askWith(ScriptedConsole& console, VariablesOnly& model, const FieldRecord& record) {
    User user(false, console);
    return makeConsoleField(record.type)->ask(record, user, model);
}

// A directory gets backslashes and loses doubled separators, an edit box loses its outer blanks,
// and a password keeps its blanks because they may belong to it. An empty line accepts the current
// value.
TEST(ConsoleFields, TextKindsStoreTheirAnswerInTheirForm) {
    struct Case {
        uint32_t type;
        const char* answer;
        const char* stored;
    };
    const Case cases[] = {
        {kFieldDirectory, "D:/Apps//Viewer", "D:\\Apps\\Viewer"},
        {kFieldEditBox, "   Jane Doe  ", "Jane Doe"},
        {kFieldPassword, "  s3cret ", "  s3cret "},
        {kFieldDirectory, "", "C:\\Program Files\\Viewer"},
    };
    for (const Case& c : cases) {
        VariablesOnly model;
        model.variables.setValue("VALUE", "C:\\Program Files\\Viewer");
        ScriptedConsole console({c.answer});
        EXPECT_EQ(askWith(console, model, field(c.type, "Value", "VALUE")), 1);
        EXPECT_EQ(model.value("VALUE"), c.stored) << c.answer;
        // The comparison demands exactly one entry, with echo off for the password and on for the
        // other kinds.
        EXPECT_EQ(console.echoes, std::vector<bool>{c.type != kFieldPassword});
    }
}

// The end of input counts as a cancel, which differs from an empty line: the empty line keeps the
// current value, here C:\Changed, while the cancel goes back to the value given to
// setDefaultValue.
TEST(ConsoleFields, ACancelledTextStoresTheDefaultValue) {
    VariablesOnly model;
    model.variables.setDefaultValue("INSTALLDIR", "C:\\Default");
    model.variables.setValue("INSTALLDIR", "C:\\Changed");
    ScriptedConsole console;  // the input has ended
    EXPECT_EQ(askWith(console, model, field(kFieldDirectory, "Install to", "INSTALLDIR")), 1);
    EXPECT_EQ(model.value("INSTALLDIR"), "C:\\Default");
}

TEST(ConsoleFields, AFalseConditionSkipsTheField) {
    VariablesOnly model;
    model.variables.setValue("CUSTOMIZE", "0");
    model.variables.setValue("NAME", "before");
    ScriptedConsole console({"after"});
    // With CUSTOMIZE at 0 the condition reads '0' == '1' and fails, so the waiting answer is not
    // read.
    EXPECT_EQ(askWith(console, model, field(kFieldEditBox, "Name", "NAME", nullptr, "'[CUSTOMIZE]' == '1'")), 0);
    EXPECT_EQ(model.value("NAME"), "before");
    EXPECT_EQ(console.reads, 0);
}

// The brackets in the prompt mark the default: 1 marks yes, 0 marks no, and 2 marks neither, so
// the empty line is not accepted and the following no is stored as 0. In the last case the input
// ends at once and -1 is stored, although yes was the default.
TEST(ConsoleFields, ACheckBoxIsAYesNoQuestionWithItsValueAsDefault) {
    struct Case {
        const char* value;
        std::vector<std::string> answers;
        const char* stored;
        const char* prompt;
    };
    const Case cases[] = {
        {"1", {""}, "1", "Plug-ins (no or [yes]): "},
        {"0", {"YES"}, "1", "Plug-ins ([no] or yes): "},
        {"2", {"", "no"}, "0", "Plug-ins (no or yes): "},  // no default: an answer is needed
        {"1", {}, "-1", "Plug-ins (no or [yes]): "},
    };
    for (const Case& c : cases) {
        VariablesOnly model;
        model.variables.setValue("PLUGINS", c.value);
        ScriptedConsole console(c.answers);
        EXPECT_EQ(askWith(console, model, field(kFieldCheckBox, "Plug-ins", "PLUGINS")), 1);
        EXPECT_EQ(model.value("PLUGINS"), c.stored) << c.value;
        EXPECT_EQ(console.out.rfind(c.prompt, 0), 0u) << console.out;
    }
}

// Labels and descriptions are split at semicolons and paired by position. Three labels with two
// descriptions leave the third label bare; one label with two descriptions drops both
// descriptions.
TEST(ConsoleFields, RadioButtonsJoinLabelsToDescriptionsOnlyWhenEveryDescriptionHasALabel) {
    struct Case {
        const char* content;
        const char* description;
        const char* listing;
    };
    const Case cases[] = {
        {"Typical;Custom;Minimal", "Everything;Choose", "  1) Typical: Everything\n  2) Custom: Choose\n  3) Minimal\n"},
        {"Typical", "Everything;Choose", "  1) Typical\n"},
    };
    for (const Case& c : cases) {
        VariablesOnly model;
        model.variables.setValue("KIND", "0");
        // The empty line accepts the default. The variable holds a zero-based index, so the stored
        // 0 is the option listed as 1.
        ScriptedConsole console({""});
        EXPECT_EQ(askWith(console, model, field(kFieldRadioButtons, "Kind", "KIND", c.content, nullptr, c.description)),
                  1);
        EXPECT_NE(console.out.find(c.listing), std::string::npos) << console.out;
        EXPECT_EQ(model.value("KIND"), "0");
    }
}

// The enable conditions are split at the bar and matched by position. Option 1 has the condition
// 1, option 2 fails as '0' == '1', and option 3 has none and stays enabled. The stored 7 lies
// outside the three options, so the empty line is refused, then 2 is refused as disabled, and 3 is
// stored as index 2.
TEST(ConsoleFields, RadioButtonsDisableOptionsByTheirEnableConditions) {
    VariablesOnly model;
    model.variables.setValue("KIND", "7");
    model.variables.setValue("ADMIN", "0");
    ScriptedConsole console({"", "2", "3"});
    EXPECT_EQ(askWith(console, model,
                      field(kFieldRadioButtons, "Kind", "KIND", "A;B;C", nullptr, nullptr, "1|'[ADMIN]' == '1'")),
              1);
    EXPECT_EQ(model.value("KIND"), "2");
    EXPECT_NE(console.out.find("Enter your choice [1-3]: "), std::string::npos);  // 7 is no default
    EXPECT_NE(console.out.find("Choice 2 is disabled"), std::string::npos);
}

// Defaults pass through the same clean-up as typed answers: the path gets single backslashes and
// the name is trimmed. Index 1 is valid for the options A and B, but 5 is out of range and is
// stored as -1.
TEST(ConsoleFields, AnAutomatedRunStoresEveryDefaultAgain) {
    VariablesOnly model;
    model.variables.setValue("DIR", "C:/Apps//Viewer");
    model.variables.setValue("NAME", " Jane ");
    model.variables.setValue("KIND", "1");
    model.variables.setValue("BAD", "5");
    ScriptedConsole console;
    Automated automated(nullptr, false, console);
    const FieldRecord fields[] = {field(kFieldDirectory, "Dir", "DIR"), field(kFieldEditBox, "Name", "NAME"),
                                  field(kFieldRadioButtons, "Kind", "KIND", "A;B"),
                                  field(kFieldRadioButtons, "Bad", "BAD", "A;B")};
    for (const FieldRecord& record : fields)
        EXPECT_EQ(makeConsoleField(record.type)->ask(record, automated, model), 1);
    EXPECT_EQ(model.value("DIR"), "C:\\Apps\\Viewer");
    EXPECT_EQ(model.value("NAME"), "Jane");
    EXPECT_EQ(model.value("KIND"), "1");
    EXPECT_EQ(model.value("BAD"), "-1");
}

// A disk space field names its destination variables in its content. This evaluator tracks no
// variables, so the reason is printed in place of the figures, and the field still counts as shown
// with result 1.
TEST(ConsoleFields, ADiskSpaceThatCannotBeEvaluatedShowsWhy) {
    struct WithEvaluator : VariablesOnly {
        DiskSpaceEvaluator* getDiskSpaceEvaluator() override { return &evaluator; }
        DiskSpaceEvaluator evaluator;
    } model;
    ScriptedConsole console;
    Automated automated(nullptr, false, console);
    const FieldRecord record = field(kFieldDiskSpace, "Space", "SPACE", "INSTALLDIR");
    EXPECT_EQ(makeConsoleField(record.type)->ask(record, automated, model), 1);
    EXPECT_NE(console.out.find("The destination variable \"INSTALLDIR\" is not from the tracked variables"),
              std::string::npos)
        << console.out;
    // Without destinations there is nothing to show.
    const FieldRecord empty = field(kFieldDiskSpace, "Space", "SPACE", "");
    EXPECT_EQ(makeConsoleField(empty.type)->ask(empty, automated, model), 0);
}

TEST(ConsoleFields, TheConsoleAsksOnlyItsKinds) {
    for (uint32_t type : {kFieldDirectory, kFieldCheckBox, kFieldRadioButtons, kFieldEditBox, kFieldPassword,
                          kFieldDiskSpace})
        EXPECT_NE(makeConsoleField(type), nullptr) << type;
    // A null result marks a kind that the console does not ask, so a caller has to test for it
    // before calling ask.
    for (uint32_t type : {kFieldUnknown, kFieldInstallParameter, kFieldInfo, kFieldTextWithLinks})
        EXPECT_EQ(makeConsoleField(type), nullptr) << type;
}

} // namespace
