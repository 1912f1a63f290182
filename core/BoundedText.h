// A text of at most `Limit` bytes that takes only the room it uses: the records of a description hold one
// per field, so that a description of 100,000 files costs what its texts do, not a fixed array per field.
// It is one pointer to an exact copy on the program's allocator (none for an empty text). A longer text is
// cut at the limit, as a fixed array of Limit + 1 bytes would cut it; a copy for which no memory is left
// leaves the text empty.
//
//   BoundedText<258> alias;
//   alias = "binapp.exe";          // alias.c_str(), alias[0], std::strcmp(alias, "...")
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "core/Memory.h"

template <size_t Limit>
class BoundedText {
public:
    static constexpr size_t kLimit = Limit;

    BoundedText() = default;
    BoundedText(const BoundedText& other) { assign(other.c_str(), Limit); }
    BoundedText(BoundedText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    BoundedText& operator=(const BoundedText& other) {
        if (this != &other)
            assign(other.c_str(), Limit);
        return *this;
    }
    BoundedText& operator=(BoundedText&& other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~BoundedText() { KUtils::memFree(text_); }

    BoundedText& operator=(const char* text) { return assign(text ? text : "", Limit); }

    // The first `length` bytes of `text`, or fewer when a NUL comes first; cut at the limit.
    BoundedText& assign(const char* text, size_t length) {
        const size_t kept = ::strnlen(text, length < Limit ? length : Limit);
        char* copy = nullptr;
        if (kept > 0) {
            copy = static_cast<char*>(KUtils::memAlloc(kept + 1));
            if (copy) {
                std::memcpy(copy, text, kept);
                copy[kept] = '\0';
            }
        }
        KUtils::memFree(text_);
        text_ = copy;
        return *this;
    }

    const char* c_str() const { return text_ ? text_ : ""; }
    operator const char*() const { return c_str(); }
    size_t size() const { return text_ ? std::strlen(text_) : 0; }
    bool empty() const { return !text_; }

private:
    char* text_ = nullptr;
};
