// The static command-line override block: 4,096 bytes in the executable's data that the packaging step may
// fill with rules of the form "when the command line holds one of these options (with these values), act
// as if those options had been given too". An executable whose block was never written carries the text
// "_INSTALL_STATIC_CMD_OVERRIDE_" there and has no rules. CommandLineArguments::initArguments reads the
// block once, after the real command line, and applies what the rules imply on top of it.
//
// Written form, integers unsigned 32-bit little-endian, texts NUL-terminated, every byte inside the block:
//   "ICO1", overrideCount (1..32), then per rule: conditionCount (0..32), implicationCount (1..32),
//   the condition texts, the implication texts. A text is an option without its dash: "name=value",
//   "name=" (empty value) or "name" (no value); an empty text is invalid.
//
//   OverrideList rules;
//   if (CommandLineOverride::isPresent() && !CommandLineOverride::readStaticOverrides(rules, error)) {
//       GrowableArray<CmdParamPair> implied(100);
//       CommandLineOverride::evaluate(rules, implied, parameters);
//   }
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/CmdParamList.h"
#include "core/ErrorChain.h"
#include "core/GrowableArray.h"

// One rule: it applies when any of its conditions holds (or always, without conditions).
struct OverrideRecord {
    GrowableArray<CmdParamPair> conditions{CmdParamList::kGrowthStep};
    GrowableArray<CmdParamPair> implications{CmdParamList::kGrowthStep};
};

using OverrideList = GrowableArray<OverrideRecord>;

namespace CommandLineOverride {

inline constexpr size_t kBlockSize = 4096;
inline constexpr uint32_t kMaxOverrides = 32;
inline constexpr uint32_t kMaxParams = 32;
inline constexpr char kMagic[] = "ICO1";

// True when this executable's block has been written (it begins with "ICO1").
bool isPresent();

// readOverrides over this executable's block.
KUtils::ErrorRecord* readStaticOverrides(OverrideList& list, KUtils::ErrorRecord*& error);

// Fills `list` from a block of `size` bytes. Every count and every text is checked against the bytes
// there are: a block that claims more than it holds is an error, never a read past its end. Returns
// `error` (empty on success); on failure the list may hold the records read before the fault.
KUtils::ErrorRecord* readOverrides(OverrideList& list, KUtils::ErrorRecord*& error, const uint8_t* buffer,
                                   size_t size);

// Appends the implications of every rule that applies to the command line, in block order. A condition
// {name, value} holds when the command line has a parameter of that name (case ignored) and, for the last
// such parameter, the condition has no value or an empty one, or the parameter's value is not empty and
// equals the condition's (case ignored).
void evaluate(const OverrideList& list, GrowableArray<CmdParamPair>& output, const CmdParamList& parameters);

} // namespace CommandLineOverride

// Appends `count` pairs read from the NUL-terminated texts at `start` (at most `available` bytes) to
// `pairs`; `consumed` gets the bytes they took. Returns `error`: an empty text, or one that does not end
// within `available`, is an error.
KUtils::ErrorRecord* readParamList(GrowableArray<CmdParamPair>& pairs, const uint8_t* start, size_t available,
                                   uint32_t count, size_t& consumed, KUtils::ErrorRecord*& error);
