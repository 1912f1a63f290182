// RichTextCallback: what the RTF reader (RtfTextReader) reports besides plain text: the text as it is
// appended, paragraph breaks and formatting. The graphical rich-text control implements it to fill its
// control; tests implement it to record the calls. It needs no toolkit.
//
//   class Recorder : public RichTextCallback { ... };
//   Recorder recorder;
//   RtfTextReader reader;
//   reader.setCallback(&recorder);
//   reader.convert(document, RtfTextReader::kCallbackMode, 0);
#pragma once

#include <cstdint>

class RichTextCallback {
public:
    // Kinds of setStyle.
    static constexpr int32_t kBold = 0;
    static constexpr int32_t kItalic = 1;
    static constexpr int32_t kUnderline = 2;
    // Values of setAlignment.
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignCentre = 1;
    static constexpr int32_t kAlignRight = 2;
    static constexpr int32_t kAlignJustified = 3;

    virtual ~RichTextCallback() = default;
    // The text just appended to the output: `length` bytes of UTF-8, NUL-terminated after them.
    virtual void text(const char* characters, int32_t length) = 0;
    // A paragraph break.
    virtual void paragraph() = 0;
    // Bold, italic or underline (kBold, kItalic, kUnderline) switched on or off.
    virtual void setStyle(int32_t kind, bool on) = 0;
    // Font size in points; 0 is the default size. The RTF reader does not call it.
    virtual void setFontSize(int32_t points) = 0;
    // One of kAlignLeft, kAlignCentre, kAlignRight, kAlignJustified.
    virtual void setAlignment(int32_t alignment) = 0;
    // Back to the default paragraph: alignment, indent and styles.
    virtual void resetParagraph() = 0;
    // Left indent in tenths of a millimetre.
    virtual void setLeftIndent(int32_t tenthsOfMillimetre) = 0;
    // The whole document has been read.
    virtual void end() = 0;
};
