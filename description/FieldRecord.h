// FieldRecord: one Field element of a dialog, an input bound to a variable. The field classes of the
// user interfaces receive it (their factory picks the class from the type code) and read and write
// the variable it names. The two PString texts are shared between copies.
//
//   FieldRecord field;
//   field.set("Install to:", "INSTALLDIR", nullptr, "'[CUSTOMIZE]' == '1'", nullptr, nullptr, nullptr,
//             "Where the files go", nullptr);
//   field.type = kFieldDirectory;
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/PString.h"
#include "description/ElementLayout.h"

// Type codes (Type attribute; absent or unknown: 0). kFieldInfo is never read from a Type: an
// InstallParameter field shows it when its content says "Info".
inline constexpr uint32_t kFieldUnknown = 0;
inline constexpr uint32_t kFieldDirectory = 30;
inline constexpr uint32_t kFieldCheckBox = 31;
inline constexpr uint32_t kFieldRadioButtons = 32;
inline constexpr uint32_t kFieldInstallParameter = 34;
inline constexpr uint32_t kFieldInfo = 35;
inline constexpr uint32_t kFieldEditBox = 36;
inline constexpr uint32_t kFieldPassword = 37;
inline constexpr uint32_t kFieldDiskSpace = 38;
inline constexpr uint32_t kFieldTextWithLinks = 40;

// Indexes of the field's colour pairs in its layout.
inline constexpr int kFieldLabelColours = 0;    // {unset, LabelColour}
inline constexpr int kFieldInputColours = 1;    // {InputBkgColour, InputFgColour}
inline constexpr int kFieldButtonColours = 2;   // {ButtonBkgColour, ButtonFgColour}
inline constexpr int kFieldInvalidColours = 3;  // {InvalidBkgColour, InvalidFgColour}

struct FieldRecord {
    static constexpr size_t kNameSize = 200;
    static constexpr size_t kTextSize = 512;

    char label[kNameSize] = {};
    char variable[kNameSize] = {};  // the element's text: the variable the field reads and writes
    uint32_t type = kFieldUnknown;
    char content[kTextSize] = {};
    char condition[kTextSize] = {};
    char description[kTextSize] = {};
    char enable[kTextSize] = {};    // a condition
    char validationVariable[kTextSize] = {};
    PString* tooltip = nullptr;     // may be null
    PString* style = nullptr;       // may be null
    ElementLayout layout;

    FieldRecord() = default;
    // A copy is rebuilt from the source's texts, takes over its type and layout, shares the two PStrings.
    FieldRecord(const FieldRecord& other);
    FieldRecord& operator=(const FieldRecord& other);
    FieldRecord(FieldRecord&& other) noexcept;
    FieldRecord& operator=(FieldRecord&& other) noexcept;
    ~FieldRecord();

    // Every text argument that is null empties its text (the PStrings become null).
    void set(const char* labelText, const char* variableName, const char* contentText, const char* conditionText,
             const char* descriptionText, const char* enableCondition, const char* validationVariableName,
             const char* tooltipText, const char* styleText);
    // Releases the tooltip and style texts.
    void releaseTexts();
};
