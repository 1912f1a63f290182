/*
 * Checks the three ways in which variables are put into text: bracket references in expressions,
 * dollar references in formulas, and conditions that are expanded first and evaluated afterwards.
 * All draw on the values stored in the fixture's setup plus one predefined answer. The entry
 * points differ in how they report trouble: expressions return a length and may keep an unresolved
 * reference, formulas return success or failure, and conditions have a separate error result.
 * Tests that set process environment variables remove them again, since the environment outlives a
 * single test.
 */
#include "description/VariableManager.h"

#include <string>

#include "core/SystemUtilsEnvironment.h"
#include "tests/description/VariableTestSupport.h"

namespace {

class VariableExpansion : public VariableTest {
protected:
    void SetUp() override {
        VariableTest::SetUp();
        variables.setValue("DIR", "C:\\App");
        variables.setValue("NAME", "Tool");
        variables.setValue("EMPTY", "");
        variables.setValue("low_er1", "lower");
        variables.setValue("_U", "underscore");
        variables.setValue("7", "seven");
        // A value that looks like a reference itself, used to show that expansion makes a single
        // pass.
        variables.setValue("BRACKETS", "[NAME]");
        predefined.values["WX_PORT"] = "win";
    }
};

// A bracket opens a reference only when a fitting character follows. In "[[NAME]]" the outer pair
// is therefore plain text and the inner one gives "[Tool]", while "[ NAME]" and "[-1]" stay as
// written. "[?NAME][?EMPTY][?MISSING]" yields the digits 1, 0 and 0, and "[NAME:1:2]" takes two
// characters of "Tool" from position 1.
TEST_F(VariableExpansion, ReferencesAreReplacedByTheirValues) {
    KUtils::setEnvVariable("VARIABLE_EXPANSION_TEST", "env");
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"[DIR]\\[NAME].exe", "C:\\App\\Tool.exe"},
        {"[low_er1] [_U] [7]", "lower underscore seven"},
        {"port [WX_PORT]", "port win"},
        {"[$VARIABLE_EXPANSION_TEST]", "env"},
        {"[?NAME][?EMPTY][?MISSING]", "100"},
        {"[NAME:1:2]", "oo"},
        {"<[EMPTY]>", "<>"},
        {"[BRACKETS]", "[NAME]"},  // values are not expanded again
        {"[ NAME] [-1] [[NAME]]", "[ NAME] [-1] [Tool]"},
        {"a [", "a ["},
        {"[NAME", "Tool"},  // the rest of the text is the name
        {"[[NAME]", "[Tool"},
        {"no references", "no references"},
        {"]", "]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expanded(c.text), c.result) << c.text;
    // Literal brackets and tests for missing variables must stay silent, so the whole table may
    // not log a line.
    EXPECT_TRUE(console.lines().empty());
    KUtils::setEnvVariable("VARIABLE_EXPANSION_TEST", nullptr);
}

TEST_F(VariableExpansion, AnUnresolvedReferenceStaysAndIsReported) {
    EXPECT_EQ(expanded("a [MISSING] b"), "a [MISSING] b");
    EXPECT_TRUE(console.has("WARNING: Variable [MISSING] is not initialized in the expression: \"a [MISSING] b\""));
    console.clear();
    // The kept reference is rebuilt from its name, so the result gains a closing bracket that the
    // input lacks. The warning still quotes the input as it was.
    EXPECT_EQ(expanded("x [UNCLOSED"), "x [UNCLOSED]");
    EXPECT_TRUE(console.has("WARNING: Variable [UNCLOSED] is not initialized in the expression: \"x [UNCLOSED\""));
}

// The lookup complains first and the expansion second, and the comparison of the whole list fixes
// that order. Only the second message keeps the dollar sign in the name.
TEST_F(VariableExpansion, AnUnsetEnvironmentVariableGivesTwoWarnings) {
    KUtils::setEnvVariable("VARIABLE_UNSET_TEST", nullptr);
    EXPECT_EQ(expanded("[$VARIABLE_UNSET_TEST]"), "[$VARIABLE_UNSET_TEST]");
    const std::vector<std::string> expected = {
        "WARNING: Environment variable \"VARIABLE_UNSET_TEST\" is not defined!",
        "WARNING: Variable [$VARIABLE_UNSET_TEST] is not initialized in the expression: \"[$VARIABLE_UNSET_TEST]\"",
    };
    EXPECT_EQ(console.lines(), expected);
}

TEST_F(VariableExpansion, TheStopOptionEmptiesTheResultAtTheFirstUnresolvedReference) {
    char buffer[64] = "stale";
    // "Tool" was already resolved when the missing name is met, yet nothing of it may remain: the
    // result is 0 and the old content is gone.
    EXPECT_EQ(variables.expandExpression("[NAME] [MISSING] [DIR]", buffer, sizeof buffer, true), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(variables.expandExpression("[NAME]", buffer, sizeof buffer, true), 5);
    EXPECT_STREQ(buffer, "Tool");
}

TEST_F(VariableExpansion, TheResultIsTheFullLengthPlusOneWhetherItFitsOrNot) {
    char buffer[6];
    // "C:\App\Tool" has 11 characters, so 12 is returned, while the six-byte buffer holds five of
    // them and the terminator. A caller detects a cut by comparing the result with its buffer
    // size.
    EXPECT_EQ(variables.expandExpression("[DIR]\\[NAME]", buffer, sizeof buffer, false), 12);
    EXPECT_STREQ(buffer, "C:\\Ap");
    // Without a buffer the call only measures, which gives the size to allocate.
    EXPECT_EQ(variables.expandExpression("[DIR]\\[NAME]", nullptr, 0, false), 12);
    // Empty input returns 0, not 1 for the terminator, so 0 does not by itself mean a failure.
    EXPECT_EQ(variables.expandExpression("", buffer, sizeof buffer, false), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(variables.expandExpression(nullptr, buffer, sizeof buffer, false), 0);
    char one[1] = {'x'};
    EXPECT_EQ(variables.expandExpression("[NAME]", one, 1, false), 5);
    EXPECT_EQ(one[0], '\0');
}

// Names are limited to 1023 characters. The 77 surplus ones disappear from the result as well,
// which keeps the cut name in brackets, while the warning quotes the full text.
TEST_F(VariableExpansion, ATooLongNameIsCutAndReported) {
    const std::string name(1100, 'N');
    const std::string text = "[" + name + "]";
    const std::string cut(1023, 'N');
    EXPECT_EQ(expanded(text.c_str()), "[" + cut + "]");
    EXPECT_TRUE(console.has("WARNING: Variable [" + cut + "] is too long in the expression \"" + text + "\""));
}

TEST_F(VariableExpansion, ExpandSizesAPStringToTheResult) {
    PString* text = nullptr;
    PString::fromText(text, "shared");
    // Adds a second reference to the same text; each of the two handles is released at the end.
    PString* other = PString::addRef(text);
    EXPECT_EQ(variables.expand("[DIR]\\[NAME]", text, false), 12);
    EXPECT_STREQ(PString::text(text), "C:\\App\\Tool");
    EXPECT_STREQ(PString::text(other), "shared");  // the shared text was not written through
    EXPECT_EQ(variables.expand("[MISSING]", text, true), 0);
    EXPECT_EQ(variables.expand("", text, false), 0);
    PString::release(text);
    PString::release(other);
}

// The dollar sign can itself be part of a name, so "$$" leads to an environment lookup and
// "$NAME$NAME" is one unknown name. Characters such as a backslash, a dot or a bracket end a name.
// On failure the buffer keeps what was written before the bad reference, as in "a ".
TEST_F(VariableExpansion, FormulasReplaceDollarReferences) {
    KUtils::setEnvVariable("VARIABLE_FORMULA_TEST", "env");
    const struct {
        const char* formula;
        bool ok;
        const char* result;
    } cases[] = {
        {"$DIR\\$NAME.exe", true, "C:\\App\\Tool.exe"},
        {"$$VARIABLE_FORMULA_TEST!", true, "env!"},
        {"no references", true, "no references"},
        {"", true, ""},
        {"[$NAME]", true, "[Tool]"},
        {"a $MISSING b", false, "a "},
        {"cost $ 5", false, "cost "},  // a lone '$' names nothing
        {"$NAME$NAME", false, ""},     // '$' belongs to names: this is one name, "NAME$NAME"
    };
    for (const auto& c : cases) {
        char buffer[64] = "stale";
        EXPECT_EQ(variables.expandFormula(c.formula, buffer, sizeof buffer), c.ok) << c.formula;
        EXPECT_STREQ(buffer, c.result) << c.formula;
    }
    KUtils::setEnvVariable("VARIABLE_FORMULA_TEST", nullptr);
}

TEST_F(VariableExpansion, AFormulaThatDoesNotFitFails) {
    char buffer[8];
    // Seven characters and the terminator fill the eight bytes, so "Tool" finds no room and is
    // left out entirely. The next call needs exactly those eight bytes and succeeds.
    EXPECT_FALSE(variables.expandFormula("$DIR\\$NAME", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "C:\\App\\");
    EXPECT_TRUE(variables.expandFormula("$DIR\\", buffer, sizeof buffer));
    // Seven characters need eight bytes, because the terminator counts. A missing buffer fails
    // too; formulas have no measuring mode.
    EXPECT_FALSE(variables.expandFormula("1234567", buffer, 7));
    EXPECT_FALSE(variables.expandFormula("x", nullptr, 0));
}

// The result has three states: 1, 0 and -1 for an error, so it must not be used as a plain
// boolean, where -1 would count as true. Values are pasted in before evaluation and can even
// supply an operator: "[COUNT] [OPERATOR] 5" becomes "3 > 5". Text values need quotes in the
// condition, and an empty or null condition holds.
TEST_F(VariableExpansion, ConditionsSeeTheValuesAsText) {
    variables.setValue("COUNT", "3");
    variables.setValue("OPERATOR", ">");
    const struct {
        const char* condition;
        int32_t result;
    } cases[] = {
        {"", 1},
        {"'[NAME]' == 'Tool'", 1},
        {"[COUNT] > 2", 1},
        {"[COUNT] [OPERATOR] 5", 0},
        {"[?NAME]", 1},
        {"[?MISSING]", 0},
        {"[?MISSING];[?NAME]", 1},
        {"[EMPTY]", 0},          // expands to nothing: false, not an error
        {"[NAME] == 'Tool'", -1},  // a bare word is an error
    };
    for (const auto& c : cases)
        EXPECT_EQ(variables.evaluateCondition(c.condition), c.result) << c.condition;
    EXPECT_EQ(variables.evaluateCondition(nullptr), 1);
}

TEST_F(VariableExpansion, AFaultyConditionIsReportedWithItsUnexpandedText) {
    EXPECT_EQ(variables.evaluateCondition("[NAME] = 1"), -1);
    EXPECT_TRUE(console.has("WARNING: Encountered errors in condition: \"[NAME] = 1\""));
}

// Expansion makes the first condition more than 6000 characters long. The compared texts differ
// only in a final "x" after 1500 equal characters, so a cut anywhere before it would go unnoticed
// as equality or break the syntax.
TEST_F(VariableExpansion, ConditionsLongerThanTheFirstBufferAreEvaluatedWhole) {
    const std::string value(1500, 'v');
    variables.setValue("LONG", value.c_str());
    const std::string condition = "'[LONG]' == '[LONG]', '[LONG]' != '" + value + "x'";
    EXPECT_EQ(variables.evaluateCondition(condition.c_str()), 1);
    const std::string differs = "'[LONG]' == '" + value + "x'";
    EXPECT_EQ(variables.evaluateCondition(differs.c_str()), 0);
}

} // namespace
