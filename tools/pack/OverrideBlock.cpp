#include "tools/pack/OverrideBlock.h"

#include <algorithm>
#include <cstring>

#include "package/PackageFormat.h"

namespace Pack {

namespace {

constexpr uint8_t kMagic[4] = {'I', 'C', 'O', '1'};

std::string withoutDashes(const std::string& item) {
    std::size_t start = 0;
    while (start < 2 && start < item.size() && item[start] == '-')
        ++start;
    return item.substr(start);
}

bool splitItems(const std::string& list, const char* what, std::vector<std::string>& items, std::string& error) {
    items.clear();
    if (list.empty())
        return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string item = withoutDashes(list.substr(start, comma == std::string::npos ? std::string::npos
                                                                                            : comma - start));
        if (item.empty() || item[0] == '=') {
            error = std::string("an override ") + what + " has no option name in \"" + list + "\"";
            return false;
        }
        items.push_back(item);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

void appendText(std::vector<uint8_t>& block, const std::string& text) {
    block.insert(block.end(), text.begin(), text.end());
    block.push_back(0);
}

// The texts of one list at `position`; false when one runs past `end` or is empty.
bool readTexts(std::span<const uint8_t> bytes, std::size_t& position, std::size_t end, uint32_t count,
               std::vector<std::string>& texts) {
    for (uint32_t i = 0; i < count; ++i) {
        const auto begin = bytes.begin() + std::ptrdiff_t(position);
        const auto stop = std::find(begin, bytes.begin() + std::ptrdiff_t(end), uint8_t(0));
        if (stop == bytes.begin() + std::ptrdiff_t(end) || stop == begin)
            return false;
        texts.emplace_back(begin, stop);
        position += texts.back().size() + 1;
    }
    return true;
}

// The rules of a block at `start`, which has `end - start` bytes; false unless it decodes whole with zeros
// after it.
bool decodeBlock(std::span<const uint8_t> bytes, std::size_t start, std::vector<OverrideRule>& rules) {
    const std::size_t end = std::min(bytes.size(), start + kOverrideBlockSize);
    std::size_t position = start + 4;
    const auto count = [&](uint32_t& value) {
        if (position + 4 > end)
            return false;
        value = PackageFormat::getU32(bytes, position);
        position += 4;
        return true;
    };
    uint32_t ruleCount = 0;
    if (!count(ruleCount) || ruleCount == 0 || ruleCount > kMaxOverrideRules)
        return false;
    rules.clear();
    for (uint32_t i = 0; i < ruleCount; ++i) {
        uint32_t conditions = 0;
        uint32_t implications = 0;
        if (!count(conditions) || !count(implications) || conditions > kMaxOverrideTexts || implications == 0 ||
            implications > kMaxOverrideTexts)
            return false;
        OverrideRule& rule = rules.emplace_back();
        if (!readTexts(bytes, position, end, conditions, rule.conditions) ||
            !readTexts(bytes, position, end, implications, rule.implications))
            return false;
    }
    return std::all_of(bytes.begin() + std::ptrdiff_t(position), bytes.begin() + std::ptrdiff_t(end),
                       [](uint8_t byte) { return byte == 0; });
}

std::size_t find(std::span<const uint8_t> haystack, std::size_t from, std::span<const uint8_t> needle) {
    const auto found = std::search(haystack.begin() + std::ptrdiff_t(from), haystack.end(), needle.begin(), needle.end());
    return found == haystack.end() ? std::string::npos : std::size_t(found - haystack.begin());
}

// Control characters of a file's text as \xHH, so that a listing line stays one line.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::vector<uint8_t> unwrittenOverrideBlock() {
    static constexpr const char* kParts[] = {"_INSTALL_STATIC", "_CMD_OVERRIDE_"};
    std::vector<uint8_t> head(kOverrideBlockSize, 0);
    std::size_t used = 0;
    for (const char* part : kParts) {
        for (const char* c = part; *c; ++c)
            head[used++] = uint8_t(*c);
    }
    return head;
}

bool parseOverrideRule(const std::string& text, OverrideRule& rule, std::string& error) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        error = "an override is CONDITIONS:IMPLICATIONS, not \"" + text + "\"";
        return false;
    }
    rule = {};
    if (!splitItems(text.substr(0, colon), "condition", rule.conditions, error) ||
        !splitItems(text.substr(colon + 1), "implication", rule.implications, error))
        return false;
    if (rule.implications.empty()) {
        error = "an override implies no option in \"" + text + "\"";
        return false;
    }
    if (rule.conditions.size() > kMaxOverrideTexts || rule.implications.size() > kMaxOverrideTexts) {
        error = "an override has more than 32 conditions or implications in \"" + text + "\"";
        return false;
    }
    return true;
}

bool encodeOverrideBlock(const std::vector<OverrideRule>& rules, std::vector<uint8_t>& block, std::string& error) {
    if (rules.empty() || rules.size() > kMaxOverrideRules) {
        error = "an installer carries 1 to 32 override rules, not " + std::to_string(rules.size());
        return false;
    }
    block.assign(std::begin(kMagic), std::end(kMagic));
    PackageFormat::appendU32(block, uint32_t(rules.size()));
    for (const OverrideRule& rule : rules) {
        if (rule.implications.empty() || rule.implications.size() > kMaxOverrideTexts ||
            rule.conditions.size() > kMaxOverrideTexts) {
            error = "an override rule has 0 to 32 conditions and 1 to 32 implications";
            return false;
        }
        PackageFormat::appendU32(block, uint32_t(rule.conditions.size()));
        PackageFormat::appendU32(block, uint32_t(rule.implications.size()));
        for (const std::string& text : rule.conditions)
            appendText(block, text);
        for (const std::string& text : rule.implications)
            appendText(block, text);
    }
    if (block.size() > kOverrideBlockSize) {
        error = "the override rules take " + std::to_string(block.size()) + " bytes; the block holds " +
                std::to_string(kOverrideBlockSize);
        return false;
    }
    block.resize(kOverrideBlockSize, 0);
    return true;
}

bool writeOverrideBlock(std::vector<uint8_t>& stub, const std::vector<OverrideRule>& rules, std::string& error) {
    const std::vector<uint8_t> head = unwrittenOverrideBlock();
    const std::size_t position = find(stub, 0, head);
    if (position == std::string::npos) {
        error = "the stub has no unwritten command-line override block";
        return false;
    }
    if (find(stub, position + 1, head) != std::string::npos) {
        error = "the stub has more than one command-line override block";
        return false;
    }
    std::vector<uint8_t> block;
    if (!encodeOverrideBlock(rules, block, error))
        return false;
    std::copy(block.begin(), block.end(), stub.begin() + std::ptrdiff_t(position));
    return true;
}

OverrideBlockState readOverrideBlock(std::span<const uint8_t> bytes, std::vector<OverrideRule>& rules) {
    rules.clear();
    if (find(bytes, 0, unwrittenOverrideBlock()) != std::string::npos)
        return OverrideBlockState::Unwritten;
    for (std::size_t at = find(bytes, 0, kMagic); at != std::string::npos; at = find(bytes, at + 1, kMagic)) {
        if (decodeBlock(bytes, at, rules))
            return OverrideBlockState::Written;
    }
    rules.clear();
    return OverrideBlockState::Absent;
}

bool writeOverrideRules(const std::vector<std::string>& texts, std::vector<uint8_t>& stub, std::string& error) {
    if (texts.empty())
        return true;
    std::vector<OverrideRule> rules(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!parseOverrideRule(texts[i], rules[i], error))
            return false;
    }
    return writeOverrideBlock(stub, rules, error);
}

std::string listOverrideRules(std::span<const uint8_t> executable) {
    std::vector<OverrideRule> rules;
    switch (readOverrideBlock(executable, rules)) {
    case OverrideBlockState::Unwritten:
        return "override rules: none\n";
    case OverrideBlockState::Absent:
        return "override rules: the executable has no override block\n";
    case OverrideBlockState::Written:
        break;
    }
    std::string listing;
    for (std::size_t i = 0; i < rules.size(); ++i)
        listing += "override " + std::to_string(i + 1) + ": " + describeOverrideRule(rules[i]) + "\n";
    return listing;
}

std::string describeOverrideRule(const OverrideRule& rule) {
    std::string text;
    for (const std::string& condition : rule.conditions)
        text += (text.empty() ? "when -" : " or -") + printable(condition);
    text += text.empty() ? "always:" : ":";
    for (const std::string& implication : rule.implications)
        text += " -" + printable(implication);
    return text;
}

} // namespace Pack
