/*
 * Checks how a variable name is resolved to a value and to a code that tells its source: the
 * manager's own table, an embedded manager, a computed or predefined answer, or nothing. A name
 * can carry a leading "?" for an emptiness test, a leading "$" for the process environment, an
 * alias before a slash, and substring modifiers after colons, and the tests combine these. Others
 * cover what happens to the caller's buffer, where defaults come from and which names may be set.
 * Environment variables are removed at the end of a test to keep tests independent.
 */
#include "description/VariableManager.h"

#include "core/SystemUtilsEnvironment.h"
#include "tests/description/VariableTestSupport.h"

namespace {

class VariableLookup : public VariableTest {
protected:
    void SetUp() override {
        VariableTest::SetUp();
        variables.setValue("WORD", "abcdefg");
        variables.setValue("EMPTY", "");
        predefined.values["OPERATING_SYSTEM"] = "win";
    }

    // Looks up a name for its result code alone; the value is thrown away.
    int32_t code(const char* name) const {
        char buffer[kVariableValueSize];
        return variables.getValue(name, buffer, sizeof buffer);
    }
};

// Modifiers do not change the code: "WORD:1:2" still counts as stored and "Inner/X:1" as embedded.
// A "?" test is answered even for a missing name, but "?" with no name behind it is not found, and
// neither is a modifier without a name.
TEST_F(VariableLookup, CodesTellWhereTheAnswerCameFrom) {
    VariableManager inner;
    KUtils::ErrorRecord* error = nullptr;
    inner.init(error, "Inner", nullptr, nullptr);
    inner.setValue("X", "inside");
    variables.addEmbeddedVariableManager(error, &inner);
    ASSERT_EQ(error, nullptr);
    KUtils::setEnvVariable("VARIABLE_LOOKUP_TEST", "from environment");

    const struct {
        const char* name;
        int32_t code;
    } cases[] = {
        {"WORD", kVariableFoundStored},     {"Inner/X", kVariableFoundEmbedded},
        {"OPERATING_SYSTEM", kVariableAnswered}, {"$VARIABLE_LOOKUP_TEST", kVariableAnswered},
        {"?MISSING", kVariableAnswered},    {"MISSING", kVariableNotFound},
        {"", kVariableNotFound},            {"?", kVariableNotFound},
        {"WORD:1:2", kVariableFoundStored}, {"Inner/X:1", kVariableFoundEmbedded},
        {":1:2", kVariableNotFound},        {"Inner/MISSING", kVariableNotFound},
        {"word", kVariableNotFound},  // stored names are case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(code(c.name), c.code) << c.name;
    EXPECT_EQ(variables.getValue(nullptr, nullptr, 0), kVariableNotFound);
    KUtils::setEnvVariable("VARIABLE_LOOKUP_TEST", nullptr);
}

TEST_F(VariableLookup, QuestionMarkTestsForANonEmptyValue) {
    predefined.values["PREDEFINED_EMPTY"] = "";
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"?WORD", "1"}, {"?EMPTY", "0"}, {"?MISSING", "0"}, {"?OPERATING_SYSTEM", "1"},
        {"?PREDEFINED_EMPTY", "0"}, {"?WORD:7", "0"}, {"?WORD:6", "1"},
        {"??MISSING", "1"},  // the inner test always answers with a digit
        {"??", "0"},         // "?" alone is unresolved
        {"???", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(c.name), c.value) << c.name;

    char small[1] = {'x'};
    // One byte holds just the terminator, so the digit is lost, but the code still says that the
    // test was answered.
    EXPECT_EQ(variables.getValue("?WORD", small, 1), kVariableAnswered);
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(variables.getValue("?WORD", nullptr, 0), kVariableAnswered);
}

// The form is name:start:length, counted from 0. A "#" start begins after the text found and a "#"
// length ends before it, so "#c:#f" on "abcdefg" gives "de". Text that is not found means the
// beginning or the end, without a warning. An omitted start is 0.
TEST_F(VariableLookup, SubstringModifiersSelectAPartOfTheValue) {
    const struct {
        const char* name;
        const char* value;
        const char* warning;  // null: none
    } cases[] = {
        {"WORD:2:3", "cde", nullptr},
        {"WORD:5", "fg", nullptr},
        {"WORD::2", "ab", nullptr},
        {"WORD:#c:#f", "de", nullptr},
        {"WORD:#zz:2", "ab", nullptr},
        {"WORD:#cd", "efg", nullptr},
        {"WORD:1:#zz", "bcdefg", nullptr},
        {"WORD:3:#c", "defg", nullptr},  // the length search starts at the start position
        {"WORD:1:-1", "", nullptr},
        {"WORD:99", "", nullptr},
        {"WORD:2:99", "cdefg", nullptr},
        {"WORD:2:2147483647", "cdefg", nullptr},
        {"WORD:", "abcdefg", nullptr},
        {"WORD::", "abcdefg", nullptr},
        {"WORD:x", "abcdefg", "WARNING: Invalid modifier used for substring of a variable: [WORD:x]"},
        {"WORD:-2:3", "abc", "WARNING: Invalid modifier used for substring of a variable: [WORD:-2:3]"},
        {"WORD:1:y", "bcdefg", "WARNING: Invalid modifier used for length of a substring of variable: [WORD:1:y]"},
        {"OPERATING_SYSTEM:0:2", "wi", nullptr},
    };
    // The log is cleared for each entry so that a warning cannot be credited to a later one. A bad
    // start falls back to 0 and the length still applies: "WORD:-2:3" warns and gives "abc". A
    // start past the end or a negative length quietly gives an empty text, and a start of 2 with
    // the length 2147483647 has to be clamped although their sum exceeds 32 bits.
    for (const auto& c : cases) {
        console.clear();
        EXPECT_EQ(value(c.name), c.value) << c.name;
        if (c.warning)
            EXPECT_TRUE(console.has(c.warning)) << c.name;
        else
            EXPECT_TRUE(console.lines().empty()) << c.name;
    }
    EXPECT_EQ(value("MISSING:1:2"), "<2>");
}

// The modifiers are split off before the environment is asked; "3:4" takes the four characters
// from position 3.
TEST_F(VariableLookup, SubstringOfAnEnvironmentVariable) {
    KUtils::setEnvVariable("VARIABLE_SUBSTRING_TEST", "0123456789");
    EXPECT_EQ(value("$VARIABLE_SUBSTRING_TEST:3:4"), "3456");
    KUtils::setEnvVariable("VARIABLE_SUBSTRING_TEST", nullptr);
}

TEST_F(VariableLookup, PredefinedNamesShadowStoredOnesAndCannotBeSet) {
    EXPECT_EQ(variables.setValue("OPERATING_SYSTEM", "linux"), -1);
    EXPECT_EQ(value("OPERATING_SYSTEM"), "win");
    // With the predefined answer gone, a stored "linux" would show up here, which proves that the
    // refused call left nothing behind.
    predefined.values.clear();
    EXPECT_EQ(value("OPERATING_SYSTEM"), "<2>");  // nothing was stored behind it
}

TEST_F(VariableLookup, ValuesAreCutToTheCallersBuffer) {
    char buffer[4];
    // Three characters and the terminator fit. The code does not reveal the cut, so callers have
    // to supply enough room.
    EXPECT_EQ(variables.getValue("WORD", buffer, sizeof buffer), kVariableFoundStored);
    EXPECT_STREQ(buffer, "abc");
    char untouched[4] = "xyz";
    // A size of 0 means that not even a terminator is written, yet the variable is still reported
    // as found.
    EXPECT_EQ(variables.getValue("WORD", untouched, 0), kVariableFoundStored);
    EXPECT_STREQ(untouched, "xyz");
    VariableRecord record;
    // The record gives access to the whole value without any buffer.
    EXPECT_EQ(variables.findVariable("WORD", nullptr, 0, &record), kVariableFoundStored);
    EXPECT_STREQ(record.value, "abcdefg");
}

TEST_F(VariableLookup, EnvironmentReferencesReadTheProcessEnvironment) {
    KUtils::setEnvVariable("VARIABLE_ENVIRONMENT_TEST", "set");
    EXPECT_EQ(value("$VARIABLE_ENVIRONMENT_TEST"), "set");
    KUtils::setEnvVariable("VARIABLE_ENVIRONMENT_TEST", nullptr);

    char buffer[16] = "stale";
    // A failed lookup empties the buffer, so "stale" cannot be mistaken for a value.
    EXPECT_EQ(variables.getValue("$VARIABLE_ENVIRONMENT_TEST", buffer, sizeof buffer), kVariableNotFound);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(console.has("WARNING: Environment variable \"VARIABLE_ENVIRONMENT_TEST\" is not defined!"));
}

// An entry is planted under the full name, dollar sign included, and must still be ignored when
// the environment has no such variable.
TEST_F(VariableLookup, EnvironmentReferencesAreNeverOfferedToTheCallbackOrTheTable) {
    predefined.values["$VARIABLE_SHADOW_TEST"] = "predefined";
    KUtils::setEnvVariable("VARIABLE_SHADOW_TEST", nullptr);
    EXPECT_EQ(value("$VARIABLE_SHADOW_TEST"), "<2>");
}

// The part before the slash selects the embedded manager by the name given to its init call, and
// the rest is looked up there, with modifiers and "?" working as usual: "C:\Plugin" from position
// 3 is "Plugin". An unknown alias is no error, since a slash may be part of a stored name.
TEST_F(VariableLookup, EmbeddedManagersAreReachedByTheirAlias) {
    VariableManager inner;
    KUtils::ErrorRecord* error = nullptr;
    inner.init(error, "Plugin", nullptr, nullptr);
    inner.setVariable("DIR", "C:\\Plugin", nullptr, 0, "C:\\Default");
    variables.addEmbeddedVariableManager(error, &inner);
    variables.setValue("Other/DIR", "own");

    EXPECT_EQ(value("Plugin/DIR"), "C:\\Plugin");
    EXPECT_EQ(value("Plugin/DIR:3"), "Plugin");
    EXPECT_EQ(value("?Plugin/DIR"), "1");
    EXPECT_EQ(value("Other/DIR"), "own");  // no manager with that alias: the whole name is looked up here
    // Embedded variables do not leak into the outer manager; without the alias, DIR is unknown.
    EXPECT_EQ(value("DIR"), "<2>");

    char buffer[64];
    EXPECT_EQ(variables.getDefaultValue("Plugin/DIR", buffer, sizeof buffer), kVariableFoundEmbedded);
    EXPECT_STREQ(buffer, "C:\\Default");

    // Setting through the alias changes the embedded manager's variable.
    EXPECT_EQ(variables.setValue("Plugin/DIR", "D:\\Moved"), 0);
    EXPECT_EQ(value("Plugin/DIR"), "D:\\Moved");
    char inside[64];
    // Reads the inner manager directly, to show that the new value was stored there and not under
    // the long name outside.
    inner.getValue("DIR", inside, sizeof inside);
    EXPECT_STREQ(inside, "D:\\Moved");
}

TEST_F(VariableLookup, DefaultValueOfAStoredVariable) {
    // The current value and the default differ on purpose, so each result below shows which of
    // them was read.
    variables.setVariable("PORT", "8080", nullptr, 0, "80");
    char buffer[16];
    EXPECT_EQ(variables.getDefaultValue("PORT", buffer, sizeof buffer), kVariableFoundStored);
    EXPECT_STREQ(buffer, "80");
    // Despite its name this gives the default "80" here, not the current "8080".
    EXPECT_EQ(variables.getValueCopy("PORT", buffer, sizeof buffer), kVariableFoundStored);
    EXPECT_STREQ(buffer, "80");
    EXPECT_EQ(variables.getDefaultValue("OPERATING_SYSTEM", buffer, sizeof buffer), kVariableAnswered);
    EXPECT_STREQ(buffer, "win");
    EXPECT_EQ(variables.getDefaultValue(nullptr, buffer, sizeof buffer), kVariableNotFound);
    // Unlike getValue, which reports a stored variable even without a buffer, this call answers
    // not found when it has nowhere to write.
    EXPECT_EQ(variables.getDefaultValue("PORT", nullptr, 0), kVariableNotFound);
}

} // namespace
