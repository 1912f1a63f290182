// RtfTextReader: reads the text of the RTF documents an installation shows (licences and notes written by
// word processors), for the console as plain text wrapped to its width, for the rich-text control with
// the formatting reported to a RichTextCallback. The output is UTF-8: "\'XX" is read through the
// document's code page ("\ansicpg", 1252 when none is given, or the font's character set), "\uN" with its
// "\ucN" fallback. Text of nested groups is read; destinations ("{\*...}", font, colour and style tables,
// document information, pictures, headers, footers, ...) are skipped. Bold, italic and underline belong
// to their group and come back when it closes; only a few other control words have an effect.
//
//   RtfTextReader reader;
//   if (const char* text = reader.convert(document, RtfTextReader::kConsoleMode, columns - 2))
//       print(text);
//   reader.freeBuffer();
#pragma once

#include <array>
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
    static constexpr int32_t kCallbackMode = 1; // the rich-text control's
    static constexpr int32_t kConsoleMode = 2;  // the console's

    // Groups nested deeper than this are read as braces only: their text and control words are dropped.
    static constexpr int32_t kMaxGroupDepth = 256;
    // Fonts of the font table whose character sets are kept; later ones are read in the document's page.
    static constexpr size_t kMaxFonts = 256;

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
    struct Styles {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool operator==(const Styles&) const = default;
    };
    // What a group sets; a nested group starts with its parent's and gives them back when it closes.
    struct GroupState {
        Styles styles;
        int32_t font = -1;       // \fN; -1 the default font
        int32_t unicodeSkip = 1; // \ucN: fallback characters after each \uN
        bool skipped = false;    // a destination: no text, no formatting
        bool fontTable = false;  // inside the font table: \f, \fcharset and \cpg describe fonts
    };
    struct Font {
        int32_t number;
        int32_t codePage; // 0: the document's
    };
    struct ControlWord {
        std::string_view name;
        bool hasParameter;
        int32_t parameter;
    };

    void reset(int32_t mode);
    bool scan(std::string_view rtf);
    size_t scanText(std::string_view rtf, size_t at);
    size_t scanEscape(std::string_view rtf, size_t at);
    size_t scanControlWord(std::string_view rtf, size_t at);
    void controlSymbol(char symbol);
    void openGroup();
    bool closeGroup();
    bool finish();
    void controlWord(const ControlWord& word);
    bool textWord(const ControlWord& word);
    bool paragraphWord(const ControlWord& word);
    bool styleWord(const ControlWord& word);
    bool documentWord(const ControlWord& word);
    void fontTableWord(const ControlWord& word);
    void resetParagraph();
    void restoreNormalTextMode();
    void showStyles(const Styles& wanted);
    bool takesFallback();

    GroupState& current() { return groups_[static_cast<size_t>(groupDepth_)]; }
    bool dropsText() const;
    int32_t codePageOfFont(int32_t font) const;
    void appendByte(unsigned char byte);
    void appendUnicode(int32_t value);
    void appendCharacter(char32_t codePoint);
    void flushSurrogate();
    void appendText(const char* text, int32_t length, bool report = true);
    void appendText(const char* text);

    int32_t inputLength_ = 0;
    int32_t groupDepth_ = 0;
    int32_t mode_ = kEscapeMode;
    bool failed_ = false; // an append could not allocate
    HeapText output_;
    RichTextCallback* callback_ = nullptr;

    std::array<GroupState, kMaxGroupDepth + 1> groups_{}; // [0] is outside every group
    Styles shown_;                                        // the styles the output or the callback has now
    int32_t codePage_ = 0;                                // \ansicpg
    int32_t defaultFont_ = -1;                            // \deffN
    std::array<Font, kMaxFonts> fonts_{};
    size_t fontCount_ = 0;
    size_t definedFont_ = kMaxFonts; // the font table's entry being read; kMaxFonts for none
    int32_t fallbackLeft_ = 0;       // characters of a \uN fallback still to skip
    char32_t highSurrogate_ = 0;     // the first half of a pair, waiting for the second
};
