// ColourTheme: the colours that the description's ColourTheme elements give to the 30 named groups of
// the wizard, the custom groups that dialogs, fields, static elements and buttons name as "Group:NAME",
// and the flag that tells whether any theme was applied. It also resolves the colour texts of the
// dialog readers. The installer holds one; the interfaces read it through getColour.
//
//   ColourTheme theme;
//   theme.read(document, variables, log);
//   uint32_t background = theme.getColour(kThemeDialogBackground);
//   uint32_t accent = theme.resolveColour("Group:Accent");
#pragma once

#include <cstdint>

#include "core/StringHashMap.h"

class PXML;
class PConsole;
class VariableManager;

// Group indexes.
enum ThemeGroup : uint32_t {
    kThemeDialogBackground = 0,
    kThemeDialogForeground,
    kThemeListBackground,
    kThemeInputBoxBackground,
    kThemeInputBoxText,
    kThemeLinkButtons,
    kThemeButtonsBackground,
    kThemeButtonsText,
    kThemeActiveButtonsBackground,
    kThemeActiveButtonsText,
    kThemeActiveText,  // 10
    kThemeInactiveText,
    kThemeHighlightedText,
    kThemeProgressBarForeground,
    kThemeProgressBarBackground,
    kThemeFieldForeground,
    kThemeFieldBackground,
    kThemeInvalidFieldForeground,
    kThemeInvalidFieldBackground,
    kThemeStaticElements,
    kThemeDefaultButtonBackground,  // 20
    kThemeDefaultButtonText,
    kThemeDefaultActiveButtonBackground,
    kThemeDefaultActiveButtonText,
    kThemeCheckBoxTextOff,
    kThemeCheckBoxTextOn,
    kThemeCheckBoxPadOff,
    kThemeCheckBoxPadOn,
    kThemeCheckBoxPadHovered,
    kThemeCheckBoxCheckMark,
    kThemeGroupCount  // 30
};

// The element name of a group ("DialogBackground" ...); null out of range.
const char* themeGroupName(uint32_t group);

class ColourTheme {
public:
    ColourTheme();

    // Applies every ColourTheme element whose condition holds, in document order (later elements
    // overwrite earlier ones group by group), and sets the theme flag for each applied one. Unknown
    // group elements and custom groups without a name are warned about. Returns 0.
    int32_t read(const PXML& document, const VariableManager& variables, PConsole* log);

    // Null: not set (0xffffff). "Group:NAME" (prefix case ignored): that custom group, not set when
    // there is none. Otherwise the parsed colour, opaque.
    uint32_t resolveColour(const char* text) const;
    // The custom group of that name (exact); not set when there is none.
    uint32_t customGroup(const char* name) const;

    // 0xffffff outside 0 .. 29.
    uint32_t getColour(uint32_t group) const { return group < kThemeGroupCount ? colours_[group] : 0xffffff; }
    bool isSet(uint32_t group) const;
    bool hasTheme() const { return themeApplied_ != 0; }
    void setThemeFlag(bool applied) { themeApplied_ = applied ? 1 : 0; }
    uint32_t themeFlag() const { return themeApplied_; }

private:
    void applyElement(const PXML& document, int32_t element, const VariableManager& variables, PConsole* log);
    void applyChild(const PXML& document, int32_t child, const VariableManager& variables, PConsole* log);
    void setCustomGroup(const char* name, uint32_t colour);

    uint32_t colours_[kThemeGroupCount];
    StringHashTable<uint32_t> customGroups_;
    uint32_t themeApplied_ = 0;
};
