#include "description/VariableManager.h"

#include <string>

#include "tests/description/VariableTestSupport.h"

namespace {

using VariableRecalculation = VariableTest;

void setRecalculated(VariableManager& variables, const char* name, const char* formula) {
    ASSERT_EQ(variables.setVariable(name, "initial", formula, kVariableRecalculate, nullptr), 0);
}

TEST_F(VariableRecalculation, ChangingAVariableRebuildsItsDependentsInDependencyOrder) {
    // A chain CHAIN_0 <- CHAIN_1 <- ... <- CHAIN_11 <- BASE, created in an order that the table scrambles.
    // "$CHAIN_10" begins with "$CHAIN_1" but is no reference to it.
    constexpr int kLength = 12;
    variables.setValue("BASE", "b");
    for (int i = 0; i < kLength; ++i) {
        const std::string name = std::string("CHAIN_").append(std::to_string(i));
        const std::string formula = (i + 1 < kLength ? "$CHAIN_" + std::to_string(i + 1) : std::string("$BASE")) + "+";
        setRecalculated(variables, name.c_str(), formula.c_str());
    }
    EXPECT_EQ(value("CHAIN_0"), "initial");  // creating rebuilds nothing

    variables.setValue("BASE", "x");
    for (int i = 0; i < kLength; ++i) {
        const std::string name = std::string("CHAIN_").append(std::to_string(i));
        EXPECT_EQ(value(name.c_str()), std::string("x").append(static_cast<size_t>(kLength - i), '+')) << name;
    }
}

TEST_F(VariableRecalculation, TheChangedVariableItselfIsNotRebuilt) {
    variables.setValue("SOURCE", "s");
    setRecalculated(variables, "TOTAL", "$SOURCE/$PART");
    setRecalculated(variables, "PART", "$SOURCE.part");
    // Changing a recalculated variable keeps what was set; the others follow it.
    variables.setVariable("PART", "chosen", nullptr, kVariableRecalculate | kVariableKeepStoredFlags, nullptr);
    EXPECT_EQ(value("PART"), "chosen");
    EXPECT_EQ(value("TOTAL"), "s/chosen");

    variables.recalculate();
    EXPECT_EQ(value("PART"), "s.part");
    EXPECT_EQ(value("TOTAL"), "s/s.part");
}

TEST_F(VariableRecalculation, SuspendedRecalculationDoesNothing) {
    variables.setValue("SOURCE", "one");
    setRecalculated(variables, "COPY", "$SOURCE");
    variables.setRecalculationEnabled(false);
    variables.setValue("SOURCE", "two");
    EXPECT_EQ(value("COPY"), "initial");
    variables.setRecalculationEnabled(true);
    variables.setValue("SOURCE", "three");
    EXPECT_EQ(value("COPY"), "three");
}

TEST_F(VariableRecalculation, AFailedFormulaKeepsItsPartialText) {
    setRecalculated(variables, "BROKEN", "before $MISSING after");
    variables.setValue("ANY", "1");
    variables.setValue("ANY", "2");
    EXPECT_EQ(value("BROKEN"), "before ");
}

TEST_F(VariableRecalculation, ARecalculatedVariableWithoutFormulaKeepsItsValue) {
    ASSERT_EQ(variables.setVariable("READ", "from the registry", nullptr, kVariableRecalculate, nullptr), 0);
    variables.setValue("ANY", "1");
    variables.setValue("ANY", "2");
    EXPECT_EQ(value("READ"), "from the registry");
}

TEST_F(VariableRecalculation, CyclesEndInSomeOrder) {
    setRecalculated(variables, "PING", "$PONG.");
    setRecalculated(variables, "PONG", "$PING.");
    variables.setValue("ANY", "1");
    variables.setValue("ANY", "2");
    const std::string ping = value("PING");
    const std::string pong = value("PONG");
    EXPECT_TRUE((ping == "initial." && pong == "initial..") || (pong == "initial." && ping == "initial.."))
        << ping << " " << pong;
}

TEST_F(VariableRecalculation, EmbeddedVariablesAreRebuiltThroughTheTopManager) {
    VariableManager inner;
    KUtils::ErrorRecord* error = nullptr;
    inner.init(error, "Plugin", nullptr, nullptr);
    setRecalculated(inner, "TARGET", "$HOST_DIR\\plugin");
    variables.addEmbeddedVariableManager(error, &inner);
    variables.setValue("HOST_DIR", "C:\\Host");
    variables.setValue("HOST_DIR", "D:\\Host");
    EXPECT_EQ(value("Plugin/TARGET"), "D:\\Host\\plugin");
}

} // namespace
