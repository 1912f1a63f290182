// RtfTextReader: reads the small part of RTF that the installation's documents use and gives their text,
// for the console as plain text wrapped to its width, for the rich-text control with the formatting
// reported to a RichTextCallback. Only text of the outermost group is kept (font tables, colour tables
// and other destinations in nested groups drop out) and only a few control words have an effect.
//
//   RtfTextReader reader;
//   if (const char* text = reader.convert(document, RtfTextReader::kConsoleMode, columns - 2))
//       print(text);
//   reader.freeBuffer();
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/HeapText.h"
#include "document/RichTextCallback.h"

class RtfTextReader {
public:
    // Modes of convert: 0 writes styles as ANSI escape sequences into the text; any other mode reports
    // them to the callback, or drops them when there is none.
    static constexpr int32_t kEscapeMode = 0;
    static constexpr int32_t kCallbackMode = 1;  // the rich-text control's
    static constexpr int32_t kConsoleMode = 2;   // the console's

    RtfTextReader();
    RtfTextReader(const RtfTextReader&) = delete;
    RtfTextReader& operator=(const RtfTextReader&) = delete;
    ~RtfTextReader();

    // Frees the output and clears the lengths and the capacity; the callback stays.
    void init();
    // The callback that gets the text and formatting; null for none. Not owned.
    void setCallback(RichTextCallback* callback) { callback_ = callback; }

    // Converts a NUL-terminated RTF text. With a line width of at least 1 the result is word-wrapped to
    // it. Returns the output, owned by the reader until freeBuffer or the next convert, or null for a
    // null text, unbalanced braces or a failed allocation (what was read so far is then kept).
    const char* convert(const char* rtf, int32_t mode, int32_t lineWidth);
    void freeBuffer();

    const char* buffer() const { return output_.data(); }
    int32_t inputLength() const { return inputLength_; }
    int32_t outputLength() const { return output_.length(); }
    int32_t outputCapacity() const { return output_.capacity(); }
    int32_t groupDepth() const { return groupDepth_; }

private:
    bool scan(std::string_view rtf);
    size_t scanEscape(std::string_view rtf, size_t at);
    bool finish();
    void controlWord(std::string_view word);
    bool styleWord(std::string_view word);
    void style(int32_t kind, bool on, const char* escape);
    void appendText(const char* text, int32_t length, bool report = true);
    void appendText(const char* text);

    int32_t inputLength_ = 0;
    int32_t groupDepth_ = 0;
    int32_t mode_ = kEscapeMode;
    bool failed_ = false;  // an append could not allocate
    HeapText output_;
    RichTextCallback* callback_ = nullptr;
};
