#include "core/PStringBuilder.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

#include "core/TextFunctions.h"

namespace {

int64_t clampBlockSize(int64_t size) {
    if (size < PStringBuilder::kMinBlockSize)
        return PStringBuilder::kMinBlockSize;
    if (size > PStringBuilder::kMaxBlockSize)
        return PStringBuilder::kMaxBlockSize;
    return size;
}

float clampGrowthFactor(float factor) {
    if (!(factor > 1.0f))
        return 0.0f;
    return factor < PStringBuilder::kMaxGrowthFactor ? factor : PStringBuilder::kMaxGrowthFactor;
}

// Rounds up to a multiple of the block size; -1 when that overflows.
int64_t roundUpToBlock(int64_t size, int64_t block) {
    if (size > INT64_MAX - block)
        return -1;
    return (size + block - 1) / block * block;
}

// Scratch arrays of up to this many items live on the stack.
constexpr int32_t kStackItems = 64;

} // namespace

PStringBuilder::PStringBuilder(int64_t size, float factor)
    : blockSize(clampBlockSize(size)), growthFactor(clampGrowthFactor(factor)) {}

PStringBuilder::PStringBuilder(const char* text) {
    const size_t textLength = text ? std::strlen(text) : 0;
    if (textLength == 0)
        return;
    int64_t power = 1;
    while (power < static_cast<int64_t>(textLength) && power < kMaxBlockSize)
        power *= 2;
    blockSize = clampBlockSize(power);
    appendN(text, static_cast<int64_t>(textLength));
}

PStringBuilder::PStringBuilder(char* callerBuffer, int64_t size, int givenFlags)
    : flags(static_cast<uint32_t>(givenFlags) | kBorrowedBuffer), capacity(size), buffer(callerBuffer) {
    if (!buffer || capacity < 1) {
        // Nothing usable to write into: the builder starts empty and allocates at its first append.
        buffer = nullptr;
        capacity = 0;
        flags &= ~(kBorrowedBuffer | kBorrowedHoldsText);
        return;
    }
    if (flags & kBorrowedHoldsText) {
        length = static_cast<int64_t>(strnlen(buffer, static_cast<size_t>(capacity - 1)));
        buffer[length] = '\0';
    } else {
        buffer[0] = '\0';
    }
}

PStringBuilder::PStringBuilder(const PStringBuilder& other) : blockSize(other.blockSize) {
    *this = other;
}

PStringBuilder& PStringBuilder::operator=(const PStringBuilder& other) {
    if (this == &other)
        return *this;
    reset();
    if (!other.buffer)
        return *this;
    blockSize = other.blockSize;
    flags = other.flags & ~(kBorrowedBuffer | kBorrowedHoldsText);
    growthFactor = 0.0f;
    if (reserve(other.capacity)) {
        std::memcpy(buffer, other.buffer, static_cast<size_t>(other.length) + 1);
        length = other.length;
    }
    growthFactor = other.growthFactor;
    return *this;
}

PStringBuilder::~PStringBuilder() {
    reset();
}

void PStringBuilder::reset() {
    if (!(flags & kBorrowedBuffer))
        delete[] buffer;
    buffer = nullptr;
    flags = 0;
    capacity = 0;
    length = 0;
}

bool PStringBuilder::reserve(int64_t needed) {
    if (needed < 1)
        needed = 1;
    if (buffer && needed <= capacity)
        return true;
    int64_t newCapacity = roundUpToBlock(needed, blockSize);
    if (newCapacity < 0)
        return false;
    // Past the first blocks a small factor (or none) would make every growth copy the whole text again.
    double factor = growthFactor > 1.0f ? static_cast<double>(growthFactor) : 0.0;
    if (capacity >= kLinearGrowthBlocks * blockSize && factor < kMinimumLateGrowth)
        factor = kMinimumLateGrowth;
    if (factor > 1.0) {
        const double grownExact = static_cast<double>(capacity) * factor;
        if (grownExact < static_cast<double>(INT64_MAX / 2)) {
            const int64_t grown = static_cast<int64_t>(grownExact);
            if (grown > newCapacity) {
                const int64_t roundedGrown = roundUpToBlock(grown, blockSize);
                if (roundedGrown > 0)
                    newCapacity = roundedGrown;
            }
        }
    }
    if (static_cast<uint64_t>(newCapacity) > SIZE_MAX)
        return false;
    char* block = new (std::nothrow) char[static_cast<size_t>(newCapacity)];
    if (!block)
        return false;
    if (buffer) {
        std::memcpy(block, buffer, static_cast<size_t>(length) + 1);
        if (flags & kBorrowedBuffer)
            flags &= ~(kBorrowedBuffer | kBorrowedHoldsText);
        else
            delete[] buffer;
    } else {
        block[0] = '\0';
        length = 0;
    }
    buffer = block;
    capacity = newCapacity;
    return true;
}

void PStringBuilder::appendBytes(const char* bytes, int64_t n) {
    std::memcpy(buffer + length, bytes, static_cast<size_t>(n));
    length += n;
    buffer[length] = '\0';
}

PStringBuilder& PStringBuilder::append(const char* text) {
    if (!text || !*text)
        return *this;
    return appendN(text, static_cast<int64_t>(std::strlen(text)));
}

PStringBuilder& PStringBuilder::appendN(const char* text, int64_t n) {
    if (!text || !*text || n < 1)
        return *this;
    const int64_t ownOffset = offsetInBuffer(text);
    if (!ensureRoomFor(n))
        return *this;
    // A text taken from our own buffer moved with it.
    const char* source = ownOffset >= 0 ? buffer + ownOffset : text;
    const size_t copied = strnlen(source, static_cast<size_t>(n));
    std::memmove(buffer + length, source, copied);
    length += static_cast<int64_t>(copied);
    buffer[length] = '\0';
    return *this;
}

int64_t PStringBuilder::offsetInBuffer(const char* text) const {
    if (!buffer)
        return -1;
    const std::less_equal<const char*> notAfter;
    return notAfter(buffer, text) && notAfter(text, buffer + length) ? text - buffer : -1;
}

PStringBuilder& PStringBuilder::appendChar(char ch) {
    if (ch == '\0' || !ensureRoomFor(1))
        return *this;
    appendBytes(&ch, 1);
    return *this;
}

PStringBuilder& PStringBuilder::appendRepeated(char ch, int64_t n) {
    if (ch == '\0' || n < 1 || !ensureRoomFor(n))
        return *this;
    std::memset(buffer + length, ch, static_cast<size_t>(n));
    length += n;
    buffer[length] = '\0';
    return *this;
}

PStringBuilder& PStringBuilder::appendString(const PString* handle) {
    return handle ? append(PString::text(handle)) : *this;
}

PStringBuilder& PStringBuilder::appendBuilder(const PStringBuilder& other) {
    if (!other.buffer || other.length == 0)
        return *this;
    // Appending a builder to itself: the source moves with the buffer.
    const int64_t n = other.length;
    if (!ensureRoomFor(n))
        return *this;
    std::memmove(buffer + length, other.buffer, static_cast<size_t>(n));
    length += n;
    buffer[length] = '\0';
    return *this;
}

PStringBuilder& PStringBuilder::appendInt(int32_t value) {
    return appendIntBase(value, 10);
}

PStringBuilder& PStringBuilder::appendIntBase(int32_t value, int base) {
    char digits[72];
    if (KUtils::int64ToStr(value, digits, base, sizeof digits) > 0)
        append(digits);
    return *this;
}

PStringBuilder& PStringBuilder::appendUInt64(uint64_t value) {
    char digits[72];
    KUtils::uint64ToStr(value, digits, 10, sizeof digits);
    return append(digits);
}

PStringBuilder& PStringBuilder::appendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatV(format, args);
    va_end(args);
    return *this;
}

PStringBuilder& PStringBuilder::appendFormatV(const char* format, va_list args) {
    if (!format || !*format)
        return *this;
    va_list again;
    va_copy(again, args);
    int needed;
    const int64_t freeBytes = capacity - length;
    if (buffer && freeBytes > 0) {
        needed = std::vsnprintf(buffer + length, static_cast<size_t>(freeBytes), format, args);
        if (needed >= 0 && needed < freeBytes) {
            length += needed;
            va_end(again);
            return *this;
        }
        buffer[length] = '\0';
    } else {
        needed = std::vsnprintf(nullptr, 0, format, args);
    }
    if (needed >= 0 && ensureRoomFor(needed)) {
        const int written = std::vsnprintf(buffer + length, static_cast<size_t>(capacity - length), format, again);
        if (written >= 0)
            length += written < needed ? written : needed;
        buffer[length] = '\0';
    }
    va_end(again);
    return *this;
}

PStringBuilder& PStringBuilder::appendFiltered(const char* text, const KUtils::CharSet& set, char replacement) {
    if (!text || !*text)
        return *this;
    const auto n = static_cast<int64_t>(std::strlen(text));
    if (!ensureRoomFor(n))
        return *this;
    for (const char* p = text; *p; ++p) {
        if (set.contains(static_cast<unsigned char>(*p)))
            buffer[length++] = *p;
        else if (replacement != '\0')
            buffer[length++] = replacement;
    }
    buffer[length] = '\0';
    return *this;
}

PStringBuilder& PStringBuilder::appendFiltered(const char* text, const KUtils::CharSet& set, char replacement,
                                               uint32_t /*flags*/) {
    return appendFiltered(text, set, replacement);
}

PStringBuilder& PStringBuilder::join(const char* const* items, int32_t count, const char* separator) {
    if (!items || count < 1)
        return *this;
    const int64_t separatorLength = separator ? static_cast<int64_t>(std::strlen(separator)) : 0;
    int64_t stackLengths[kStackItems];
    int64_t* lengths = count <= kStackItems ? stackLengths : new (std::nothrow) int64_t[count];
    if (!lengths)
        return *this;
    int64_t total = length + 1 + (count - 1) * separatorLength;
    for (int32_t i = 0; i < count; ++i) {
        lengths[i] = items[i] ? static_cast<int64_t>(std::strlen(items[i])) : 0;
        total += lengths[i];
    }
    if (reserve(total)) {
        for (int32_t i = 0; i < count; ++i) {
            appendN(items[i], lengths[i]);
            if (i + 1 < count)
                appendN(separator, separatorLength);
        }
    }
    if (lengths != stackLengths)
        delete[] lengths;
    return *this;
}

PStringBuilder& PStringBuilder::appendJoinedStringArray(PString* const* handles, int32_t count,
                                                        const char* separator) {
    if (!handles || count < 1)
        return *this;
    const char* stackTexts[kStackItems] = {};
    const char** texts = count <= kStackItems ? stackTexts : new (std::nothrow) const char*[count];
    if (!texts)
        return *this;
    for (int32_t i = 0; i < count; ++i)
        texts[i] = PString::text(handles[i]);
    join(texts, count, separator);
    if (texts != stackTexts)
        delete[] texts;
    return *this;
}

PStringBuilder& PStringBuilder::appendJoined(const GrowableArray<const char*>& texts, const char* separator) {
    return join(texts.items, texts.count, separator);
}

PStringBuilder& PStringBuilder::appendJoinedStrings(const PStringArray& strings, const char* separator) {
    return appendJoinedStringArray(strings.items, strings.count, separator);
}

void PStringBuilder::clear() {
    if (!buffer)
        return;
    buffer[0] = '\0';
    length = 0;
}

void PStringBuilder::setBlockSize(int64_t size) {
    blockSize = clampBlockSize(size);
}

void PStringBuilder::setGrowthFactor(float factor) {
    growthFactor = clampGrowthFactor(factor);
}

PString*& PStringBuilder::toString(PString*& out) const {
    out = nullptr;
    if (!buffer)
        return out;
    constexpr int64_t kMaxTextLength = 0x7fffffff;
    const int64_t n = length < kMaxTextLength ? length : kMaxTextLength;
    return PString::fromBytes(out, buffer, static_cast<size_t>(n));
}
