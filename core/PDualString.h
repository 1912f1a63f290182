// PDualString: one text seen both as UTF-8 and as UTF-16, each form made on first use; the bridge to
// the wide-character system calls. A borrowed text must outlive the PDualString, which is meant as a
// short-lived local around one call.
//
//   PDualString name(path);                  // borrows the UTF-8 text
//   const char16_t* wide = name.wide();      // converted once, freed with `name`
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/PString.h"

class PDualString {
public:
    explicit PDualString(const char* text);
    explicit PDualString(const char16_t* text);
    // Borrows the handle's text (nothing for a null handle or null text).
    explicit PDualString(const PString* handle);
    PDualString(const PDualString&) = delete;
    PDualString& operator=(const PDualString&) = delete;
    ~PDualString();

    // The UTF-8 form (converted from UTF-16 when needed); null when there is no text or memory ran out.
    const char* utf8();
    // The UTF-16 form (converted from UTF-8 when needed); null when there is no text or memory ran out.
    const char16_t* wide();
    // UTF-16 units including the NUL; 0 without a text.
    uint32_t wideSize();
    // Copies the UTF-8 (or UTF-16) form into n bytes (units), padded with NULs like strncpy; a text that
    // does not fit is cut so that the last byte (unit) is still a NUL.
    void copyUtf8(char* buffer, size_t n);
    void copyWide(char16_t* buffer, size_t n);
    // A new PString with the UTF-8 form; null when there is no text.
    PString*& toString(PString*& out);

private:
    const char* utf8Text = nullptr;
    char* ownedUtf8 = nullptr;
    uint32_t utf8Bytes = 0;
    const char16_t* wideText = nullptr;
    char16_t* ownedWide = nullptr;
    uint32_t wideUnits = 0;
};
