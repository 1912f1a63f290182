// ButtonRecord: one Button element of a dialog. The dialog flow reads its shift and actions, the user
// interfaces draw it. A plain record without pointers: it is copied byte for byte.
//
//   ButtonRecord next;
//   next.set("&Next", nullptr, nullptr, nullptr);
//   next.dialogShift = 1;
//   next.flags = kButtonMovesFlow | kButtonDefault;
#pragma once

#include <cstddef>
#include <cstdint>

#include "description/ElementLayout.h"

// Button flags.
inline constexpr uint32_t kButtonMovesFlow = 1;    // a shift, or an exit-return action
inline constexpr uint32_t kButtonHasAction = 2;
inline constexpr uint32_t kButtonLinkStyle = 4;
inline constexpr uint32_t kButtonDisableable = 8;
inline constexpr uint32_t kButtonDefault = 16;

// Style bits of a button's layout: title-bar buttons.
inline constexpr uint32_t kButtonStyleExit = 2;
inline constexpr uint32_t kButtonStyleIconize = 4;
inline constexpr uint32_t kButtonStyleBack = 8;

// Indexes of the button's colour pairs in its layout.
inline constexpr int kButtonNormalColours = 0;  // {BkgColour, FgColour}
inline constexpr int kButtonActiveColours = 1;  // {ActiveBkgColour, ActiveFgColour}

struct ButtonRecord {
    static constexpr size_t kLabelSize = 200;
    static constexpr size_t kConditionSize = 512;
    static constexpr size_t kActionSize = 2048;

    char label[kLabelSize] = {};
    char condition[kConditionSize] = {};        // shown only when it holds
    char enableCondition[kConditionSize] = {};
    char action[kActionSize] = {};              // ";"-separated actions of the dialog flow
    int32_t dialogShift = 0;                    // +1 next, -1 back, 0 none
    uint32_t flags = 0;
    ElementLayout layout;

    // Null arguments empty their texts.
    void set(const char* labelText, const char* conditionText, const char* enableConditionText,
             const char* actionText);
};
