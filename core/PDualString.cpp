#include "core/PDualString.h"

#include <cstring>
#include <new>

#include "core/Utf.h"

namespace {

uint32_t sizeWithNul(size_t length) {
    return length >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length + 1);
}

// Copies with strncpy semantics, but always ends in a NUL when n >= 1.
template <class Char>
void copyPadded(Char* buffer, size_t n, const Char* text, size_t length) {
    if (n == 0)
        return;
    const size_t copied = length < n ? length : n - 1;
    for (size_t i = 0; i < copied; ++i)
        buffer[i] = text[i];
    for (size_t i = copied; i < n; ++i)
        buffer[i] = Char{0};
}

} // namespace

PDualString::PDualString(const char* text) : utf8Text(text), utf8Bytes(text ? sizeWithNul(std::strlen(text)) : 0) {}

PDualString::PDualString(const char16_t* text)
    : wideText(text), wideUnits(text ? sizeWithNul(KUtils::wideLength(text)) : 0) {}

PDualString::PDualString(const PString* handle) : PDualString(PString::text(handle)) {}

PDualString::~PDualString() {
    delete[] ownedUtf8;
    delete[] ownedWide;
}

const char* PDualString::utf8() {
    if (utf8Text || !wideText)
        return utf8Text;
    const size_t length = KUtils::wideToUtf8(wideText, nullptr, 0);
    ownedUtf8 = new (std::nothrow) char[length + 1];
    if (!ownedUtf8)
        return nullptr;
    KUtils::wideToUtf8(wideText, ownedUtf8, length + 1);
    utf8Text = ownedUtf8;
    utf8Bytes = sizeWithNul(length);
    return utf8Text;
}

const char16_t* PDualString::wide() {
    if (wideText || !utf8Text)
        return wideText;
    const size_t units = KUtils::utf8ToWide(utf8Text, nullptr, 0);
    ownedWide = new (std::nothrow) char16_t[units + 1];
    if (!ownedWide)
        return nullptr;
    KUtils::utf8ToWide(utf8Text, ownedWide, units + 1);
    wideText = ownedWide;
    wideUnits = sizeWithNul(units);
    return wideText;
}

uint32_t PDualString::wideSize() {
    if (ownedWide)
        return wideUnits;
    if (wideText)
        return sizeWithNul(KUtils::wideLength(wideText));
    if (utf8Text)
        return sizeWithNul(KUtils::utf8ToWide(utf8Text, nullptr, 0));
    return 0;
}

void PDualString::copyUtf8(char* buffer, size_t n) {
    if (!buffer || n == 0)
        return;
    if (utf8Text) {
        copyPadded(buffer, n, utf8Text, std::strlen(utf8Text));
    } else if (wideText) {
        const size_t written = KUtils::wideToUtf8(wideText, buffer, n - 1);
        copyPadded(buffer + written, n - written, "", 0);
    }
}

void PDualString::copyWide(char16_t* buffer, size_t n) {
    if (!buffer || n == 0)
        return;
    if (wideText) {
        copyPadded(buffer, n, wideText, KUtils::wideLength(wideText));
    } else if (utf8Text) {
        const size_t written = KUtils::utf8ToWide(utf8Text, buffer, n - 1);
        copyPadded(buffer + written, n - written, u"", 0);
    }
}

PString*& PDualString::toString(PString*& out) {
    out = nullptr;
    const char* text = utf8();
    return text ? PString::fromText(out, text) : out;
}
