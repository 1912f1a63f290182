/*
 * Implements three progress bars that share range and value clamping. The drawn bar keeps its
 * value itself and paints through the virtual Render, reached either from a paint event or
 * directly from redraw when the value or range changes. Render copies slices of a cached skin and
 * rebuilds it only when size or colours differ from those it was made with. The flat bar inherits
 * all of this but replaces Render with two plain rectangles, so it needs no skin.
 */
#include "controls/ProgressBars.h"

#include <algorithm>
#include <vector>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "controls/CustomControl.h"
#include "controls/pixels/ProgressSkin.h"

namespace {

wxSize nonNegative(const wxSize& size) {
    return wxSize(std::max(size.x, 0), std::max(size.y, 0));
}

// Alpha is left out of the comparison, so a change in alpha alone does not rebuild the skin.
bool sameColour(const wxColour& a, const wxColour& b) {
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue();
}

} // namespace

NativeWxProgressBar::NativeWxProgressBar(wxWindow* parent, int id, int range, const wxPoint& position,
                                         const wxSize& size, long style)
    : wxGauge(parent, id, progressRange(range), position, nonNegative(size), style) {}

void NativeWxProgressBar::SetRange(int range) {
    wxGauge::SetRange(progressRange(range));
}

void NativeWxProgressBar::SetValue(int value) {
    wxGauge::SetValue(clampProgressValue(value, wxGauge::GetRange()));
}

wxCustomProgressBar::wxCustomProgressBar(wxWindow* parent, int id, int initialRange, const wxPoint& position,
                                         const wxSize& size, long style, int radius)
    : barSize(nonNegative(size)), cornerRadius(radius), range(progressRange(initialRange)) {
    // wxAutoBufferedPaintDC below requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, barSize, style, "panel");
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        Render(dc);
    });
    // Swallows the erase, as Render covers the bar itself and clearing first would flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    parentColour = parent->GetBackgroundColour();
    backColour = GetBackgroundColour();
    foreColour = GetForegroundColour();
}

void wxCustomProgressBar::SetRange(int newRange) {
    range = progressRange(newRange);
    // A smaller range pulls the value down with it: 80 becomes 50 when the range shrinks to 50.
    value = clampProgressValue(value, range);
    redraw();
}

void wxCustomProgressBar::SetValue(int newValue) {
    const int clamped = clampProgressValue(newValue, range);
    if (clamped == value)
        return;
    value = clamped;
    redraw();
}

void wxCustomProgressBar::redraw() {
    // A hidden bar only stores its value; the next paint event shows it.
    if (!IsShownOnScreen())
        return;
    wxClientDC dc(this);
    Render(dc);
}

void wxCustomProgressBar::rebuildSkin() {
    ++skinBuilds;
    // Dropped first, so an empty size or a failed image leaves no skin; Render then draws nothing
    // and tries again next time.
    skin.reset();
    const int w = barSize.x, h = barSize.y;
    if (w < 1 || h < 1)
        return;
    // Twice the bar's height: a 200 x 20 bar gets a 200 x 40 picture. The pixels start
    // uninitialised, and the canvas writes straight into the image's own buffer.
    wxImage picture(w, 2 * h, false);
    if (!picture.IsOk())
        return;
    PixelCanvas canvas{w, 2 * h, picture.GetData()};
    buildProgressSkin(canvas, {toRgb(parentColour), toRgb(backColour), toRgb(foreColour)}, cornerRadius);
    skin = std::make_unique<wxBitmap>(picture);
}

void wxCustomProgressBar::Render(wxDC& dc) {
    const wxColour background = GetBackgroundColour();
    const wxColour foreground = GetForegroundColour();
    const wxSize current = nonNegative(GetClientSize());
    if (!skin || !sameColour(background, backColour) || !sameColour(foreground, foreColour) || current != barSize) {
        backColour = background;
        foreColour = foreground;
        barSize = current;
        rebuildSkin();
    }
    if (!skin || !skin->IsOk())
        return;
    wxMemoryDC source(*skin);
    const int filled = customProgressFill(value, range, barSize.x, cornerRadius);
    for (const SkinPiece& piece : progressPieces(barSize.x, barSize.y, cornerRadius, filled))
        dc.Blit(piece.targetX, 0, piece.width, barSize.y, &source, piece.sourceX, piece.sourceY);
    // Frees the bitmap, since it can be selected into only one DC at a time.
    source.SelectObject(wxNullBitmap);
}

wxSpecialProgressBar::wxSpecialProgressBar(wxWindow* parent, int id, int initialRange, const wxPoint& position,
                                           const wxSize& size, long style, int radius, uint32_t backValue,
                                           uint32_t foreValue)
    : wxCustomProgressBar(parent, id, initialRange, position, size, style, radius) {
    // Replaces the window colours the base constructor stored; parentColour must already be set
    // there for the blending.
    backColour = makeBlendedColour(backValue, parentColour);
    foreColour = makeBlendedColour(foreValue, parentColour);
}

void wxSpecialProgressBar::Render(wxDC& dc) {
    const int w = barSize.x, h = barSize.y;
    const int filled = specialProgressFill(value, range, w);
    // Without a pen the rectangles have no outline and fill their exact extent. With a width of
    // 200 and 84 filled, they cover 0 to 84 and 84 to 200.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(foreColour));
    if (filled > 0)
        dc.DrawRectangle(0, 0, filled, h);
    dc.SetBrush(wxBrush(backColour));
    if (w - filled > 0)
        dc.DrawRectangle(filled, 0, w - filled, h);
}
