#include "description/VariableText.h"

#include <cstring>

size_t copyBytesCut(char* buffer, int64_t size, const char* bytes, size_t length) {
    if (!buffer || size < 1)
        return 0;
    const size_t room = static_cast<size_t>(size - 1);
    const size_t copied = bytes ? (length < room ? length : room) : 0;
    if (copied)
        std::memmove(buffer, bytes, copied);
    buffer[copied] = '\0';
    return copied;
}

size_t copyTextCut(char* buffer, int64_t size, const char* text) {
    if (!buffer || size < 1)
        return 0;
    // Measure no further than the room, so a text without a near NUL is not scanned to its end.
    const size_t room = static_cast<size_t>(size - 1);
    return copyBytesCut(buffer, size, text, text ? strnlen(text, room) : 0);
}

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

size_t cleanSeparatorRuns(char* text) {
    if (!text || !*text)
        return 0;
    char* read = text;
    char* write = text;
    if (isSeparator(text[0]) && isSeparator(text[1])) {
        // The first separator of a network path stays; the run is collapsed from the second one.
        ++read;
        ++write;
    }
    while (*read) {
        const char c = *read++;
        *write++ = c;
        if (isSeparator(c)) {
            while (isSeparator(*read))
                ++read;
        }
    }
    *write = '\0';
    return static_cast<size_t>(read - write);
}

bool startsWith(const char* text, const char* prefix) {
    return text && prefix && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
