// TextItemArray: a growable array of texts with their lengths, as the split functions hand them to the
// text translators of the graphical interface. Items hold one count of their handle.
//
//   TextItemArray words;
//   KUtils::splitIntoStrings("a;bc", ';', words, 0);   // {"a", 1}, {"bc", 2}
#pragma once

#include <cstdint>
#include <utility>

#include "core/GrowableArray.h"
#include "core/PString.h"

struct TextItem {
    PString* text = nullptr;
    int32_t length = 0;

    TextItem() = default;
    TextItem(const TextItem& other) : text(PString::addRef(other.text)), length(other.length) {}
    TextItem(TextItem&& other) noexcept : text(std::exchange(other.text, nullptr)), length(other.length) {}
    TextItem& operator=(const TextItem& other) {
        PString::copyHandle(text, other.text);
        length = other.length;
        return *this;
    }
    TextItem& operator=(TextItem&& other) noexcept {
        if (this != &other) {
            PString::moveAssign(text, other.text);
            length = other.length;
        }
        return *this;
    }
    ~TextItem() { PString::release(text); }
};

// setCount follows the growable-array rule; new items start with a null handle.
class TextItemArray : public GrowableArray<TextItem> {
public:
    using GrowableArray::GrowableArray;
};
