#include "core/RegularExpression.h"

#include <algorithm>
#include <limits>

namespace KUtils {

namespace {

using Instruction = RegularExpression::Instruction;
using Op = RegularExpression::Op;
using CharClass = RegularExpression::CharClass;
using Code = std::vector<Instruction>;
using Ranges = std::vector<std::pair<char16_t, char16_t>>;

constexpr int32_t kUnbounded = -1;
constexpr int32_t kCountLimit = 100000; // counts above it are refused by the program size anyway

const Ranges kDigits = {{u'0', u'9'}};
const Ranges kWordUnits = {{u'0', u'9'}, {u'A', u'Z'}, {u'_', u'_'}, {u'a', u'z'}};
const Ranges kSpaces = {{u'\t', u'\r'},   {u' ', u' '},     {0x00A0, 0x00A0}, {0x1680, 0x1680},
                        {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F},
                        {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};

bool isLineTerminator(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == 0x2028 || unit == 0x2029;
}

bool isWordUnit(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || unit == u'_' ||
           (unit >= u'a' && unit <= u'z');
}

int hexValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// The units that none of the ranges holds.
Ranges complement(Ranges ranges) {
    std::sort(ranges.begin(), ranges.end());
    Ranges result;
    uint32_t next = 0;
    for (const auto& [low, high] : ranges) {
        if (low > next)
            result.emplace_back(static_cast<char16_t>(next), static_cast<char16_t>(low - 1));
        next = std::max<uint32_t>(next, static_cast<uint32_t>(high) + 1);
    }
    if (next <= 0xFFFF)
        result.emplace_back(static_cast<char16_t>(next), static_cast<char16_t>(0xFFFF));
    return result;
}

Instruction instruction(Op op, int32_t first = 0, int32_t second = 0) {
    Instruction made;
    made.op = op;
    made.first = first;
    made.second = second;
    return made;
}

// A recursive-descent parser that emits the program as it goes. Jumps are relative, so a fragment can be
// copied as it stands (counted repetition) or wrapped (alternation, quantifiers).
class Parser {
public:
    Parser(std::u16string_view pattern, std::vector<CharClass>& classes)
        : pattern_(pattern), classes_(classes) {}

    bool parse(Code& program, std::string& reason) {
        if (disjunction(program) && position_ < pattern_.size())
            fail("unmatched ')'");
        if (error_.empty() && program.size() + 1 > RegularExpression::kMaxProgramSize)
            fail("the expression is too large");
        program.push_back(instruction(Op::Match));
        reason = error_;
        return error_.empty();
    }

private:
    bool atEnd() const { return position_ >= pattern_.size(); }
    char16_t peek(size_t ahead = 0) const {
        return position_ + ahead < pattern_.size() ? pattern_[position_ + ahead] : u'\0';
    }
    bool fail(const char* reason) {
        if (error_.empty())
            error_ = reason;
        return false;
    }
    bool append(Code& out, const Code& fragment) {
        if (out.size() + fragment.size() > RegularExpression::kMaxProgramSize)
            return fail("the expression is too large");
        out.insert(out.end(), fragment.begin(), fragment.end());
        return true;
    }

    bool disjunction(Code& out);
    bool alternative(Code& out);
    bool term(Code& out);
    bool atom(Code& out);
    bool group(Code& out);
    bool quantifier(int32_t& minimum, int32_t& maximum);
    bool braces(int32_t& minimum, int32_t& maximum);
    bool number(int32_t& value);
    bool repeat(Code& out, const Code& fragment, int32_t minimum, int32_t maximum);
    bool characterClass(Code& out);
    bool classEscape(char16_t letter, Ranges& ranges) const;
    char16_t characterEscape();
    void emitClass(Code& out, Ranges ranges, bool negated);

    std::u16string_view pattern_;
    std::vector<CharClass>& classes_;
    size_t position_ = 0;
    int32_t depth_ = 0;
    std::string error_;
};

bool Parser::disjunction(Code& out) {
    std::vector<Code> alternatives(1);
    if (!alternative(alternatives.back()))
        return false;
    while (peek() == u'|' && !atEnd()) {
        ++position_;
        alternatives.emplace_back();
        if (!alternative(alternatives.back()))
            return false;
    }
    // Split to this alternative or the next; each but the last jumps over the rest when it is done.
    size_t total = alternatives.back().size();
    for (size_t i = 0; i + 1 < alternatives.size(); ++i)
        total += alternatives[i].size() + 2;
    if (out.size() + total > RegularExpression::kMaxProgramSize)
        return fail("the expression is too large");
    size_t emitted = 0;
    for (size_t i = 0; i < alternatives.size(); ++i) {
        const Code& alternative = alternatives[i];
        const bool last = i + 1 == alternatives.size();
        if (!last) {
            out.push_back(instruction(Op::Split, 1, static_cast<int32_t>(alternative.size() + 2)));
            ++emitted;
        }
        out.insert(out.end(), alternative.begin(), alternative.end());
        emitted += alternative.size();
        if (!last) {
            out.push_back(instruction(Op::Jump, static_cast<int32_t>(total - emitted)));
            ++emitted;
        }
    }
    return true;
}

bool Parser::alternative(Code& out) {
    while (!atEnd() && peek() != u'|' && peek() != u')') {
        if (!term(out))
            return false;
    }
    return true;
}

bool Parser::term(Code& out) {
    const char16_t unit = peek();
    if (unit == u'^' || unit == u'$') {
        ++position_;
        out.push_back(instruction(unit == u'^' ? Op::LineStart : Op::LineEnd));
        return true;
    }
    if (unit == u'\\' && (peek(1) == u'b' || peek(1) == u'B')) {
        out.push_back(instruction(peek(1) == u'b' ? Op::WordBoundary : Op::NotWordBoundary));
        position_ += 2;
        return true;
    }
    Code fragment;
    if (!atom(fragment))
        return false;
    int32_t minimum = 1;
    int32_t maximum = 1;
    if (!quantifier(minimum, maximum))
        return append(out, fragment);
    if (peek() == u'?') // lazy: the same strings match as a whole
        ++position_;
    return repeat(out, fragment, minimum, maximum);
}

bool Parser::atom(Code& out) {
    const char16_t unit = peek();
    switch (unit) {
    case u'(':
        return group(out);
    case u'.':
        ++position_;
        out.push_back(instruction(Op::Any));
        return true;
    case u'[':
        return characterClass(out);
    case u'*':
    case u'+':
    case u'?':
        return fail("nothing to repeat");
    case u'{': {
        int32_t minimum = 0;
        int32_t maximum = 0;
        if (braces(minimum, maximum))
            return fail("nothing to repeat");
        break; // a brace that opens no count stands for itself
    }
    case u'\\': {
        ++position_;
        if (atEnd())
            return fail("the expression ends with a backslash");
        Ranges ranges;
        if (classEscape(peek(), ranges)) {
            const char16_t letter = peek();
            ++position_;
            emitClass(out, ranges, letter == u'D' || letter == u'S' || letter == u'W');
            return true;
        }
        if (peek() >= u'1' && peek() <= u'9')
            return fail("back-references are not supported");
        Instruction literal = instruction(Op::Char);
        literal.unit = characterEscape();
        out.push_back(literal);
        return true;
    }
    default:
        break;
    }
    ++position_;
    Instruction literal = instruction(Op::Char);
    literal.unit = unit;
    out.push_back(literal);
    return true;
}

bool Parser::group(Code& out) {
    ++position_;
    if (peek() == u'?') {
        if (peek(1) != u':')
            return fail("look-ahead and named groups are not supported");
        position_ += 2;
    }
    if (++depth_ > RegularExpression::kMaxNesting)
        return fail("groups are nested too deeply");
    if (!disjunction(out))
        return false;
    if (peek() != u')' || atEnd())
        return fail("missing ')'");
    ++position_;
    --depth_;
    return true;
}

bool Parser::quantifier(int32_t& minimum, int32_t& maximum) {
    switch (peek()) {
    case u'*':
        minimum = 0;
        maximum = kUnbounded;
        break;
    case u'+':
        minimum = 1;
        maximum = kUnbounded;
        break;
    case u'?':
        minimum = 0;
        maximum = 1;
        break;
    case u'{':
        return braces(minimum, maximum) && error_.empty();
    default:
        return false;
    }
    if (atEnd())
        return false;
    ++position_;
    return true;
}

// "{n}", "{n,}" or "{n,m}" at the current position: consumed and true; anything else leaves it.
bool Parser::braces(int32_t& minimum, int32_t& maximum) {
    const size_t start = position_;
    ++position_;
    if (!number(minimum)) {
        position_ = start;
        return false;
    }
    maximum = minimum;
    if (peek() == u',') {
        ++position_;
        maximum = kUnbounded;
        if (peek() != u'}' && !number(maximum)) {
            position_ = start;
            return false;
        }
    }
    if (peek() != u'}' || atEnd()) {
        position_ = start;
        return false;
    }
    ++position_;
    if (maximum != kUnbounded && maximum < minimum)
        fail("numbers out of order in a {} quantifier");
    return true;
}

bool Parser::number(int32_t& value) {
    if (peek() < u'0' || peek() > u'9' || atEnd())
        return false;
    value = 0;
    while (!atEnd() && peek() >= u'0' && peek() <= u'9') {
        value = std::min(kCountLimit, value * 10 + (peek() - u'0'));
        ++position_;
    }
    return true;
}

bool Parser::repeat(Code& out, const Code& fragment, int32_t minimum, int32_t maximum) {
    if (!error_.empty())
        return false;
    const int32_t length = static_cast<int32_t>(fragment.size());
    const int32_t copies = maximum == kUnbounded && minimum > 0 ? minimum - 1 : minimum;
    for (int32_t i = 0; i < copies; ++i) {
        if (!append(out, fragment))
            return false;
    }
    Code tail;
    if (maximum == kUnbounded && minimum > 0) {
        tail = fragment; // one more copy, then back to it as often as wanted
        tail.push_back(instruction(Op::Split, -length, 1));
    } else if (maximum == kUnbounded) {
        tail.push_back(instruction(Op::Split, 1, length + 2));
        tail.insert(tail.end(), fragment.begin(), fragment.end());
        tail.push_back(instruction(Op::Jump, -(length + 1)));
    } else {
        for (int32_t i = minimum; i < maximum; ++i) {
            tail.push_back(instruction(Op::Split, 1, length + 1));
            tail.insert(tail.end(), fragment.begin(), fragment.end());
            if (tail.size() > RegularExpression::kMaxProgramSize)
                return fail("the expression is too large");
        }
    }
    return append(out, tail);
}

bool Parser::classEscape(char16_t letter, Ranges& ranges) const {
    switch (letter) {
    case u'd':
    case u'D':
        ranges = kDigits;
        return true;
    case u's':
    case u'S':
        ranges = kSpaces;
        return true;
    case u'w':
    case u'W':
        ranges = kWordUnits;
        return true;
    default:
        return false;
    }
}

// The unit of an escape whose letter is at the current position (consumed with what belongs to it).
char16_t Parser::characterEscape() {
    const char16_t letter = peek();
    ++position_;
    static constexpr std::u16string_view kLetters = u"tnvfr0";
    static constexpr std::u16string_view kUnits = u"\t\n\v\f\r\0";
    if (const size_t found = kLetters.find(letter); found != std::u16string_view::npos)
        return kUnits[found];
    switch (letter) {
    case u'c':
        if ((peek() >= u'a' && peek() <= u'z') || (peek() >= u'A' && peek() <= u'Z')) {
            const char16_t control = static_cast<char16_t>(peek() % 32);
            ++position_;
            return control;
        }
        --position_; // "\c" without a letter is a backslash followed by "c"
        return u'\\';
    case u'x':
    case u'u': {
        const size_t digits = letter == u'x' ? 2 : 4;
        uint32_t value = 0;
        for (size_t i = 0; i < digits; ++i) {
            const int digit = hexValue(peek(i));
            if (digit < 0 || position_ + i >= pattern_.size())
                return letter;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        position_ += digits;
        return static_cast<char16_t>(value);
    }
    default:
        return letter;
    }
}

bool Parser::characterClass(Code& out) {
    ++position_;
    bool negated = false;
    if (peek() == u'^' && !atEnd()) {
        negated = true;
        ++position_;
    }
    Ranges ranges;
    // One member: a unit (set in `unit`) or a class escape (added to `ranges` at once).
    auto member = [&](char16_t& unit) {
        if (peek() != u'\\') {
            unit = peek();
            ++position_;
            return true;
        }
        ++position_;
        Ranges escaped;
        if (classEscape(peek(), escaped)) {
            const char16_t letter = peek();
            ++position_;
            if (letter == u'D' || letter == u'S' || letter == u'W')
                escaped = complement(escaped);
            ranges.insert(ranges.end(), escaped.begin(), escaped.end());
            return false;
        }
        unit = peek() == u'b'   ? (++position_, u'\b')
               : peek() == u'-' ? (++position_, u'-')
                                : characterEscape();
        return true;
    };
    while (!atEnd() && peek() != u']') {
        char16_t low = 0;
        if (!member(low))
            continue;
        if (peek() != u'-' || peek(1) == u']' || position_ + 1 >= pattern_.size()) {
            ranges.emplace_back(low, low);
            continue;
        }
        ++position_;
        char16_t high = 0;
        if (!member(high)) { // "[a-\d]": the dash stands for itself
            ranges.emplace_back(low, low);
            ranges.emplace_back(u'-', u'-');
            continue;
        }
        if (high < low)
            return fail("range out of order in a character class");
        ranges.emplace_back(low, high);
    }
    if (atEnd())
        return fail("missing ']'");
    ++position_;
    emitClass(out, std::move(ranges), negated);
    return true;
}

void Parser::emitClass(Code& out, Ranges ranges, bool negated) {
    CharClass made;
    made.ranges = std::move(ranges);
    made.negated = negated;
    classes_.push_back(std::move(made));
    Instruction member = instruction(Op::Class);
    member.index = static_cast<uint32_t>(classes_.size() - 1);
    out.push_back(member);
}

} // namespace

bool RegularExpression::CharClass::contains(char16_t unit) const {
    bool inside = false;
    for (const auto& [low, high] : ranges) {
        if (unit >= low && unit <= high) {
            inside = true;
            break;
        }
    }
    return inside != negated;
}

bool RegularExpression::compile(std::u16string_view pattern, std::string& reason) {
    program_.clear();
    classes_.clear();
    compiled_ = Parser(pattern, classes_).parse(program_, reason);
    if (!compiled_) {
        program_.clear();
        classes_.clear();
    }
    return compiled_;
}

bool RegularExpression::matchesWhole(std::u16string_view text) const {
    if (!compiled_)
        return false;
    constexpr size_t kNotListed = std::numeric_limits<size_t>::max();
    std::vector<size_t> listedAt(program_.size(), kNotListed);
    std::vector<uint32_t> current, next, pending;
    // Adds the thread at `start` and every thread it reaches without reading, at text position `at`.
    auto add = [&](std::vector<uint32_t>& list, uint32_t start, size_t at) {
        pending.push_back(start);
        while (!pending.empty()) {
            const uint32_t pc = pending.back();
            pending.pop_back();
            if (listedAt[pc] == at)
                continue;
            listedAt[pc] = at;
            const Instruction& step = program_[pc];
            const bool before = at > 0 && isWordUnit(text[at - 1]);
            const bool after = at < text.size() && isWordUnit(text[at]);
            switch (step.op) {
            case Op::Jump:
                pending.push_back(static_cast<uint32_t>(pc + step.first));
                break;
            case Op::Split:
                pending.push_back(static_cast<uint32_t>(pc + step.second));
                pending.push_back(static_cast<uint32_t>(pc + step.first));
                break;
            case Op::LineStart:
            case Op::LineEnd:
            case Op::WordBoundary:
            case Op::NotWordBoundary:
                if ((step.op == Op::LineStart && at == 0) || (step.op == Op::LineEnd && at == text.size()) ||
                    (step.op == Op::WordBoundary && before != after) ||
                    (step.op == Op::NotWordBoundary && before == after))
                    pending.push_back(pc + 1);
                break;
            default:
                list.push_back(pc);
                break;
            }
        }
    };
    add(current, 0, 0);
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        next.clear();
        for (const uint32_t pc : current) {
            const Instruction& step = program_[pc];
            const bool reads = (step.op == Op::Char && step.unit == unit) ||
                               (step.op == Op::Class && classes_[step.index].contains(unit)) ||
                               (step.op == Op::Any && !isLineTerminator(unit));
            if (reads)
                add(next, pc + 1, at + 1);
        }
        current.swap(next);
        if (current.empty())
            return false;
    }
    for (const uint32_t pc : current) {
        if (program_[pc].op == Op::Match)
            return true;
    }
    return false;
}

} // namespace KUtils
