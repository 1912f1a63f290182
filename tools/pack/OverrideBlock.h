// The packer's side of the installer's static command-line override block: 4,096 bytes in the stub's data
// that read "_INSTALL_STATIC_CMD_OVERRIDE_" and zeros until rules are written there. A rule says: when
// the command line holds one of the conditions (or always, without conditions), act as if the
// implications had been given too. `installer-pack build --override "CONDITIONS:IMPLICATIONS"` writes
// the rules; `list` shows the rules a file carries.
//
//   Pack::OverrideRule rule;
//   if (!Pack::parseOverrideRule("auto,quiet:gui=0,configFile=C:\\setup.xml", rule, error)) ...
//   if (!Pack::writeOverrideBlock(stub, {rule}, error)) ...
//
// Block layout (integers unsigned 32-bit little-endian, texts NUL-terminated): "ICO1", the rule count
// (1-32), then per rule its condition count (0-32), its implication count (1-32), the condition texts and
// the implication texts. A text is an option without its dash: "name=value", "name=" or "name".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

inline constexpr std::size_t kOverrideBlockSize = 4096;
inline constexpr std::size_t kMaxOverrideRules = 32;
inline constexpr std::size_t kMaxOverrideTexts = 32;

struct OverrideRule {
    std::vector<std::string> conditions;    // alternatives; none: the rule always applies
    std::vector<std::string> implications;  // at least one
};

// The block as an executable without rules carries it. Put together at run time, so that this code's own
// executable never holds a block that could be taken for a stub's.
std::vector<uint8_t> unwrittenOverrideBlock();

// "CONDITIONS:IMPLICATIONS": two lists of options split at the first ":", items separated by ","; the
// conditions may be empty (":gui=0,auto"). An item is an option as on the command line, its leading dashes
// optional ("gui=0", "-gui=0", "auto"); an item cannot hold ",", and a condition cannot hold ":".
bool parseOverrideRule(const std::string& text, OverrideRule& rule, std::string& error);

// The written block of the rules, kOverrideBlockSize bytes; fails when the rules break the counts or do not
// fit.
bool encodeOverrideBlock(const std::vector<OverrideRule>& rules, std::vector<uint8_t>& block, std::string& error);

// Finds the stub's one unwritten block and writes the rules there.
bool writeOverrideBlock(std::vector<uint8_t>& stub, const std::vector<OverrideRule>& rules, std::string& error);

enum class OverrideBlockState { Unwritten, Written, Absent };

// The block of an executable's bytes (the stub part of an installer file): its state and, when written,
// its rules. A written block is one that decodes whole and has only zeros after its last rule.
OverrideBlockState readOverrideBlock(std::span<const uint8_t> bytes, std::vector<OverrideRule>& rules);

// parseOverrideRule for each text, then writeOverrideBlock; nothing is written for no texts.
bool writeOverrideRules(const std::vector<std::string>& texts, std::vector<uint8_t>& stub, std::string& error);

// Lines for a listing of the executable part of an installer file: "override N: ..." per rule, or
// "override rules: none" (an unwritten block), or a line that it has no block.
std::string listOverrideRules(std::span<const uint8_t> executable);

// "when -a or -b=1: -gui=0 -auto", or "always: -gui=0"; control characters as \xHH.
std::string describeOverrideRule(const OverrideRule& rule);

} // namespace Pack
