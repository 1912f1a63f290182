// The page's validation pass over its fields.
#include "controls/FieldValidation.h"

#include <gtest/gtest.h>

#include "tests/controls/FieldTestPage.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class FieldValidationTest : public GuiTest {};

// Builds its record directly because fieldRecord() passes null for the validation variable, the
// one that receives "1" or "0" here.
FieldRecord validated(const char* variable, const char* validationVariable) {
    FieldRecord record;
    record.set("Label", variable, nullptr, nullptr, nullptr, nullptr, validationVariable, nullptr, nullptr);
    record.type = kFieldEditBox;
    return record;
}

TEST_F(FieldValidationTest, EveryFieldWritesItsResultAndAnInvalidOneMakesStateFour) {
    FieldPage host;
    host.installer.set("FIRST", "");
    host.installer.set("SECOND", " ");
    host.installer.set("THIRD", "ok");
    DialogField* first = host.add(validated("FIRST", "FIRST_OK"));
    DialogField* second = host.add(validated("SECOND", "SECOND_OK"));
    DialogField* third = host.add(validated("THIRD", "THIRD_OK"));
    // The fields come in two lists, and one result covers both. The pass does not stop at the
    // first invalid field: SECOND and THIRD get their results as well.
    EXPECT_EQ(validatePageFields(host, {first, second}, {third}), 4);
    EXPECT_EQ(host.installer.value("FIRST_OK"), "0");
    EXPECT_EQ(host.installer.value("SECOND_OK"), "0");
    EXPECT_EQ(host.installer.value("THIRD_OK"), "1");
}

TEST_F(FieldValidationTest, AValidPageGivesStateFourBackAsZeroAndKeepsOthers) {
    FieldPage host;
    host.installer.set("FIRST", "");
    DialogField* disabled = host.add(validated("FIRST", "FIRST_OK"));
    // The entry is empty and would be invalid, but a disabled field counts as valid, so its
    // variable becomes "1".
    disabled->setEnabled(false);
    host.installer.state = 4;
    EXPECT_EQ(validatePageFields(host, {disabled}, {}), 0);
    EXPECT_EQ(host.installer.value("FIRST_OK"), "1");
    // A valid page clears state 4 alone; any other state, such as 3, is handed back as it was.
    host.installer.state = 3;
    EXPECT_EQ(validatePageFields(host, {disabled}, {}), 3);
}

} // namespace
