#include "app/CommandLineOverride.h"

#include <cstring>
#include <vector>

#include "app/StaticOverrideBlock.h"
#include "core/PBufStream.h"
#include "description/DescriptionAttributes.h"

namespace {

constexpr const char* kReaderSource = "CommandLineOverride::readOverrides";

// A 32-bit little-endian number of the stream; 0 when the stream cannot supply it.
uint32_t readCount(PBufStream& stream) {
    uint8_t bytes[4] = {};
    KUtils::ErrorRecord* error = nullptr;
    if (stream.ReadBuffer(error, bytes, sizeof bytes)) {
        KUtils::releaseError(error);
        return 0;
    }
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool equalsOrBothEmpty(const char* a, const char* b) {
    return equalsNoCase(a ? a : "", b ? b : "");
}

bool conditionHolds(const CmdParamPair& condition, const CmdParamList& parameters) {
    int last = -1;
    for (int found = parameters.findIndex(condition.name, -1); found >= 0;
         found = parameters.findIndex(condition.name, found))
        last = found;
    if (last < 0)
        return false;
    if (!condition.value || !*condition.value)
        return true;
    const CmdParamPair* parameter = parameters.getPair(last);
    return parameter->value && *parameter->value && equalsOrBothEmpty(parameter->value, condition.value);
}

bool ruleApplies(const OverrideRecord& rule, const CmdParamList& parameters) {
    if (rule.conditions.count == 0)
        return true;
    for (const CmdParamPair& condition : rule.conditions) {
        if (conditionHolds(condition, parameters))
            return true;
    }
    return false;
}

// One record from the stream's position; the stream is left after it.
KUtils::ErrorRecord* readRecord(OverrideRecord& record, PBufStream& stream, const uint8_t* block, size_t size,
                                KUtils::ErrorRecord*& error) {
    const uint32_t conditions = readCount(stream);
    const uint32_t implications = readCount(stream);
    if (conditions > CommandLineOverride::kMaxParams || implications == 0 ||
        implications > CommandLineOverride::kMaxParams) {
        return KUtils::makeError(error, kReaderSource, -4,
                                 "Invalid number of conditions or implications read: conds: %d, imp: %d",
                                 int32_t(conditions), int32_t(implications));
    }
    const size_t position = size_t(stream.GetPosition());
    size_t conditionBytes = 0;
    size_t implicationBytes = 0;
    if (conditions > 0 &&
        readParamList(record.conditions, block + position, size - position, conditions, conditionBytes, error))
        return error;
    const size_t next = position + conditionBytes;
    if (readParamList(record.implications, block + next, size - next, implications, implicationBytes, error))
        return error;
    stream.Seek(error, int64_t(next + implicationBytes));
    return error;
}

} // namespace

KUtils::ErrorRecord* readParamList(GrowableArray<CmdParamPair>& pairs, const uint8_t* start, size_t available,
                                   uint32_t count, size_t& consumed, KUtils::ErrorRecord*& error) {
    consumed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char* text = reinterpret_cast<const char*>(start + consumed);
        const size_t left = available - consumed;
        if (left == 0 || text[0] == '\0') {
            return left == 0 ? KUtils::makeError(error, "readParamList", -2,
                                                 "Param info %u of %u starts past the end of the block", i + 1, count)
                             : KUtils::makeError(error, "readParamList", -1, "Empty param info read");
        }
        const void* end = std::memchr(text, '\0', left);
        if (!end)
            return KUtils::makeError(error, "readParamList", -2, "Param info %u of %u runs past the end of the block",
                                     i + 1, count);
        const size_t length = size_t(static_cast<const char*>(end) - text);
        if (!pairs.setCount(pairs.count + 1))
            return KUtils::makeError(error, "readParamList", -3, "Out of memory");
        CmdParamPair& pair = pairs[pairs.count - 1];
        const char* equals = static_cast<const char*>(std::memchr(text, '=', length));
        if (equals) {
            pair.setName(text, size_t(equals - text));
            pair.setValue(equals + 1, length - size_t(equals - text) - 1);
        } else {
            pair.setName(text, length);
        }
        consumed += length + 1;
    }
    return error;
}

namespace CommandLineOverride {

bool isPresent() {
    uint8_t block[kBlockSize];
    copyStaticOverrideBlock(block);
    return std::memcmp(block, kMagic, 4) == 0;
}

KUtils::ErrorRecord* readStaticOverrides(OverrideList& list, KUtils::ErrorRecord*& error) {
    std::vector<uint8_t> block(kBlockSize);
    copyStaticOverrideBlock(block.data());
    return readOverrides(list, error, block.data(), block.size());
}

KUtils::ErrorRecord* readOverrides(OverrideList& list, KUtils::ErrorRecord*& error, const uint8_t* buffer,
                                   size_t size) {
    if (!buffer || size < 1)
        return KUtils::makeError(error, kReaderSource, -1, "Empty override buffer!");
    std::vector<uint8_t> copy(buffer, buffer + size);
    PBufStream stream;
    stream.SetBuffer(error, copy.data(), int32_t(size > INT32_MAX ? INT32_MAX : size));
    const size_t usable = size_t(stream.GetSize());

    char magic[5] = {};
    KUtils::ErrorRecord* shortRead = nullptr;
    stream.ReadBuffer(shortRead, magic, 4);
    KUtils::releaseError(shortRead);
    if (std::memcmp(magic, kMagic, 4) != 0)
        return KUtils::makeError(error, kReaderSource, -2, "Binary header mismatch (expected: %s, read: %s)", kMagic,
                                 magic);
    const uint32_t overrides = readCount(stream);
    if (overrides == 0 || overrides > kMaxOverrides)
        return KUtils::makeError(error, kReaderSource, -3, "Invalid number of overrides read: %d", int32_t(overrides));
    if (!list.setCount(int32_t(overrides), true))
        return KUtils::makeError(error, kReaderSource, -5, "Out of memory");
    for (uint32_t i = 0; i < overrides; ++i) {
        if (size_t(stream.GetPosition()) + 8 > usable)
            return KUtils::makeError(error, kReaderSource, -6, "Override %u of %u starts past the end of the block",
                                     i + 1, overrides);
        if (readRecord(list[int32_t(i)], stream, copy.data(), usable, error))
            return error;
    }
    return error;
}

void evaluate(const OverrideList& list, GrowableArray<CmdParamPair>& output, const CmdParamList& parameters) {
    for (const OverrideRecord& rule : list) {
        if (!ruleApplies(rule, parameters))
            continue;
        for (const CmdParamPair& implication : rule.implications) {
            if (!output.setCount(output.count + 1))
                return;
            output[output.count - 1] = implication;
        }
    }
}

} // namespace CommandLineOverride
