// Buttons painted from four prepared bitmaps, one per state (0 disabled, 1 normal, 2 hover, 3 pressed):
// the title-bar buttons of a window without system caption (wxExitButton, wxIconizeButton, wxBackButton,
// their glyphs built from pixel runs) and wxSpecialDialogButton, a flat coloured button with a hover
// border, an optional one-pixel frame and its label drawn over the bitmap. The creator calls
// CreateStateBitmaps once right after construction; until then nothing is painted.
//
//   auto* close = new wxExitButton(frame, 120, "", pos, size, hoverAndGlyph, pressed, 0, 0, nullptr);
//   close->CreateStateBitmaps();
#pragma once

#include <memory>

#include <wx/bitmap.h>

#include "controls/CustomControl.h"
#include "controls/pixels/TitleBarGlyphs.h"

class SpecialButtonBase {
public:
    virtual ~SpecialButtonBase() = default;
    // Makes the bitmap of one state at the construction size into the slot (replacing what was there).
    virtual void CreateStateBitmap(int state, std::unique_ptr<wxBitmap>& slot) = 0;
    // The four bitmaps, states 0 to 3.
    void CreateStateBitmaps();

    std::unique_ptr<wxBitmap> stateBitmaps[4];
};

// The state a bitmap button shows now.
int buttonState(const wxCustomControl& control);

// coloursA[0] background in state 2, coloursA[1] glyph, coloursB[0] background in state 3.
class TitleBarButtonBase : public wxCustomControl, public SpecialButtonBase {
public:
    using wxCustomControl::wxCustomControl;
    void CreateStateBitmap(int state, std::unique_ptr<wxBitmap>& slot) override;
    void Render(wxDC& dc) override;

protected:
    virtual TitleBarGlyph glyph() const = 0;
};

class wxExitButton : public TitleBarButtonBase {
public:
    using TitleBarButtonBase::TitleBarButtonBase;

protected:
    TitleBarGlyph glyph() const override { return TitleBarGlyph::kClose; }
};

class wxIconizeButton : public TitleBarButtonBase {
public:
    using TitleBarButtonBase::TitleBarButtonBase;

protected:
    TitleBarGlyph glyph() const override { return TitleBarGlyph::kMinimise; }
};

class wxBackButton : public TitleBarButtonBase {
public:
    using TitleBarButtonBase::TitleBarButtonBase;

protected:
    TitleBarGlyph glyph() const override { return TitleBarGlyph::kBack; }
};

// coloursA[0] face in states 0-2, coloursA[1] label, coloursB[0] face in state 3 and hover border,
// coloursB[1] the one-pixel frame (flags bit 0).
class wxSpecialDialogButton : public wxCustomControl, public SpecialButtonBase {
public:
    static constexpr int kFramed = 1 << 0;

    using wxCustomControl::wxCustomControl;
    void CreateStateBitmap(int state, std::unique_ptr<wxBitmap>& slot) override;
    void Render(wxDC& dc) override;
};
