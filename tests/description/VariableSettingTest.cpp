#include "description/VariableManager.h"

#include "core/SystemUtilsEnvironment.h"
#include "tests/description/VariableTestSupport.h"

namespace {

using VariableSetting = VariableTest;

VariableRecord recordOf(const VariableManager& variables, const char* name) {
    VariableRecord record;
    EXPECT_EQ(variables.findVariable(name, nullptr, 0, &record), kVariableFoundStored) << name;
    return record;
}

TEST_F(VariableSetting, ValuesGetTheirSeparatorRunsCollapsedUnlessVerbatim) {
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {"C:\\\\Program Files//App", "C:\\Program Files/App"},
        {"C:\\/\\App", "C:\\App"},
        {"\\\\server\\\\share", "\\\\server\\share"},
        {"//server//share", "//server/share"},
        {"\\/\\server", "\\/server"},
        {"\\single", "\\single"},
        {"http://host/path", "http:/host/path"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        variables.setValue("CLEANED", c.value);
        EXPECT_EQ(value("CLEANED"), c.stored) << c.value;
        variables.setVariable("VERBATIM", c.value, nullptr, kVariableVerbatim, nullptr);
        EXPECT_EQ(value("VERBATIM"), c.value);
    }
    variables.setVariable("ALL", "a//b", "$X//y", 0, "c\\\\d");
    const VariableRecord all = recordOf(variables, "ALL");
    EXPECT_STREQ(all.value, "a/b");
    EXPECT_STREQ(all.formula, "$X/y");
    EXPECT_STREQ(all.defaultValue, "c\\d");
}

TEST_F(VariableSetting, ANewVariableTakesItsDefaultAsValue) {
    EXPECT_EQ(variables.setDefaultValue("PORT", "80"), 0);
    EXPECT_EQ(value("PORT"), "80");
    EXPECT_EQ(variables.setValue("PORT", "8080"), 0);
    EXPECT_EQ(variables.setDefaultValue("PORT", "81"), 0);
    const VariableRecord port = recordOf(variables, "PORT");
    EXPECT_STREQ(port.value, "8080");
    EXPECT_STREQ(port.defaultValue, "81");
}

TEST_F(VariableSetting, FlagsOfNewAndExistingVariables) {
    variables.setValue("PLAIN", "x");
    EXPECT_EQ(recordOf(variables, "PLAIN").flags, 0u);

    variables.setVariable("KEPT", "x", nullptr, kVariableVerbatim | kVariableTemporary | kVariableKeepStoredFlags, nullptr);
    EXPECT_EQ(recordOf(variables, "KEPT").flags, kVariableVerbatim | kVariableTemporary);
    variables.setValue("KEPT", "a//b");  // keeps verbatim
    EXPECT_EQ(value("KEPT"), "a//b");
    EXPECT_EQ(recordOf(variables, "KEPT").flags, kVariableVerbatim | kVariableTemporary);

    variables.setVariable("FORMULA", "1", "$PLAIN", kVariableRecalculate, nullptr);
    EXPECT_EQ(recordOf(variables, "FORMULA").flags, kVariableRecalculate);
    variables.setVariable("FORMULA", "2", nullptr, kVariableRecalculate | kVariableKeepStoredFlags, nullptr);
    EXPECT_EQ(recordOf(variables, "FORMULA").flags, kVariableRecalculate);
    // A plain new value ends the recalculation: what was set stays.
    variables.setValue("FORMULA", "typed");
    EXPECT_EQ(recordOf(variables, "FORMULA").flags, 0u);
    variables.setValue("PLAIN", "changed");
    EXPECT_EQ(value("FORMULA"), "typed");
}

TEST_F(VariableSetting, TextsLongerThanTheirFieldsAreCut) {
    const std::string longName(2000, 'N');
    const std::string longValue(3000, 'v');
    EXPECT_EQ(variables.setValue(longName.c_str(), longValue.c_str()), 0);
    const std::string storedName(1023, 'N');
    const VariableRecord record = recordOf(variables, storedName.c_str());
    EXPECT_EQ(std::string(record.value), std::string(1559, 'v'));
}

TEST_F(VariableSetting, RefusedNamesChangeNothing) {
    predefined.values["GUI_INSTALL"] = std::string("1");
    EXPECT_EQ(variables.setValue(nullptr, "x"), -1);
    EXPECT_EQ(variables.setValue("", "x"), -1);
    EXPECT_EQ(variables.setValue("GUI_INSTALL", "0"), -1);
    EXPECT_EQ(variables.setValue("?X", "1"), -1);
    EXPECT_EQ(value("GUI_INSTALL"), "1");
    VariableTable copy(10, 0.8f, 0.25f);
    variables.copyVariables(copy);
    EXPECT_EQ(copy.count, 0u);
}

TEST_F(VariableSetting, DollarNamesSetTheEnvironment) {
    EXPECT_EQ(variables.setValue("$VARIABLE_SETTING_TEST", "first"), -1);  // nothing stored, by design
    EXPECT_EQ(value("$VARIABLE_SETTING_TEST"), "first");
    EXPECT_EQ(expanded("[$VARIABLE_SETTING_TEST]"), "first");
    variables.setVariable("$VARIABLE_SETTING_TEST", nullptr, nullptr, 0, "from default");
    EXPECT_EQ(value("$VARIABLE_SETTING_TEST"), "from default");
    variables.setVariable("$VARIABLE_SETTING_TEST", nullptr, nullptr, 0, nullptr);  // empty: removed
    PString* unused = nullptr;
    EXPECT_FALSE(KUtils::getEnvVariable("VARIABLE_SETTING_TEST", unused));
    VariableTable copy(10, 0.8f, 0.25f);
    variables.copyVariables(copy);
    EXPECT_EQ(copy.count, 0u);
}

TEST_F(VariableSetting, AssignmentsSetTheBracketedNameToTheQuotedValue) {
    const struct {
        const char* text;
        int32_t result;
        const char* name;
        const char* value;
    } cases[] = {
        {"[MODE]='custom'", 0, "MODE", "custom"},
        {"  [MODE] = 'with ''inner'' quotes' ", 0, "MODE", "with ''inner'' quotes"},
        {"[MODE]=''", 0, "MODE", ""},
        {"[A[B]]='x'", 0, "A[B]", "x"},
        {"[MODE]", -1, nullptr, nullptr},
        {"MODE='x'", -1, nullptr, nullptr},
        {"[]='x'", -1, nullptr, nullptr},
        {"[MODE]='x", -1, nullptr, nullptr},
        {"", -1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        variables.setValue("MODE", "before");
        EXPECT_EQ(variables.parseAssignment(c.text), c.result) << c.text;
        if (c.name)
            EXPECT_EQ(value(c.name), c.value) << c.text;
        else
            EXPECT_EQ(value("MODE"), "before") << c.text;
    }
    EXPECT_EQ(variables.parseAssignment(nullptr), -1);
}

TEST_F(VariableSetting, ResetRestoresTheDefaultOrRebuildsFromTheFormula) {
    variables.setValue("BASE", "C:\\Apps");
    variables.setVariable("DIR", "D:\\Elsewhere", "$BASE\\Tool", 0, "C:\\Default");
    EXPECT_EQ(variables.resetVariable("DIR", VariableManager::kResetToDefault), 0);
    EXPECT_EQ(value("DIR"), "C:\\Default");
    EXPECT_EQ(variables.resetVariable("DIR", VariableManager::kResetFromFormula), 0);
    EXPECT_EQ(value("DIR"), "C:\\Apps\\Tool");

    predefined.values["TEMP_DIR"] = "C:\\Temp";
    EXPECT_EQ(variables.resetVariable("UNDEFINED", VariableManager::kResetToDefault), -1);
    EXPECT_EQ(variables.resetVariable("TEMP_DIR", VariableManager::kResetToDefault), -1);
    EXPECT_EQ(variables.resetVariable("", VariableManager::kResetToDefault), -1);
    EXPECT_EQ(variables.resetVariable("DIR:1", VariableManager::kResetToDefault), -1);
    EXPECT_EQ(value("DIR"), "C:\\Apps\\Tool");
}

TEST_F(VariableSetting, ResetReachesEmbeddedVariables) {
    VariableManager inner;
    KUtils::ErrorRecord* error = nullptr;
    inner.init(error, "Plugin", nullptr, nullptr);
    inner.setVariable("DIR", "changed", nullptr, 0, "original");
    variables.addEmbeddedVariableManager(error, &inner);
    EXPECT_EQ(variables.resetVariable("Plugin/DIR", VariableManager::kResetToDefault), 0);
    char buffer[32];
    inner.getValue("DIR", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "original");
}

} // namespace
