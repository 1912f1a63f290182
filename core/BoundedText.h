// A text of at most `Limit` bytes that takes only the room it uses: the records of a description hold one
// per field, so that a description of 100,000 files costs what its texts do, not a fixed array per field.
// A longer text is cut at the limit, as a fixed array of Limit + 1 bytes would cut it.
//
//   BoundedText<258> alias;
//   alias = "binapp.exe";          // alias.c_str(), alias[0], std::strcmp(alias, "...")
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

template <size_t Limit>
class BoundedText {
public:
    static constexpr size_t kLimit = Limit;

    BoundedText() = default;
    BoundedText& operator=(const char* text) {
        text_.assign(text ? text : "", text ? ::strnlen(text, Limit) : 0);
        return *this;
    }

    BoundedText& assign(const char* text, size_t length) {
        text_.assign(text, ::strnlen(text, length < Limit ? length : Limit));
        return *this;
    }

    const char* c_str() const { return text_.c_str(); }
    operator const char*() const { return text_.c_str(); }
    size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }

private:
    std::string text_;
};
