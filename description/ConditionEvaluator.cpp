#include "description/ConditionEvaluator.h"

#include <cstddef>
#include <cstring>

namespace {

// Nesting of parentheses deeper than this is an error rather than a risk to the stack.
constexpr int kMaxNesting = 200;

enum class Operator { None, Equal, NotEqual, EqualIgnoringCase, NotEqualIgnoringCase, Less, LessOrEqual,
                      Greater, GreaterOrEqual };

struct Operand {
    bool isText = false;
    int32_t number = 0;
    const char* text = nullptr;
    size_t length = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigitValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(const Operand& left, const Operand& right) {
    if (left.length != right.length)
        return false;
    for (size_t i = 0; i < left.length; ++i) {
        if (lowerAscii(left.text[i]) != lowerAscii(right.text[i]))
            return false;
    }
    return true;
}

// Byte-wise order of two texts (unsigned bytes; a text before its own extensions).
int compareTexts(const Operand& left, const Operand& right) {
    const size_t common = left.length < right.length ? left.length : right.length;
    const int order = common ? std::memcmp(left.text, right.text, common) : 0;
    if (order != 0)
        return order;
    return left.length < right.length ? -1 : left.length > right.length ? 1 : 0;
}

// Two's-complement 32-bit arithmetic without signed overflow.
int32_t wrap(uint32_t value) { return static_cast<int32_t>(value); }
int32_t wrappingDifference(int32_t left, int32_t right) {
    return wrap(static_cast<uint32_t>(left) - static_cast<uint32_t>(right));
}

class ConditionParser {
public:
    explicit ConditionParser(const char* text) : p_(text) {}

    int32_t evaluate() {
        const bool result = parseCondition();
        return failed_ ? -1 : result ? 1 : 0;
    }

private:
    void skipBlanks() {
        while (*p_ == ' ' || *p_ == '\t')
            ++p_;
    }

    bool fail() {
        failed_ = true;
        return false;
    }

    bool parseCondition() {
        bool any = false;
        for (;;) {
            const bool group = parseGroup();
            if (failed_)
                return false;
            any = any || group;
            skipBlanks();
            if (*p_ != ';')
                return any;
            ++p_;
        }
    }

    bool parseGroup() {
        bool all = true;
        for (;;) {
            const bool comparison = parseComparison();
            if (failed_)
                return false;
            all = all && comparison;
            skipBlanks();
            if (*p_ != ',')
                return all;
            ++p_;
        }
    }

    bool parseComparison() {
        Operand left;
        if (!parseOperand(left))
            return false;
        skipBlanks();
        const Operator op = parseOperator();
        if (failed_)
            return false;
        if (op == Operator::None)
            return left.isText || left.number != 0;
        Operand right;
        if (!parseOperand(right))
            return false;
        if (left.isText != right.isText)
            return fail();
        return left.isText ? compare(op, left, right) : compare(op, left.number, right.number);
    }

    bool compare(Operator op, const Operand& left, const Operand& right) {
        switch (op) {
        case Operator::EqualIgnoringCase:
            return equalIgnoringCase(left, right);
        case Operator::NotEqualIgnoringCase:
            return !equalIgnoringCase(left, right);
        default:
            return holds(op, compareTexts(left, right));
        }
    }

    bool compare(Operator op, int32_t left, int32_t right) {
        if (op == Operator::EqualIgnoringCase || op == Operator::NotEqualIgnoringCase)
            return fail();
        if (op == Operator::Equal)
            return left == right;
        if (op == Operator::NotEqual)
            return left != right;
        return holds(op, wrappingDifference(left, right));
    }

    // Whether an order (negative, zero, positive) satisfies an operator.
    static bool holds(Operator op, int32_t order) {
        switch (op) {
        case Operator::Equal:
            return order == 0;
        case Operator::NotEqual:
            return order != 0;
        case Operator::Less:
            return order < 0;
        case Operator::LessOrEqual:
            return order < 1;
        case Operator::Greater:
            return order > 0;
        case Operator::GreaterOrEqual:
            return order >= 0;
        default:
            return false;
        }
    }

    Operator parseOperator() {
        const char first = p_[0];
        const char second = first ? p_[1] : '\0';
        Operator op = Operator::None;
        size_t length = 2;
        if (first == '=') {
            op = second == '=' ? Operator::Equal : second == '~' ? Operator::EqualIgnoringCase : Operator::None;
        } else if (first == '!') {
            op = second == '=' ? Operator::NotEqual : second == '~' ? Operator::NotEqualIgnoringCase : Operator::None;
        } else if (first == '<' || first == '>') {
            const bool orEqual = second == '=';
            length = orEqual ? 2 : 1;
            op = first == '<' ? (orEqual ? Operator::LessOrEqual : Operator::Less)
                              : (orEqual ? Operator::GreaterOrEqual : Operator::Greater);
        } else {
            return Operator::None;
        }
        if (op == Operator::None) {
            fail();  // a lone '=' or a '!' that starts no operator
            return op;
        }
        p_ += length;
        return op;
    }

    bool parseOperand(Operand& operand) {
        skipBlanks();
        if (*p_ == '(') {
            ++p_;
            if (++nesting_ > kMaxNesting)
                return fail();
            const bool inner = parseCondition();
            --nesting_;
            if (failed_)
                return false;
            skipBlanks();
            if (*p_ == ')')
                ++p_;
            operand.number = inner ? 1 : 0;
            return true;
        }
        if (*p_ == '\'') {
            operand.isText = true;
            operand.text = ++p_;
            while (*p_ && *p_ != '\'')
                ++p_;
            operand.length = static_cast<size_t>(p_ - operand.text);
            if (*p_)
                ++p_;
            return true;
        }
        if (isDigit(*p_)) {
            operand.number = parseNumber();
            return true;
        }
        return fail();
    }

    int32_t parseNumber() {
        uint32_t value = 0;
        if (*p_ != '0') {
            while (isDigit(*p_))
                value = value * 10u + static_cast<uint32_t>(*p_++ - '0');
            return wrap(value);
        }
        ++p_;
        if (*p_ == 'x' || *p_ == 'X') {
            ++p_;
            int used = 0;
            for (int digit; (digit = hexDigitValue(*p_)) >= 0; ++p_) {
                if (used++ < 8)
                    value = value * 16u + static_cast<uint32_t>(digit);
            }
            return value > 0x7FFFFFFFu ? INT32_MAX : wrap(value);
        }
        // A leading 0 reads the rest in base 8, each further decimal digit counting as value x 8 + digit.
        while (isDigit(*p_))
            value = value * 8u + static_cast<uint32_t>(*p_++ - '0');
        return wrap(value);
    }

    const char* p_;
    bool failed_ = false;
    int nesting_ = 0;
};

} // namespace

int32_t evaluateExpandedCondition(const char* text) {
    if (!text)
        return 1;
    return ConditionParser(text).evaluate();
}
