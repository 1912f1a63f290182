// RegularExpression: an expression of the ECMAScript grammar over UTF-16 units, case-sensitive, tested
// against a whole text. The expression is compiled into a small program that is run over the text once,
// every alternative in step (no backtracking): time grows with text length x expression size and no
// recursion follows the text, so a text of any length is matched in bounded stack. Back-references and
// look-ahead groups, which need backtracking, are refused when compiling.
//
//   KUtils::RegularExpression expression;
//   std::string reason;
//   if (!expression.compile(u"Product [0-9]+", reason)) ...
//   bool taken = expression.matchesWhole(u"Product 10");
//
// Supported: literals and escapes (\t \n \v \f \r \0 \cX \xHH \uHHHH, any other escaped character as
// itself), ".", classes "[...]" and "[^...]" with ranges, \d \D \s \S \w \W, the anchors "^" "$" \b \B,
// groups "(...)" and "(?:...)", "|", and the quantifiers * + ? {n} {n,} {n,m}, each also lazy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KUtils {

class RegularExpression {
public:
    // Limits of a compiled expression: group nesting and program size (counted repetitions are copies).
    static constexpr int32_t kMaxNesting = 100;
    static constexpr size_t kMaxProgramSize = 100000;

    // False, with the reason, when the expression does not compile; the expression then matches nothing.
    bool compile(std::u16string_view pattern, std::string& reason);
    // True when the whole text matches (not only a part of it).
    bool matchesWhole(std::u16string_view text) const;

    enum class Op : uint8_t {
        Char,
        Class,
        Any,
        Split,
        Jump,
        LineStart,
        LineEnd,
        WordBoundary,
        NotWordBoundary,
        Match
    };
    struct Instruction {
        Op op = Op::Match;
        char16_t unit = 0;  // Char
        uint32_t index = 0; // Class: the class
        int32_t first = 0;  // Split, Jump: relative target
        int32_t second = 0; // Split: relative second target
    };
    struct CharClass {
        std::vector<std::pair<char16_t, char16_t>> ranges;
        bool negated = false;
        bool contains(char16_t unit) const;
    };

private:
    std::vector<Instruction> program_;
    std::vector<CharClass> classes_;
    bool compiled_ = false;
};

} // namespace KUtils
