/*
 * Parses small dialog descriptions, runs the field reader over them and checks the records and
 * triggers it leaves. Apart from the check of the type names, the tests go one way: parse a
 * description, take a DialogRecord with dialogAt, pass it with context() to readFields, then look
 * at dialog.fields and dialog.triggers. Settings the reader consults, such as the colour theme or
 * the callback for observed variables, must be in place before readFields, because their results
 * are already written into the records when it returns.
 */
#include "description/FieldReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "description/DescriptionAttributes.h"
#include "tests/description/DialogTestSupport.h"

namespace {

class FieldReaderTest : public DescriptionTest {};

TEST_F(FieldReaderTest, TypeNamesGiveCodes) {
    // "checkbox" and "PASSWORD" have codes although their case differs from the other names'
    // style. Code 0 stands for no known type and also answers a null name.
    const struct {
        const char* type;
        uint32_t code;
    } cases[] = {
        {"Directory", 30}, {"checkbox", 31},      {"RadioButtons", 32}, {"InstallParameter", 34},
        {"EditBox", 36},   {"PASSWORD", 37},      {"DiskSpace", 38},    {"TextWithLinks", 40},
        {"Info", 0},       {"Slider", 0},         {nullptr, 0},
    };
    // The message swaps the null entry for a word, since streaming a null char pointer is
    // undefined behaviour.
    for (const auto& entry : cases)
        EXPECT_EQ(fieldTypeCode(entry.type), entry.code) << (entry.type ? entry.type : "null");
}

TEST_F(FieldReaderTest, FieldWithoutAttributesHasItsDefaults) {
    parse("<D><Field>NAME</Field><Text>not a field</Text></D>");
    DialogRecord dialog = dialogAt("D");
    // The result is a status, not a count: it is 0 here although one field was read.
    EXPECT_EQ(readFields(context(), dialog), 0);
    ASSERT_EQ(dialog.fields.count, 1);
    const FieldRecord& field = dialog.fields[0];
    EXPECT_STREQ(field.variable, "NAME");
    EXPECT_EQ(field.type, kFieldUnknown);
    // Unset geometry is -1, so a 0 written in a description stays distinct from an absent
    // attribute.
    EXPECT_EQ(field.layout.x, -1);
    EXPECT_EQ(field.layout.y, -1);
    EXPECT_EQ(field.layout.width, -1);
    EXPECT_EQ(field.layout.height, -1);
    EXPECT_EQ(field.layout.fontSize, -1);
    EXPECT_EQ(field.layout.extra, 0u);
    EXPECT_EQ(field.tooltip, nullptr);
    for (const ColourPair& pair : field.layout.colours) {
        EXPECT_EQ(pair.background, kColourNotSet);
        EXPECT_EQ(pair.foreground, kColourNotSet);
    }
}

TEST_F(FieldReaderTest, ColoursResolveThroughTheTheme) {
    parse("<R><ColourTheme><CustomGroup Name='Accent'>0x3366CC</CustomGroup></ColourTheme>"
          "<D><Field LabelColour='Group:Missing' InputBkgColour='GROUP:Accent' InvalidFgColour='00FF00'>V</Field></D></R>");
    // The theme must be read after parse and before readFields; the layout keeps finished colours,
    // not group names.
    theme.read(document(), variables, &console);
    DialogRecord dialog = dialogAt("D");
    readFields(context(), dialog);
    const ElementLayout& layout = dialog.fields[0].layout;
    // A group the theme lacks leaves the colour unset and does not stop the other colours of the
    // field.
    EXPECT_EQ(layout.colours[kFieldLabelColours].foreground, kColourNotSet);
    EXPECT_EQ(layout.colours[kFieldLabelColours].background, kColourNotSet);
    // The bytes are turned round and an opaque top byte is added: 0x3366CC becomes 0xFFCC6633. The
    // prefix was written "GROUP:", so its case does not matter.
    EXPECT_EQ(layout.colours[kFieldInputColours].background, 0xFFCC6633u);
    EXPECT_EQ(layout.colours[kFieldInvalidColours].foreground, 0xFF00FF00u);
}

TEST_F(FieldReaderTest, ObservedVariablesGetTheDiskSpaceTrigger) {
    parse("<D><Field Type='Directory'>INSTALLDIR</Field><Field>OTHER</Field>"
          "<Field Type='DiskSpace'>INSTALLDIR</Field><Field></Field></D>");
    DescriptionContext readers = context();
    int asked = 0;
    readers.isVariableObserved = [&asked](const char* name) {
        ++asked;
        return std::strcmp(name, "INSTALLDIR") == 0;
    };
    DialogRecord dialog = dialogAt("D");
    readFields(readers, dialog);
    // The field with empty text still gets its record, so indexes match the Field elements.
    EXPECT_EQ(dialog.fields.count, 4);
    EXPECT_EQ(asked, 3);  // a field without a variable is not asked about
    // INSTALLDIR stands in two fields and gets one trigger for each of them; triggers are not
    // merged by variable. OTHER adds none.
    ASSERT_EQ(dialog.triggers.count, 2);
    for (const TriggerRecord& trigger : dialog.triggers) {
        EXPECT_EQ(trigger.evaluateOn, kTriggerOnStart | kTriggerOnDynamic | kTriggerOnEnd);
        EXPECT_EQ(trigger.type, kTriggerDiskSpace);
        EXPECT_STREQ(trigger.variable, "INSTALLDIR");
        EXPECT_STREQ(trigger.value, "[INSTALLDIR]");
        EXPECT_STREQ(trigger.condition, "");
        EXPECT_EQ(trigger.text, nullptr);
        EXPECT_EQ(trigger.updateMask, 0u);
    }
}

TEST_F(FieldReaderTest, LongTextsAreCut) {
    const std::string label(300, 'l');
    const std::string content(600, 'c');
    parse("<D><Field Label='" + label + "' Content='" + content + "' Tooltip='" + content + "'>V</Field></D>");
    DialogRecord dialog = dialogAt("D");
    readFields(context(), dialog);
    // The limits leave a byte for the terminator: 300 characters are cut to 199, and 600 to 511 in
    // the content.
    EXPECT_EQ(std::strlen(dialog.fields[0].label), 199u);
    EXPECT_EQ(std::strlen(dialog.fields[0].content), 511u);
    EXPECT_EQ(std::strlen(PString::text(dialog.fields[0].tooltip)), 600u);  // PStrings keep their text
}

} // namespace
