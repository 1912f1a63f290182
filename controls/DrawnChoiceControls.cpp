/*
 * Draws a check box and a radio button from cached bitmaps and turns clicks into command events
 * for the parent window. Each concrete constructor fills six state bitmaps through the virtual
 * makePicture, which paints at about twice the control's size and passes the result to reduced.
 * Painting later goes from Render to renderChoice, which picks a bitmap by the current state and
 * writes the label beside it. The bitmaps keep the size, colours and scale they were made with, so
 * a change to any of these shows only after makePictures runs again.
 */
#include "controls/DrawnChoiceControls.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "controls/pixels/RadioPicture.h"
#include "gui/ImageDecoding.h"
#include "gui/scale/DisplayScale.h"

namespace {

// Goes to mixColours together with the parent background, for the label and the picture alike, so
// that both fade by the same amount when the control is disabled.
constexpr float kDisabledMix = 0.2f;

// The six (checked, hovered, enabled) combinations in slot order.
constexpr bool kPictureStates[6][3] = {{false, false, true}, {false, true, true}, {false, false, false},
                                       {true, false, true},  {true, true, true},  {true, false, false}};

// ProcessEvent is synchronous: the handlers have finished by the time this returns. A null target
// sends nothing.
void sendCommand(wxWindow* target, wxEventType type, int id) {
    wxCommandEvent event(type, id);
    if (target)
        target->GetEventHandler()->ProcessEvent(event);
}

} // namespace

// Disabled wins over hovered: checked, hovered and disabled gives 3 + 2 = 5, the same slot as
// without the hover. The result indexes stateBitmaps, so it must agree with the order of
// kPictureStates.
int choicePictureIndex(bool checked, bool hovered, bool enabled) {
    const int base = checked ? 3 : 0;
    if (!enabled)
        return base + 2;
    return base + (hovered ? 1 : 0);
}

// The bitmaps stay empty here, because makePicture is pure virtual until a derived class is under
// construction.
DrawnChoiceControl::DrawnChoiceControl(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                                       const wxSize& size, const uint32_t* colourPairA,
                                       const uint32_t* colourPairB, long style, int flags, const wxFont* font,
                                       uint32_t hoverValue)
    : wxCustomControl(parent, id, label, position, size, colourPairA, colourPairB, style, flags, font),
      hoverColour(makeBlendedColour(hoverValue, parentBackground())) {}

// Reaches the makePicture of the class whose constructor is running, so the colours and radii that
// it reads must be initialised before this call.
void DrawnChoiceControl::makePictures() {
    for (int slot = 0; slot < 6; ++slot) {
        const bool* state = kPictureStates[slot];
        stateBitmaps[slot] = std::make_unique<wxBitmap>(makePicture(state[0], state[1], state[2]));
    }
}

// A picture that is not valid, or a size below one pixel, gives an invalid bitmap; renderChoice
// tests for that and then shows the label alone.
wxBitmap DrawnChoiceControl::reduced(const wxImage& picture) const {
    if (!picture.IsOk() || size.x < 1 || size.y < 1)
        return wxBitmap();
    wxImage smaller;
    downscale(processScaleWeights(), smaller, picture, size.x, size.y);
    return smaller.IsOk() ? wxBitmap(smaller) : wxBitmap();
}

void DrawnChoiceControl::renderChoice(wxDC& dc, int textX) {
    const wxColour parent = parentBackground();
    dc.SetBackground(wxBrush(parent));
    dc.Clear();
    const auto& picture = stateBitmaps[choicePictureIndex(checked != 0, isHovered, enabled)];
    if (picture && picture->IsOk())
        dc.DrawBitmap(*picture, 0, 0, false);
    dc.SetFont(font);
    // The text colour follows the checked state even while disabled; the fade is applied to it
    // afterwards.
    wxColour text = checked ? coloursB[1] : coloursA[1];
    if (!enabled)
        text = mixColours(text, parent, kDisabledMix);
    dc.SetTextForeground(text);
    // The extent depends on the font selected above. With a height of 36 and text 16 high, the
    // label starts at (36 - 16) / 2 = 10.
    const wxSize extent = dc.GetTextExtent(displayLabel);
    dc.DrawText(displayLabel, textX, (size.y - extent.y) / 2);
}

// Sends no event, so a caller that wants one sends it itself. Update paints at once instead of
// waiting for the next paint event, so the new state is on screen before DoClick's event is
// handled.
void DrawnChoiceControl::SetValue(bool value) {
    const int next = value ? 1 : 0;
    if (next == checked)
        return;
    checked = next;
    Refresh();
    Update();
}

void DrawnChoiceControl::OnKeyDown(wxKeyEvent&) {}

wxSpecialCheckBox::wxSpecialCheckBox(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                                     const wxSize& size, const uint32_t* colourPairA, const uint32_t* colourPairB,
                                     long style, int flags, const wxFont* font, uint32_t hoverValue,
                                     uint32_t markValue)
    : DrawnChoiceControl(parent, id, label, position, size, colourPairA, colourPairB, style, flags, font, hoverValue),
      markColour(makeBlendedColour(markValue, parentBackground())) {
    makePictures();
}

// Lengths are in doubled pixels. At scale 1 and a height of 36 the canvas is 72 high, the box 40
// and the halo 64, so the box lies at (12, 16); after reduction it is 20 wide at (6, 8).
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
        // The halo is painted before the box, which then covers its middle. A disabled control
        // shows no halo even if it is asked for.
        if (hovered && isEnabled) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(hoverColour));
            dc.DrawRoundedRectangle(0, (2 * size.y - halo) / 2, halo, halo, roundLength(4 * s));
        }
        dc.SetBrush(wxBrush(shown(isChecked ? coloursB[0] : coloursA[0])));
        // Two doubled pixels reduce to an outline one pixel wide. The checked box has no outline,
        // only its face.
        dc.SetPen(isChecked ? *wxTRANSPARENT_PEN : wxPen(shown(coloursA[1]), 2));
        dc.DrawRoundedRectangle(bx, by, box, box, roundLength(2 * s));
        if (isChecked) {
            wxPen mark(shown(markColour), roundLength(6 * s));
            mark.SetCap(wxCAP_ROUND);
            dc.SetPen(mark);
            // At scale 1 the mark runs from (6, 22) through (16, 32) to (34, 14), measured from
            // the corner of the 40-pixel box, so it stays inside the face.
            const wxPoint start(bx + roundLength(6 * s), by + roundLength(22 * s));
            const wxPoint corner(start.x + roundLength(10 * s), start.y + roundLength(10 * s));
            const wxPoint end(start.x + roundLength(28 * s), corner.y - roundLength(18 * s));
            dc.DrawLine(start, corner);
            dc.DrawLine(corner, end);
        }
        // The bitmap has to be released from the device context before its pixels are read by
        // ConvertToImage.
        dc.SelectObject(wxNullBitmap);
    }
    return reduced(canvas.ConvertToImage());
}

// The value changes before the event goes out, so a handler that calls GetValue sees the new
// state.
void wxSpecialCheckBox::DoClick(int id) {
    SetValue(!GetValue());
    sendCommand(parentWindow, wxEVT_CHECKBOX, id);
}

// 32 is the halo's width after reduction, 64 / 2, and 4 is the gap after it: at scale 1 the label
// starts at 36.
void wxSpecialCheckBox::Render(wxDC& dc) {
    const double s = guiScale();
    renderChoice(dc, roundLength(4 * s) + roundLength(32 * s));
}

// The radii come in unscaled and are stored scaled, before makePictures runs, because makePicture
// hands them to drawRadioPicture as they are.
wxSpecialRadioButton::wxSpecialRadioButton(wxWindow* parent, int id, const wxString& label,
                                           const wxPoint& position, const wxSize& size,
                                           const uint32_t* colourPairA, const uint32_t* colourPairB, long style,
                                           int flags, const wxFont* font, uint32_t hoverValue, uint32_t dotValue,
                                           int halo, int ring, int dot)
    : DrawnChoiceControl(parent, id, label, position, size, colourPairA, colourPairB, style, flags, font, hoverValue),
      haloRadius(roundLength(halo * guiScale())), ringRadius(roundLength(ring * guiScale())),
      dotRadius(roundLength(dot * guiScale())), dotColour(makeBlendedColour(dotValue, parentBackground())) {
    makePictures();
}

wxBitmap wxSpecialRadioButton::makePicture(bool isChecked, bool hovered, bool isEnabled) const {
    if (size.x < 1 || size.y < 1)
        return wxBitmap();
    const RgbColour parent = toRgb(parentBackground());
    // Fades a colour as the check box does, but returns RgbColour, the form that
    // RadioPictureColours takes.
    auto shown = [&](const wxColour& colour) {
        const RgbColour rgb = toRgb(colour);
        return isEnabled ? rgb : toRgb(mixColours(colour, toWxColour(parent), kDisabledMix));
    };
    // The odd size gives the picture a middle pixel: a height of 36 makes 73 rows, with row 36 at
    // the centre. Passing false skips clearing, so the pixels are undefined until drawRadioPicture
    // writes them.
    wxImage picture(2 * size.x + 1, 2 * size.y + 1, false);
    // The canvas points into the image's own buffer, so drawing changes picture directly and
    // picture must outlive it.
    PixelCanvas canvas{picture.GetWidth(), picture.GetHeight(), picture.GetData()};
    const RadioPictureColours colours{shown(coloursA[0]), shown(coloursA[1]), shown(coloursB[0]), shown(dotColour),
                                      shown(hoverColour)};
    drawRadioPicture(canvas, colours, {haloRadius, ringRadius, dotRadius}, isChecked, hovered && isEnabled);
    return reduced(picture);
}

// The button does not check itself: until the owner calls SetValue, another click sends the event
// again.
void wxSpecialRadioButton::DoClick(int id) {
    if (!checked)
        sendCommand(parentWindow, wxEVT_RADIOBUTTON, id);
}

// Leaves a space as wide as the control is high for the picture: a height of 36 at scale 1 puts
// the label at 38.
void wxSpecialRadioButton::Render(wxDC& dc) {
    renderChoice(dc, size.y + roundLength(2 * guiScale()));
}
