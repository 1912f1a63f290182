#include "description/ConditionEvaluator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ConditionCase {
    const char* text;
    int32_t result;
};

void expectResults(std::initializer_list<ConditionCase> cases) {
    for (const ConditionCase& c : cases)
        EXPECT_EQ(evaluateExpandedCondition(c.text), c.result) << '"' << c.text << '"';
}

TEST(ConditionEvaluator, OperandsAloneCountByTheirValue) {
    expectResults({
        {"1", 1}, {"0", 0}, {"42", 1}, {"'text'", 1}, {"''", 1}, {"(0)", 0}, {"(1)", 1},
        {"  \t1", 1}, {"'unterminated", 1},
    });
}

TEST(ConditionEvaluator, NumbersInDecimalHexadecimalAndOctal) {
    expectResults({
        {"0x10 == 16", 1}, {"0X1f == 31", 1}, {"010 == 8", 1}, {"09 == 9", 1}, {"0 == 0", 1},
        {"0x == 0", 1},
        {"0x7FFFFFFF == 2147483647", 1},
        {"0xFFFFFFFF == 2147483647", 1},     // saturates
        {"0x123456789 == 0x12345678", 1},    // digits after the eighth are skipped
        {"4294967297 == 1", 1},              // wraps
        {"2147483648 < 0", 1},               // wraps to the most negative value
    });
}

TEST(ConditionEvaluator, EveryOperatorOnNumbers) {
    expectResults({
        {"3 == 3", 1}, {"3 == 4", 0}, {"3 != 4", 1}, {"3 != 3", 0},
        {"3 < 4", 1},  {"4 < 4", 0},  {"4 <= 4", 1}, {"5 <= 4", 0},
        {"5 > 4", 1},  {"4 > 4", 0},  {"4 >= 4", 1}, {"3 >= 4", 0},
        {"3 =~ 3", -1}, {"3 !~ 4", -1},
        // The order of two numbers is their wrapped 32-bit difference.
        {"2147483647 > 0x7FFFFFFF", 0},
        {"2147483648 > 1", 1},  // the most negative value minus 1 wraps to the largest
    });
}

TEST(ConditionEvaluator, EveryOperatorOnTexts) {
    expectResults({
        {"'a' == 'a'", 1},  {"'a' == 'A'", 0}, {"'a' != 'b'", 1}, {"'a' != 'a'", 0},
        {"'a' =~ 'A'", 1},  {"'Ab_' =~ 'aB_'", 1}, {"'a' =~ 'b'", 0}, {"'a' !~ 'A'", 0}, {"'a' !~ 'b'", 1},
        {"'a' < 'b'", 1},   {"'b' < 'a'", 0},  {"'a' < 'ab'", 1}, {"'a' <= 'a'", 1}, {"'b' <= 'a'", 0},
        {"'b' > 'a'", 1},   {"'a' > 'a'", 0},  {"'a' >= 'a'", 1}, {"'a' >= 'b'", 0},
        {"'\xC3\xA9' > 'z'", 1},  // bytes compare unsigned
        {"'x' =~ 'xy'", 0},
    });
}

TEST(ConditionEvaluator, GroupsAndComparisonsCombine) {
    expectResults({
        {"1, 1", 1}, {"1, 0", 0}, {"0, 1", 0},
        {"0; 1", 1}, {"0; 0", 0}, {"1; 0", 1},
        {"1, 0; 1, 1", 1}, {"1, 0; 0, 1", 0},
        {"0, 1; 1", 1},               // a comma binds tighter than a semicolon
        {"(0; 1), 1", 1}, {"(0; 1), 0", 0},
        {"(2 > 1) == 1", 1}, {"(2 < 1) == 0", 1}, {"((1, 1); 0) == 1", 1},
        {"(1", 1},                    // the closing parenthesis is optional
        {"'a' == 'a' , 2 >= 2 ; 0", 1},
    });
}

TEST(ConditionEvaluator, TextAfterACompleteComparisonIsIgnored) {
    expectResults({{"1 garbage", 1}, {"0 ; 1 ) 0", 1}, {"1 2", 1}, {"'a' 'b'", 1}, {"1) == 0", 1}});
}

TEST(ConditionEvaluator, ErrorsMakeTheWholeCondition) {
    expectResults({
        {"word", -1}, {"'a' = 'a'", -1}, {"1 = 1", -1}, {"1 ! 1", -1}, {"1 !< 1", -1},
        {"'a' == 1", -1}, {"1 == 'a'", -1}, {"5 > 'x'", -1},
        {"1 ==", -1}, {"-1", -1}, {" ", -1}, {"1,", -1}, {"1;", -1}, {"()", -1},
        {"1; word", -1},   // every group is evaluated, also after a true one
        {"(word) ; 1", -1},
    });
    EXPECT_EQ(evaluateExpandedCondition(nullptr), 1);
}

TEST(ConditionEvaluator, LongTextsCompareWhole) {
    const std::string a(3000, 'a');
    const std::string b = a + "b";
    EXPECT_EQ(evaluateExpandedCondition(("'" + a + "' < '" + b + "'").c_str()), 1);
    EXPECT_EQ(evaluateExpandedCondition(("'" + a + "' == '" + b + "'").c_str()), 0);
}

TEST(ConditionEvaluator, DeepNestingIsAnErrorNotACrash) {
    const std::string deep = std::string(100000, '(') + "1";
    EXPECT_EQ(evaluateExpandedCondition(deep.c_str()), -1);
    const std::string moderate = std::string(50, '(') + "1" + std::string(50, ')');
    EXPECT_EQ(evaluateExpandedCondition(moderate.c_str()), 1);
}

} // namespace
