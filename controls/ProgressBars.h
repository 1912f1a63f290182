// The progress bars behind ProgressBarInterface: NativeWxProgressBar (the platform gauge),
// wxCustomProgressBar (a drawn bar with rounded, shaded ends, painted by copying six slices of a skin
// picture built once per size and colour pair) and wxSpecialProgressBar (a flat two-colour bar). A
// range below 1 counts as 100; values are kept within 0 .. range; a negative size is taken as 0.
//
//   ProgressBarInterface* bar = new wxCustomProgressBar(page, 300, 100, pos, size, 0, scaleLength(4));
//   bar->SetValue(42);
#pragma once

#include <cstdint>
#include <memory>

#include <wx/bitmap.h>
#include <wx/gauge.h>
#include <wx/panel.h>

class ProgressBarInterface {
public:
    virtual ~ProgressBarInterface() = default;
    virtual int GetRange() const = 0;
    virtual void SetRange(int range) = 0;
    virtual int GetValue() const = 0;
    virtual void SetValue(int value) = 0;
};

class NativeWxProgressBar : public wxGauge, public ProgressBarInterface {
public:
    NativeWxProgressBar(wxWindow* parent, int id, int range, const wxPoint& position, const wxSize& size, long style);
    int GetRange() const override { return wxGauge::GetRange(); }
    void SetRange(int range) override;
    int GetValue() const override { return wxGauge::GetValue(); }
    void SetValue(int value) override;
};

class wxCustomProgressBar : public wxPanel, public ProgressBarInterface {
public:
    wxCustomProgressBar(wxWindow* parent, int id, int range, const wxPoint& position, const wxSize& size, long style,
                        int cornerRadius);
    int GetRange() const override { return range; }
    void SetRange(int newRange) override;
    int GetValue() const override { return value; }
    void SetValue(int newValue) override;
    // Draws the bar; called by the paint handler and by redraw.
    virtual void Render(wxDC& dc);
    // Draws at once on a client context, without a refresh round trip.
    void redraw();

    std::unique_ptr<wxBitmap> skin;
    wxSize barSize;
    wxColour parentColour;
    wxColour backColour;
    wxColour foreColour;
    int cornerRadius;
    int range;
    int value = 0;
    int skinBuilds = 0;  // how often the skin was made (the paint copies it otherwise)

private:
    void rebuildSkin();
};

// backColour the unfilled part, foreColour the filled part, from two 0xAABBGGRR values blended over the
// parent's background.
class wxSpecialProgressBar : public wxCustomProgressBar {
public:
    wxSpecialProgressBar(wxWindow* parent, int id, int range, const wxPoint& position, const wxSize& size,
                         long style, int cornerRadius, uint32_t backValue, uint32_t foreValue);
    void Render(wxDC& dc) override;
};
