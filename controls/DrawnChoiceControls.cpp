#include "controls/DrawnChoiceControls.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "controls/pixels/RadioPicture.h"
#include "gui/ImageDecoding.h"
#include "gui/scale/DisplayScale.h"

namespace {

constexpr float kDisabledMix = 0.2f;

// The six (checked, hovered, enabled) combinations in slot order.
constexpr bool kPictureStates[6][3] = {{false, false, true}, {false, true, true}, {false, false, false},
                                       {true, false, true},  {true, true, true},  {true, false, false}};

wxBitmap reduced(const wxImage& picture, const wxSize& size) {
    if (!picture.IsOk() || size.x < 1 || size.y < 1)
        return wxBitmap();
    wxImage smaller;
    downscale(processScaleWeights(), smaller, picture, size.x, size.y);
    return smaller.IsOk() ? wxBitmap(smaller) : wxBitmap();
}

// Draws the current picture and the label at x; the text colour is greyed when disabled.
void renderChoice(wxDC& dc, const wxCustomControl& control, const std::unique_ptr<wxBitmap>* pictures,
                  bool checked, int textX, const wxColour& parentBackground) {
    dc.SetBackground(wxBrush(parentBackground));
    dc.Clear();
    const auto& picture = pictures[choicePictureIndex(checked, control.isHovered, control.enabled)];
    if (picture && picture->IsOk())
        dc.DrawBitmap(*picture, 0, 0, false);
    dc.SetFont(control.font);
    wxColour text = checked ? control.coloursB[1] : control.coloursA[1];
    if (!control.enabled)
        text = mixColours(text, parentBackground, kDisabledMix);
    dc.SetTextForeground(text);
    const wxSize extent = dc.GetTextExtent(control.displayLabel);
    dc.DrawText(control.displayLabel, textX, (control.size.y - extent.y) / 2);
}

void sendCommand(wxWindow* target, wxEventType type, int id) {
    wxCommandEvent event(type, id);
    if (target)
        target->GetEventHandler()->ProcessEvent(event);
}

} // namespace

int choicePictureIndex(bool checked, bool hovered, bool enabled) {
    const int base = checked ? 3 : 0;
    if (!enabled)
        return base + 2;
    return base + (hovered ? 1 : 0);
}

wxSpecialCheckBox::wxSpecialCheckBox(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                                     const wxSize& size, const uint32_t* colourPairA, const uint32_t* colourPairB,
                                     long style, int flags, const wxFont* font, uint32_t hoverValue,
                                     uint32_t markValue)
    : wxCustomControl(parent, id, label, position, size, colourPairA, colourPairB, style, flags, font) {
    hoverColour = makeBlendedColour(hoverValue, parentBackground());
    markColour = makeBlendedColour(markValue, parentBackground());
    for (int slot = 0; slot < 6; ++slot) {
        const bool* state = kPictureStates[slot];
        stateBitmaps[slot] = std::make_unique<wxBitmap>(makePicture(state[0], state[1], state[2]));
    }
}

wxBitmap wxSpecialCheckBox::makePicture(bool isChecked, bool hovered, bool isEnabled) const {
    if (size.x < 1 || size.y < 1)
        return wxBitmap();
    const double s = guiScale();
    const wxColour parent = parentBackground();
    auto shown = [&](const wxColour& colour) { return isEnabled ? colour : mixColours(colour, parent, kDisabledMix); };
    wxBitmap canvas(2 * size.x, 2 * size.y, 24);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(wxBrush(parent));
        dc.Clear();
        const int box = roundLength(40 * s);
        const int halo = roundLength(64 * s);
        const int bx = (halo - box) / 2;
        const int by = (2 * size.y - box) / 2;
        if (hovered && isEnabled) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(hoverColour));
            dc.DrawRoundedRectangle(0, (2 * size.y - halo) / 2, halo, halo, roundLength(4 * s));
        }
        dc.SetBrush(wxBrush(shown(isChecked ? coloursB[0] : coloursA[0])));
        dc.SetPen(isChecked ? *wxTRANSPARENT_PEN : wxPen(shown(coloursA[1]), 2));
        dc.DrawRoundedRectangle(bx, by, box, box, roundLength(2 * s));
        if (isChecked) {
            wxPen mark(shown(markColour), roundLength(6 * s));
            mark.SetCap(wxCAP_ROUND);
            dc.SetPen(mark);
            const wxPoint start(bx + roundLength(6 * s), by + roundLength(22 * s));
            const wxPoint corner(start.x + roundLength(10 * s), start.y + roundLength(10 * s));
            const wxPoint end(start.x + roundLength(28 * s), corner.y - roundLength(18 * s));
            dc.DrawLine(start, corner);
            dc.DrawLine(corner, end);
        }
        dc.SelectObject(wxNullBitmap);
    }
    return reduced(canvas.ConvertToImage(), size);
}

void wxSpecialCheckBox::SetValue(bool value) {
    const int next = value ? 1 : 0;
    if (next == checked)
        return;
    checked = next;
    Refresh();
    Update();
}

void wxSpecialCheckBox::DoClick(int id) {
    SetValue(!GetValue());
    sendCommand(parentWindow, wxEVT_CHECKBOX, id);
}

void wxSpecialCheckBox::OnKeyDown(wxKeyEvent&) {}

void wxSpecialCheckBox::Render(wxDC& dc) {
    const double s = guiScale();
    renderChoice(dc, *this, stateBitmaps, checked != 0, roundLength(4 * s) + roundLength(32 * s),
                 parentBackground());
}

wxSpecialRadioButton::wxSpecialRadioButton(wxWindow* parent, int id, const wxString& label,
                                           const wxPoint& position, const wxSize& size,
                                           const uint32_t* colourPairA, const uint32_t* colourPairB, long style,
                                           int flags, const wxFont* font, uint32_t hoverValue, uint32_t dotValue,
                                           int halo, int ring, int dot)
    : wxCustomControl(parent, id, label, position, size, colourPairA, colourPairB, style, flags, font),
      haloRadius(roundLength(halo * guiScale())), ringRadius(roundLength(ring * guiScale())),
      dotRadius(roundLength(dot * guiScale())) {
    hoverColour = makeBlendedColour(hoverValue, parentBackground());
    dotColour = makeBlendedColour(dotValue, parentBackground());
    for (int slot = 0; slot < 6; ++slot) {
        const bool* state = kPictureStates[slot];
        stateBitmaps[slot] = std::make_unique<wxBitmap>(makePicture(state[0], state[1], state[2]));
    }
}

wxBitmap wxSpecialRadioButton::makePicture(bool isChecked, bool hovered, bool isEnabled) const {
    if (size.x < 1 || size.y < 1)
        return wxBitmap();
    const RgbColour parent = toRgb(parentBackground());
    auto shown = [&](const wxColour& colour) {
        const RgbColour rgb = toRgb(colour);
        return isEnabled ? rgb : toRgb(mixColours(colour, toWxColour(parent), kDisabledMix));
    };
    wxImage picture(2 * size.x + 1, 2 * size.y + 1, false);
    PixelCanvas canvas{picture.GetWidth(), picture.GetHeight(), picture.GetData()};
    const RadioPictureColours colours{shown(coloursA[0]), shown(coloursA[1]), shown(coloursB[0]), shown(dotColour),
                                      shown(hoverColour)};
    drawRadioPicture(canvas, colours, {haloRadius, ringRadius, dotRadius}, isChecked, hovered && isEnabled);
    return reduced(picture, size);
}

void wxSpecialRadioButton::SetValue(bool value) {
    const int next = value ? 1 : 0;
    if (next == checked)
        return;
    checked = next;
    Refresh();
    Update();
}

void wxSpecialRadioButton::DoClick(int id) {
    if (!checked)
        sendCommand(parentWindow, wxEVT_RADIOBUTTON, id);
}

void wxSpecialRadioButton::OnKeyDown(wxKeyEvent&) {}

void wxSpecialRadioButton::Render(wxDC& dc) {
    renderChoice(dc, *this, stateBitmaps, checked != 0, size.y + roundLength(2 * guiScale()), parentBackground());
}
