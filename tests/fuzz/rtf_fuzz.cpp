// Fuzzes the RTF reader: any bytes as a document, with the mode, the line width and whether a callback
// listens taken from the first two bytes. A result must be the reader's whole NUL-terminated output, in
// well-formed UTF-8; wrapped output ends every line with a line feed; the callback's texts are the
// appended bytes, each whole characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "document/RtfTextReader.h"
#include "document/Utf8Text.h"

namespace {

bool isWellFormedUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8SequenceLength(text.substr(at));
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

class CheckingCallback : public RichTextCallback {
public:
    void text(const char* characters, int32_t length) override {
        if (!characters || length < 1 || characters[length] != '\0')
            std::abort();
        if (!isWellFormedUtf8(std::string_view(characters, static_cast<size_t>(length))))
            std::abort();
        reported.append(characters, static_cast<size_t>(length));
    }
    void paragraph() override {}
    void setStyle(int32_t kind, bool) override {
        if (kind < 0 || kind > 2)
            std::abort();
    }
    void setFontSize(int32_t) override {}
    void setAlignment(int32_t alignment) override {
        if (alignment < 0 || alignment > 3)
            std::abort();
    }
    void resetParagraph() override {}
    void setLeftIndent(int32_t) override {}
    void end() override { ++ends; }

    std::string reported;
    int ends = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int32_t mode = data[0] % 3;
    const bool listen = (data[0] & 4) != 0;
    const int32_t width = data[1] % 2 ? 0 : data[1] / 2; // odd: no wrap; even: 0..127
    const std::string rtf(reinterpret_cast<const char*>(data + 2), size - 2);

    CheckingCallback callback;
    RtfTextReader reader;
    if (listen)
        reader.setCallback(&callback);
    const char* text = reader.convert(rtf.c_str(), mode, width);
    if (!text) {
        if (callback.ends != 0)
            std::abort();
        return 0;
    }
    if (callback.ends != (listen ? 1 : 0))
        std::abort();
    const size_t length = std::strlen(text);
    if (length != static_cast<size_t>(reader.outputLength()) ||
        reader.outputCapacity() <= reader.outputLength())
        std::abort();
    if (!isWellFormedUtf8(std::string_view(text, length)))
        std::abort();
    if (width >= 1 && length > 0 && text[length - 1] != '\n')
        std::abort();
    if (listen && width == 0) {
        // Everything written is reported as text, except the line feeds of paragraphs.
        std::string written(text, length);
        std::string withoutBreaks;
        for (char c : written) {
            if (c != '\n')
                withoutBreaks += c;
        }
        if (withoutBreaks != callback.reported)
            std::abort();
    }
    reader.freeBuffer();
    return 0;
}
