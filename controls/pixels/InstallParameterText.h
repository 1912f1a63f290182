// How an installation parameter shows on a summary page, which needs no toolkit: the sub-kind named by
// the field's Content, the value rendered the way it was entered ("Yes"/"No" for a check box, the chosen
// option's text for radio buttons, a normalised path for a directory), and which of the Tooltip's
// ";"-separated tips goes to the label and which to the chosen option.
//
//   uint32_t kind = installParameterKind("CheckBox");          // kFieldCheckBox
//   std::string shown = renderInstallParameter(kind, "1", ""); // "Yes"
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kParameterReadError = "Error reading parameter!";
inline constexpr size_t kParameterTextRoom = 511;

// The Content compared ignoring case; 0 for any other or an empty text.
uint32_t installParameterKind(const char* content);
// The rendered value, cut at 511 bytes; `description` holds the options (radio buttons) or the text (Info).
std::string renderInstallParameter(uint32_t kind, const char* value, const char* description);

struct ParameterTips {
    bool hasLabelTip = false;
    std::string labelTip;
    bool hasOptionTip = false;
    std::string optionTip;
};
// The radio-button rule: one tip, or more tips than options, makes the first the label's and the option
// tips start at the second; the chosen option (the value's number) takes its tip when there is one.
ParameterTips radioParameterTips(const char* tooltip, const char* options, const char* value);
