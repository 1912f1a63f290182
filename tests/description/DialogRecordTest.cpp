#include "description/DialogRecord.h"

#include <gtest/gtest.h>

#include "description/DescriptionAttributes.h"

namespace {

DialogRecord sampleDialog() {
    DialogRecord dialog;
    dialog.setNameAndCondition("Options", "'[A]' == '1'");
    dialog.width = 10;
    PString::assign(dialog.autoCondition, "auto");
    FieldRecord* field = appendRecord(dialog.fields);
    field->set("Label", "VAR", nullptr, nullptr, nullptr, nullptr, nullptr, "tip", "style");
    appendRecord(dialog.staticElements)->set("S", nullptr, nullptr, "text");
    appendRecord(dialog.buttons)->set("&Next", nullptr, nullptr, "Cancel");
    appendRecord(dialog.tasks)->set("Task", "now", nullptr, nullptr, nullptr, nullptr);
    TriggerRecord* trigger = appendRecord(dialog.triggers);
    trigger->set("V", "1", nullptr);
    PString::assign(trigger->text, "trigger text");
    PString* name = nullptr;
    PString::fromText(name, "Kept");
    dialog.retainedNames.setCount(1);
    dialog.retainedNames[0] = name;
    DialogRecord subDialog;
    subDialog.setNameAndCondition("Sub", nullptr);
    appendRecord(subDialog.staticElements)->set(nullptr, nullptr, nullptr, "sub text");
    appendRecord(dialog.subDialogs, subDialog);
    return dialog;
}

TEST(DialogRecord, CopiesShareTextsAndDuplicateStaticTexts) {
    const DialogRecord original = sampleDialog();
    DialogRecord copy;
    copy = original;
    EXPECT_STREQ(copy.name, "Options");
    EXPECT_STREQ(copy.condition, "'[A]' == '1'");
    EXPECT_EQ(copy.width, 10);
    EXPECT_EQ(copy.autoCondition, original.autoCondition);
    EXPECT_EQ(copy.fields[0].tooltip, original.fields[0].tooltip);
    EXPECT_STREQ(copy.fields[0].label, "Label");
    EXPECT_EQ(copy.triggers[0].text, original.triggers[0].text);
    EXPECT_EQ(copy.retainedNames[0], original.retainedNames[0]);
    EXPECT_NE(copy.staticElements[0].text, original.staticElements[0].text);
    EXPECT_STREQ(copy.staticElements[0].text, "text");
    EXPECT_STREQ(copy.subDialogs[0].staticElements[0].text, "sub text");
    EXPECT_NE(copy.subDialogs[0].staticElements[0].text, original.subDialogs[0].staticElements[0].text);
    EXPECT_STREQ(copy.buttons[0].action, "Cancel");
    EXPECT_STREQ(copy.tasks[0].currentLabel, "now");
    EXPECT_EQ(original.autoCondition->refCount.load(), 2u);
}

TEST(DialogRecord, ListsGrowWithoutLosingRecords) {
    DialogList dialogs{DialogRecord::kListStep};
    for (int i = 0; i < 40; ++i) {
        DialogRecord dialog = sampleDialog();
        dialog.width = i;
        ASSERT_TRUE(appendRecord(dialogs, dialog));
    }
    EXPECT_EQ(dialogs.capacity, 48);
    EXPECT_EQ(dialogs[39].width, 39);
    EXPECT_STREQ(dialogs[0].staticElements[0].text, "text");
    EXPECT_STREQ(PString::text(dialogs[17].fields[0].style), "style");
    EXPECT_EQ(dialogs[5].autoCondition->refCount.load(), 1u);
}

TEST(DialogRecord, SettersEmptyTextsForNull) {
    FieldRecord field;
    field.set("a", "b", "c", "d", "e", "f", "g", "h", "i");
    field.set(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(field.label, "");
    EXPECT_STREQ(field.validationVariable, "");
    EXPECT_EQ(field.tooltip, nullptr);
    StaticElementRecord element;
    element.set("n", "c", "d", "t");
    element.set(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(element.text, nullptr);
    EXPECT_STREQ(element.name, "");
    ButtonRecord button;
    button.set("l", "c", "e", "a");
    button.set(nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(button.action, "");
    DialogRecord dialog;
    dialog.setNameAndCondition("x", "y");
    dialog.setNameAndCondition(nullptr, nullptr);
    EXPECT_STREQ(dialog.name, "");
    EXPECT_STREQ(dialog.condition, "");
}

} // namespace
