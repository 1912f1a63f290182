// PStringBuilder: an appendable text buffer that grows in blocks (and optionally by a factor; past its
// first blocks by at least half its capacity, so appends stay cheap), over a buffer of its own or, until
// it outgrows it, a caller's. The text is always NUL-terminated once the builder has a buffer.
//
//   PStringBuilder text(128, 1.7f);
//   text.append("[").append(source).append("] ").appendInt(code);
//   PString* result = nullptr;
//   text.toString(result);
#pragma once

#include <cstdarg>
#include <cstdint>

#include "core/CharSet.h"
#include "core/GrowableArray.h"
#include "core/PString.h"

class PStringBuilder {
public:
    static constexpr int64_t kMinBlockSize = 16;
    static constexpr int64_t kMaxBlockSize = int64_t{1} << 30;
    static constexpr float kMaxGrowthFactor = 1024.0f;
    // Up to this many blocks the buffer grows by the block size and the factor alone; beyond them it grows
    // by at least kMinimumLateGrowth, so that a long text costs amortised constant time per byte.
    static constexpr int64_t kLinearGrowthBlocks = 16;
    static constexpr double kMinimumLateGrowth = 1.5;
    static constexpr uint32_t kBorrowedBuffer = 1u << 0;  // the caller's buffer; never freed here
    static constexpr uint32_t kBorrowedHoldsText = 1u << 1;

    int64_t blockSize = 1024;
    float growthFactor = 0.0f;
    uint32_t flags = 0;
    int64_t capacity = 0;
    int64_t length = 0;
    char* buffer = nullptr;

    // Block size clamped to 16 .. 2^30; a factor not above 1.0 means none, larger ones stop at 1024.
    explicit PStringBuilder(int64_t blockSize = 1024, float growthFactor = 0.0f);
    // Starts with a copy of the text, in blocks of the smallest power of two not below its length.
    explicit PStringBuilder(const char* text);
    // Over a caller's buffer of `capacity` bytes; with kBorrowedHoldsText its text is kept, else emptied.
    PStringBuilder(char* callerBuffer, int64_t capacity, int flags);
    PStringBuilder(const PStringBuilder& other);
    PStringBuilder& operator=(const PStringBuilder& other);
    ~PStringBuilder();

    PStringBuilder& append(const char* text);
    PStringBuilder& operator+=(const char* text) { return append(text); }
    // At most n bytes of the text, stopping at its NUL.
    PStringBuilder& appendN(const char* text, int64_t n);
    PStringBuilder& appendChar(char ch);
    PStringBuilder& appendRepeated(char ch, int64_t n);
    PStringBuilder& appendString(const PString* handle);
    PStringBuilder& appendBuilder(const PStringBuilder& other);
    PStringBuilder& operator+=(const PStringBuilder& other) { return appendBuilder(other); }
    PStringBuilder& appendInt(int32_t value);
    // Base 2 .. 16, a minus sign only in base 10; another base appends nothing.
    PStringBuilder& appendIntBase(int32_t value, int base);
    PStringBuilder& appendUInt64(uint64_t value);
    [[gnu::format(printf, 2, 3)]] PStringBuilder& appendFormat(const char* format, ...);
    PStringBuilder& appendFormatV(const char* format, va_list args);
    // Bytes of the set are kept, others become `replacement` (dropped when it is NUL).
    PStringBuilder& appendFiltered(const char* text, const KUtils::CharSet& set, char replacement);
    // Callers that pass flags get the same filter; no flag changes it.
    PStringBuilder& appendFiltered(const char* text, const KUtils::CharSet& set, char replacement, uint32_t flags);

    // `count` texts (null counts as empty) with the separator between them, in one reservation.
    PStringBuilder& join(const char* const* items, int32_t count, const char* separator);
    PStringBuilder& appendJoinedStringArray(PString* const* handles, int32_t count, const char* separator);
    PStringBuilder& appendJoined(const GrowableArray<const char*>& texts, const char* separator);
    PStringBuilder& appendJoinedStrings(const PStringArray& strings, const char* separator);

    // Empties the text, keeping the buffer.
    void clear();
    const char* getText() const { return buffer; }
    int64_t getLength() const { return length; }
    int64_t getBlockSize() const { return blockSize; }
    void setBlockSize(int64_t size);
    void setGrowthFactor(float factor);
    // Makes room for `needed` bytes (text and NUL). False when memory ran out; the text is then unchanged.
    bool reserve(int64_t needed);
    // A new PString with a copy of the text; null when the builder has no buffer.
    PString*& toString(PString*& out) const;

private:
    void reset();
    bool ensureRoomFor(int64_t added) { return capacity >= length + added + 1 || reserve(length + added + 1); }
    void appendBytes(const char* bytes, int64_t n);
    // Where a text lies in our own buffer (it moves when the buffer grows), or -1.
    int64_t offsetInBuffer(const char* text) const;
};
