#include "controls/BitmapButtons.h"

#include <wx/image.h>

#include "gui/scale/DisplayScale.h"

namespace {

constexpr float kDisabledMix = 0.2f;

// An image of the construction size as a pixel canvas; null when the size is empty.
struct StateImage {
    wxImage image;
    PixelCanvas canvas;

    explicit StateImage(const wxSize& size) {
        if (size.x < 1 || size.y < 1)
            return;
        image.Create(size.x, size.y, true);
        canvas = PixelCanvas{size.x, size.y, image.GetData()};
    }
    bool ok() const { return image.IsOk(); }
};

void drawStateBitmap(wxDC& dc, const std::unique_ptr<wxBitmap>* bitmaps, int state) {
    const std::unique_ptr<wxBitmap>& bitmap = bitmaps[state];
    if (bitmap && bitmap->IsOk())
        dc.DrawBitmap(*bitmap, 0, 0, false);
}

} // namespace

int buttonState(const wxCustomControl& control) {
    if (!control.enabled)
        return 0;
    if (control.isPressed)
        return 3;
    return control.isHovered ? 2 : 1;
}

void SpecialButtonBase::CreateStateBitmaps() {
    for (int state = 0; state < 4; ++state)
        CreateStateBitmap(state, stateBitmaps[state]);
}

void TitleBarButtonBase::CreateStateBitmap(int state, std::unique_ptr<wxBitmap>& slot) {
    slot.reset();
    StateImage picture(size);
    if (!picture.ok())
        return;
    const wxColour parent = parentBackground();
    const wxColour background = state == 2 ? coloursA[0] : state == 3 ? coloursB[0] : parent;
    fillCanvas(picture.canvas, toRgb(background));
    const wxColour glyphColour = state == 0 ? mixColours(coloursA[1], parent, kDisabledMix) : coloursA[1];
    drawTitleBarGlyph(picture.canvas, glyph(), guiScale(), toRgb(glyphColour));
    slot = std::make_unique<wxBitmap>(picture.image);
}

void TitleBarButtonBase::Render(wxDC& dc) {
    drawStateBitmap(dc, stateBitmaps, buttonState(*this));
}

void wxSpecialDialogButton::CreateStateBitmap(int state, std::unique_ptr<wxBitmap>& slot) {
    slot.reset();
    StateImage picture(size);
    if (!picture.ok())
        return;
    wxColour face = state == 3 ? coloursB[0] : coloursA[0];
    if (state == 0)
        face = mixColours(face, parentBackground(), kDisabledMix);
    drawSpecialButtonFace(picture.canvas, toRgb(face), state == 2, toRgb(coloursB[0]), (flags & kFramed) != 0,
                          toRgb(coloursB[1]), guiScale());
    slot = std::make_unique<wxBitmap>(picture.image);
}

void wxSpecialDialogButton::Render(wxDC& dc) {
    const int state = buttonState(*this);
    drawStateBitmap(dc, stateBitmaps, state);
    dc.SetFont(font);
    dc.SetTextForeground(state == 0 ? mixColours(coloursA[1], parentBackground(), kDisabledMix) : coloursA[1]);
    drawCentred(dc, displayLabel);
}
