// Expansion of VariableManager: [NAME] references in texts, $NAME references in formulas, and the
// expansion of a condition before it is evaluated.
#include "description/VariableManager.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "description/ConditionEvaluator.h"
#include "description/VariableText.h"

namespace {

bool isAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes after '[' that make it a reference.
bool startsReference(char c) { return isAsciiLetterOrDigit(c) || c == '$' || c == '/' || c == '?' || c == '_'; }

// The bytes of a $NAME reference of a formula.
bool isFormulaNameByte(char c) { return isAsciiLetterOrDigit(c) || c == '$' || c == '_'; }

// Writes into a bounded buffer and counts every byte, written or not.
class BoundedWriter {
public:
    BoundedWriter(char* out, size_t size) : out_(out), size_(size) {}

    void put(const char* bytes, size_t length) {
        if (out_ && written_ < size_) {
            const size_t room = size_ - 1 - written_;
            const size_t copied = length < room ? length : room;
            std::memcpy(out_ + written_, bytes, copied);
            written_ += copied;
        }
        counted_ += length;
    }
    void finish() {
        if (out_ && size_ > 0)
            out_[written_] = '\0';
    }
    // The full length plus one, as far as a signed 32-bit count reaches.
    int32_t result() const { return counted_ + 1 < INT32_MAX ? static_cast<int32_t>(counted_ + 1) : INT32_MAX; }

private:
    char* out_;
    size_t size_;
    size_t written_ = 0;  // stays below size_ so that the NUL always has room
    uint64_t counted_ = 0;
};

constexpr size_t kConditionBufferStep = 2048;
// Values may change between measuring and expanding; a text that grew meanwhile is expanded again.
constexpr int kExpansionAttempts = 4;

} // namespace

int32_t VariableManager::expandExpression(const char* text, char* out, size_t outSize,
                                          bool stopOnUninitialised) const {
    if (out && outSize > 0)
        out[0] = '\0';
    if (!text || !*text)
        return 0;
    BoundedWriter writer(out, outSize);
    const char* p = text;
    while (*p) {
        if (p[0] != '[' || !startsReference(p[1])) {
            writer.put(p++, 1);
            continue;
        }
        const char* nameStart = p + 1;
        const char* close = std::strchr(nameStart, ']');
        const size_t nameLength = close ? static_cast<size_t>(close - nameStart) : std::strlen(nameStart);
        char name[kVariableNameSize];
        copyBytesCut(name, sizeof name, nameStart, nameLength);
        if (nameLength >= sizeof name)
            warn("WARNING: Variable [%s] is too long in the expression \"%s\"", name, text);

        char value[kVariableValueSize];
        const char* replacement = value;
        char unresolved[kVariableNameSize + 2];
        if (findVariable(name, value, sizeof value, nullptr) == kVariableNotFound) {
            std::snprintf(unresolved, sizeof unresolved, "[%s]", name);
            replacement = unresolved;
            warn("WARNING: Variable [%s] is not initialized in the expression: \"%s\"", name, text);
            if (stopOnUninitialised) {
                if (out && outSize > 0)
                    out[0] = '\0';
                return 0;
            }
        }
        writer.put(replacement, strnlen(replacement, kVariableValueSize - 1));
        p = close ? close + 1 : nameStart + nameLength;
    }
    writer.finish();
    return writer.result();
}

bool VariableManager::expandWhole(const char* text, char* out, size_t outSize) const {
    expandExpression(text, out, outSize, false);
    return outSize > 0 && std::strlen(out) + 1 < outSize;
}

int32_t VariableManager::expand(const char* text, PString*& target, bool stopOnUninitialised) const {
    int32_t needed = expandExpression(text, nullptr, 0, stopOnUninitialised);
    for (int attempt = 0; attempt < kExpansionAttempts && needed >= 1; ++attempt) {
        char* buffer = PString::makeUnique(target, needed - 1, false);
        if (!buffer)
            return 0;
        const int32_t written = expandExpression(text, buffer, static_cast<size_t>(needed), stopOnUninitialised);
        if (written <= needed)
            return written;
        needed = written;
    }
    return needed >= 1 ? needed : 0;
}

bool VariableManager::expandFormula(const char* formula, char* out, size_t outSize) const {
    if (!out || outSize < 1)
        return false;
    size_t written = 0;
    out[0] = '\0';
    for (const char* p = formula ? formula : ""; *p;) {
        if (*p != '$') {
            if (written + 1 >= outSize)
                return false;
            out[written++] = *p++;
            out[written] = '\0';
            continue;
        }
        const char* nameStart = p + 1;
        const char* nameEnd = nameStart;
        while (isFormulaNameByte(*nameEnd))
            ++nameEnd;
        char name[kVariableNameSize];
        copyBytesCut(name, sizeof name, nameStart, static_cast<size_t>(nameEnd - nameStart));
        char value[kVariableNameSize];
        if (findVariable(name, value, sizeof value, nullptr) == kVariableNotFound)
            return false;
        const size_t valueLength = std::strlen(value);
        if (written + valueLength >= outSize)
            return false;
        std::memcpy(out + written, value, valueLength + 1);
        written += valueLength;
        p = nameEnd;
    }
    return true;
}

int32_t VariableManager::evaluateCondition(const char* condition) const {
    if (!condition || !*condition)
        return 1;
    // Each evaluation expands into a buffer of its own, so that concurrent evaluations never meet.
    char local[kConditionBufferStep];
    std::unique_ptr<char[]> large;
    char* buffer = local;
    size_t size = sizeof local;
    int32_t needed = expandExpression(condition, buffer, size, false);
    for (int attempt = 0; needed > 0 && static_cast<size_t>(needed) > size; ++attempt) {
        size = (static_cast<size_t>(needed) + kConditionBufferStep - 1) / kConditionBufferStep * kConditionBufferStep;
        large.reset(attempt < kExpansionAttempts ? new (std::nothrow) char[size] : nullptr);
        if (!large) {
            warn("WARNING: Encountered errors in condition: \"%s\"", condition);
            return -1;
        }
        buffer = large.get();
        needed = expandExpression(condition, buffer, size, false);
    }
    if (needed < 1 || !buffer[0])
        return 0;
    const int32_t result = evaluateExpandedCondition(buffer);
    if (result < 0)
        warn("WARNING: Encountered errors in condition: \"%s\"", condition);
    return result;
}
