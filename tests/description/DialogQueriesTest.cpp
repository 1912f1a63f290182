/*
 * Checks the small lookups over dialog records: picking a dialog, sub-dialog or element by index,
 * recognising a variable reference in a text, and telling which parts of a dialog read a variable.
 * The records are built by hand with appendRecord, so no description is parsed. The usage check
 * builds on the reference check, applied to the texts of fields, static elements, buttons and
 * triggers.
 */
#include "description/DialogQueries.h"

#include <gtest/gtest.h>

#include "description/DescriptionAttributes.h"

namespace {

TEST(DialogQueries, IndexesAreChecked) {
    DialogList dialogs{16};
    DialogRecord* first = appendRecord(dialogs);
    appendRecord(first->subDialogs);
    appendRecord(first->buttons);
    // Dialog 0 now has one sub-dialog and one button, dialog 1 has neither. `first` is not used
    // after this call, which adds to the list it points into.
    appendRecord(dialogs);

    EXPECT_EQ(findDialog(dialogs, 0, -1), &dialogs[0]);
    // A negative sub-dialog index stands for the dialog itself, whereas a negative dialog index
    // gives null.
    EXPECT_EQ(findDialog(dialogs, 0, -7), &dialogs[0]);
    EXPECT_EQ(findDialog(dialogs, 0, 0), &dialogs[0].subDialogs[0]);
    EXPECT_EQ(findDialog(dialogs, 0, 1), nullptr);
    EXPECT_EQ(findDialog(dialogs, 1, 0), nullptr);
    EXPECT_EQ(findDialog(dialogs, 2, -1), nullptr);
    EXPECT_EQ(findDialog(dialogs, -1, -1), nullptr);
    EXPECT_EQ(elementAt(dialogs[0].buttons, 0), &dialogs[0].buttons[0]);
    EXPECT_EQ(elementAt(dialogs[0].buttons, 1), nullptr);
    EXPECT_EQ(elementAt(dialogs[0].buttons, -1), nullptr);
}

TEST(DialogQueries, VariableReferencesAreRecognised) {
    // The name must follow "[" or "[?" directly, end at "]" or ":" and match in case. So [DIR:0:3]
    // counts, but [DIRECTORY], [MY_DIR], [dir] and the unclosed [DIR do not.
    const struct {
        const char* text;
        bool mentions;
    } cases[] = {
        {"[DIR]", true},          {"'[?DIR]' == '1'", true}, {"[DIR:0:3]", true},   {"x [DIR] y [DIR]", true},
        {"DIR", false},           {"[DIRECTORY]", false},    {"[MY_DIR]", false},  {"[dir]", false},
        {"[DIR", false},          {"", false},               {nullptr, false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(mentionsVariable(entry.text, "DIR"), entry.mentions) << (entry.text ? entry.text : "null");
    // An empty name matches nothing, not even empty brackets.
    EXPECT_FALSE(mentionsVariable("[]", ""));
}

TEST(DialogQueries, UsageNamesThePartsThatReadTheVariable) {
    DialogRecord dialog;
    copyText(appendRecord(dialog.fields)->variable, "DIR");  // the field's own variable is no reading
    EXPECT_EQ(variableUsage(dialog, "DIR"), 0);

    copyText(appendRecord(dialog.fields)->enable, "'[DIR]' != ''");
    EXPECT_EQ(variableUsage(dialog, "DIR"), kUsageFields);
    appendRecord(dialog.staticElements)->set(nullptr, nullptr, nullptr, "Installing to [DIR]");
    copyText(appendRecord(dialog.buttons)->condition, "'[?DIR]' == '1'");
    TriggerRecord* trigger = appendRecord(dialog.triggers);
    // A trigger's target variable is not a reading, so the result stays at three parts until the
    // trigger's text mentions [DIR]; then the triggers join in and the sum is 15.
    copyText(trigger->variable, "DIR");
    EXPECT_EQ(variableUsage(dialog, "DIR"), kUsageFields | kUsageStaticElements | kUsageButtons);
    PString::assign(trigger->text, "[DIR]\\bin");
    EXPECT_EQ(variableUsage(dialog, "DIR"), 15);
    EXPECT_EQ(variableUsage(dialog, nullptr), 0);
    EXPECT_EQ(variableUsage(dialog, ""), 0);
}

} // namespace
