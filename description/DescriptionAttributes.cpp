#include "description/DescriptionAttributes.h"

#include <cstdarg>
#include <cstdint>

#include "core/PConsole.h"
#include "core/Pxml.h"
#include "core/TextFunctions.h"

namespace {

char lowerAscii(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

} // namespace

const char* findAttribute(const PXML& document, int32_t node, const char* name) {
    const PXMLTag* tag = document.getTag(node);
    if (!tag || !tag->attributes || !name)
        return nullptr;
    const PXMLAttributeList& attributes = *tag->attributes;
    for (int32_t i = attributes.count() - 1; i >= 0; --i) {
        if (equalsNoCase(attributes[i].name, name))
            return attributes[i].value ? attributes[i].value : "";
    }
    return nullptr;
}

bool equalsNoCase(const char* a, const char* b) {
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
    }
    return *a == *b;
}

bool startsWithNoCase(const char* text, const char* prefix) {
    if (!text || !prefix)
        return false;
    for (; *prefix; ++text, ++prefix) {
        if (!*text || lowerAscii(*text) != lowerAscii(*prefix))
            return false;
    }
    return true;
}

int32_t leadingInteger(const char* text) {
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Digits up to the first other byte; a number beyond 32 bits is held at the end of the range.
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (magnitude <= INT32_MAX)
            magnitude = magnitude * 10 + (*p - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t integerAttribute(const PXML& document, int32_t node, const char* name, int32_t absent) {
    const char* value = findAttribute(document, node, name);
    return value ? leadingInteger(value) : absent;
}

int32_t readFontSize(const PXML& document, int32_t node, PConsole* log) {
    const char* text = findAttribute(document, node, "FontSize");
    if (!text)
        return -1;
    int32_t size = -1;
    if (!KUtils::parseInt(size, text)) {
        logLine(log, "WARNING: Failed parsing value of %s (integer expected, got: %s)", "FontSize", text);
        return -1;
    }
    return size;
}

uint32_t parseFontWeight(const char* text) {
    if (!text)
        return kFontWeightDefault;
    if (std::strcmp(text, "Normal") == 0)
        return kFontWeightNormal;
    if (std::strcmp(text, "Light") == 0)
        return kFontWeightLight;
    if (std::strcmp(text, "Bold") == 0)
        return kFontWeightBold;
    return kFontWeightDefault;
}

uint32_t parseHorizontalAlignment(const char* text, bool withCentre) {
    if (equalsNoCase(text, "left"))
        return kAlignLeft;
    if (equalsNoCase(text, "right"))
        return kAlignRight;
    if (withCentre && equalsNoCase(text, "center"))
        return kAlignCentre;
    return kAlignNone;
}

uint32_t parseVerticalAlignment(const char* text, bool withCentre) {
    if (equalsNoCase(text, "top"))
        return kAlignTop;
    if (equalsNoCase(text, "bottom"))
        return kAlignBottom;
    if (withCentre && equalsNoCase(text, "center"))
        return kAlignCentre;
    return kAlignNone;
}

void copyText(char* target, size_t size, const char* source) {
    copyTextLimited(target, size, source, size);
}

void copyTextLimited(char* target, size_t size, const char* source, size_t limit) {
    if (!target || size < 1)
        return;
    size_t length = 0;
    if (source) {
        const size_t room = size - 1 < limit ? size - 1 : limit;
        while (length < room && source[length])
            ++length;
        std::memcpy(target, source, length);
    }
    target[length] = '\0';
}

void logLine(PConsole* log, const char* format, ...) {
    if (!log)
        return;
    va_list args;
    va_start(args, format);
    log->printV(format, args);
    va_end(args);
}
