/*
 * Keeps one test window open for the whole run, gives each test a new page in it, and turns
 * controls into images that tests measure and the contact sheet collects. An image comes either
 * from the control's own Render, drawn into memory, or from the X server after the window has
 * painted. The input helpers move neither the real pointer nor the real focus; they build an event
 * and hand it straight to the control's handler. The frame, the page and the sheet's rows live as
 * long as the program, so the toolkit must be started before the first use.
 */
#include "tests/gui/GuiTestSupport.h"

#include <algorithm>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include "gui/scale/DisplayScale.h"

namespace guitest {
namespace {

// Owned by the toolkit, not by this code. Nothing resets the pointer when the frame is destroyed,
// so frame() and page() must not be called after that.
wxFrame* testFrame = nullptr;
wxPanel* testPage = nullptr;

struct SheetCell {
    std::string caption;
    wxImage image;
};

struct SheetRow {
    std::string name;
    std::vector<SheetCell> cells;
};

// Kept across tests, so that one row can gather cells from several of them.
std::vector<SheetRow>& sheet() {
    static std::vector<SheetRow> rows;
    return rows;
}

} // namespace

wxFrame* frame() {
    if (!testFrame) {
        testFrame = new wxFrame(nullptr, wxID_ANY, "gui tests", wxPoint(0, 0), wxSize(900, 700));
        testPage = new wxPanel(testFrame, wxID_ANY, wxPoint(0, 0), wxSize(900, 700));
        testPage->SetBackgroundColour(kPageColour);
        testFrame->Show();
        settle();
    }
    return testFrame;
}

wxPanel* page() {
    frame();
    return testPage;
}

void clearPage() {
    // A new page each time: what a test bound to the old one goes with it.
    frame();
    // frame() above guarantees a page to destroy, even in the first test. Its controls are deleted
    // with it, so pointers to them from before this call are dead.
    testPage->Destroy();
    testPage = new wxPanel(testFrame, wxID_ANY, wxPoint(0, 0), wxSize(900, 700));
    testPage->SetBackgroundColour(kPageColour);
    settle();
}

void settle() {
    // Handling one event may queue others, so a single round is not enough; the fixed count keeps
    // this part bounded.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        // The test program does not enter the toolkit's main loop, so there may be no active loop;
        // wxYield below then runs what is queued.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            while (loop->Pending())
                loop->Dispatch();
        wxTheApp->ProcessIdle();
        wxYield();
    }
}

wxImage render(wxCustomControl& control) {
    // A bitmap needs at least one pixel each way, so a control of size 0 x 0 renders as 1 x 1.
    const wxSize size(std::max(control.size.x, 1), std::max(control.size.y, 1));
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The block ends the drawing context before the bitmap is converted; a bitmap should not
        // be read while selected into one.
        wxMemoryDC dc(bitmap);
        control.Render(dc);
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap.ConvertToImage();
}

// The screen under the rectangle, read back from the X server over a connection of the test's own (the
// toolkit's screen context would begin a paint on the root window that never ends, after which GTK draws
// nothing more).
wxImage readScreen(const wxRect& area) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return wxImage();
    // The rectangle must lie on the screen: for one that reaches outside, the X server answers
    // with an error instead of an image.
    XImage* shot = XGetImage(display, DefaultRootWindow(display), area.x, area.y, unsigned(area.width),
                             unsigned(area.height), AllPlanes, ZPixmap);
    wxImage image;
    if (shot) {
        image.Create(area.width, area.height, false);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                // The shifts expect eight bits per channel with red on top: 0xC86432 gives 200,
                // 100, 50.
                const unsigned long value = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (unsigned char)((value & shot->red_mask) >> 16),
                             (unsigned char)((value & shot->green_mask) >> 8), (unsigned char)(value & shot->blue_mask));
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

namespace {

// Images that are not valid never match, so two failed readings do not pass for a steady picture.
// The sizes are compared first because std::equal reads as many bytes from b as a has.
bool samePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}

} // namespace

wxImage capture(wxWindow& window) {
    window.Refresh();
    window.Update();
    // GTK draws on its frame clock and the theme animates some changes: give it a tenth of a second, then
    // frames until two readings agree (a loaded machine needs more).
    for (int i = 0; i < 10; ++i) {
        settle();
        wxMilliSleep(10);
    }
    wxImage previous = readScreen(window.GetScreenRect());
    // At most 40 more readings, about a second of waiting. A window that keeps changing yields its
    // last reading instead of hanging the test.
    for (int attempt = 0; attempt < 40; ++attempt) {
        settle();
        wxMilliSleep(25);
        wxImage current = readScreen(window.GetScreenRect());
        if (samePixels(previous, current))
            return current;
        previous = current;
    }
    return previous;
}

// Outside the image the answer is -1 in each channel, which no real pixel has; countPixels relies
// on that to skip such positions.
Rgb pixel(const wxImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return {-1, -1, -1};
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

Rgb rgbOf(const wxColour& colour) {
    return {colour.Red(), colour.Green(), colour.Blue()};
}

namespace {

template <class Predicate>
int countPixels(const wxImage& image, wxRect area, Predicate matches) {
    // An empty rectangle stands for the whole image, as the default argument does. An area that a
    // test computes as empty therefore counts everything, not nothing.
    if (area.IsEmpty())
        area = wxRect(0, 0, image.GetWidth(), image.GetHeight());
    int count = 0;
    // GetBottom and GetRight are inclusive: y 10 with height 5 covers rows 10 to 14.
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x) {
            const Rgb p = pixel(image, x, y);
            if (p.red >= 0 && matches(p))
                ++count;
        }
    return count;
}

// The channels are not summed: (200, 100, 50) against (190, 130, 50) gives 30.
int largestDifference(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

} // namespace

int countColour(const wxImage& image, const Rgb& colour, int tolerance, wxRect area) {
    return countPixels(image, area, [&](const Rgb& p) { return largestDifference(p, colour) <= tolerance; });
}

int countInk(const wxImage& image, const Rgb& background, wxRect area) {
    // On the page's grey 232, a grey of 192 is still background and 191 is ink, so faint smoothed
    // edges don't count.
    return countPixels(image, area, [&](const Rgb& p) { return largestDifference(p, background) > 40; });
}

int lowestInkRow(const wxImage& image, const Rgb& background, int left, int right) {
    // Goes from the bottom up and stops at the first row with ink. Both columns are inclusive, and
    // right must not be less than left, or the rectangle is empty and the whole image is counted.
    for (int y = image.GetHeight() - 1; y >= 0; --y)
        if (countInk(image, background, wxRect(left, y, right - left + 1, 1)) > 0)
            return y;
    return -1;
}

void addToSheet(const std::string& row, const std::string& caption, const wxImage& image) {
    auto& rows = sheet();
    auto found = std::find_if(rows.begin(), rows.end(), [&](const SheetRow& r) { return r.name == row; });
    if (found == rows.end()) {
        rows.push_back(SheetRow{row, {}});
        // push_back may move the rows, so the iterator is taken again.
        found = rows.end() - 1;
    }
    // wxImage shares its pixels between copies; Copy keeps later changes by the test out of the
    // sheet.
    found->cells.push_back(SheetCell{caption, image.Copy()});
}

// Runs over the rows twice: first to find the size, since the bitmap needs it up front, then to
// draw.
bool writeSheet(const std::string& path) {
    constexpr int kNameWidth = 230, kGap = 14, kCaption = 20;
    const auto& rows = sheet();
    int width = kNameWidth, height = kGap;
    std::vector<int> rowHeights;
    for (const SheetRow& row : rows) {
        int x = kNameWidth, tallest = 0;
        for (const SheetCell& cell : row.cells) {
            // A narrow image still gets 90 pixels for its caption, so one 40 wide takes 104 with
            // the gap. The drawing pass repeats this sum and must stay equal to it.
            x += std::max(cell.image.GetWidth(), 90) + kGap;
            tallest = std::max(tallest, cell.image.GetHeight());
        }
        width = std::max(width, x);
        rowHeights.push_back(tallest + kCaption + kGap);
        height += rowHeights.back();
    }
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(wxFont(wxFontInfo(9)));
    dc.SetTextForeground(*wxBLACK);
    int y = kGap;
    for (size_t r = 0; r < rows.size(); ++r) {
        dc.DrawText(rows[r].name, 8, y + kCaption);
        int x = kNameWidth;
        for (const SheetCell& cell : rows[r].cells) {
            dc.DrawText(cell.caption, x, y);
            dc.SetPen(wxPen(wxColour(255, 0, 255)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // The outline lies one pixel outside the image, so it covers none of it.
            dc.DrawRectangle(x - 1, y + kCaption - 1, cell.image.GetWidth() + 2, cell.image.GetHeight() + 2);
            dc.DrawBitmap(wxBitmap(cell.image), x, y + kCaption);
            x += std::max(cell.image.GetWidth(), 90) + kGap;
        }
        y += rowHeights[r];
    }
    dc.SelectObject(wxNullBitmap);
    // Needs the PNG handler, which main registers before the tests run.
    return bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The scale and the mnemonics flag are shared by the whole program, so a test could otherwise
// inherit them from the one before.
void GuiTest::SetUp() {
    setDisplayScale(1.0, 1.0);
    clearPage();
    wxCustomControl::mnemonicsShown = false;
}

void GuiTest::TearDown() {
    clearPage();
    setDisplayScale(1.0, 1.0);
}

namespace {

void sendMouse(wxWindow& control, wxEventType type, bool leftDown = false) {
    wxMouseEvent event(type);
    event.SetEventObject(&control);
    event.SetId(control.GetId());
    event.SetLeftDown(leftDown);
    // The handlers run before this returns, so the control can be rendered right afterwards.
    control.GetEventHandler()->ProcessEvent(event);
}

} // namespace

void hover(wxWindow& control, bool inside) {
    sendMouse(control, inside ? wxEVT_ENTER_WINDOW : wxEVT_LEAVE_WINDOW);
}

void focus(wxWindow& control, bool focused) {
    wxFocusEvent event(focused ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, control.GetId());
    event.SetEventObject(&control);
    control.GetEventHandler()->ProcessEvent(event);
}

void pressLeft(wxWindow& control) {
    sendMouse(control, wxEVT_LEFT_DOWN, true);
}

void releaseLeft(wxWindow& control) {
    sendMouse(control, wxEVT_LEFT_UP);
}

ButtonLooks renderButtonLooks(wxCustomControl& control, const std::string& row) {
    ButtonLooks looks;
    looks.normal = render(control);
    hover(control, true);
    looks.hovered = render(control);
    // Pressed while still hovered, as with a real pointer. The release and the leave undo both
    // states before the control is disabled.
    pressLeft(control);
    looks.pressed = render(control);
    releaseLeft(control);
    hover(control, false);
    control.Enable(false);
    looks.disabled = render(control);
    addToSheet(row, "normal", looks.normal);
    addToSheet(row, "hover", looks.hovered);
    addToSheet(row, "pressed", looks.pressed);
    addToSheet(row, "disabled", looks.disabled);
    return looks;
}

void pressKey(wxWindow& control, int keyCode, bool alt) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.SetEventObject(&control);
    event.SetId(control.GetId());
    event.m_keyCode = keyCode;
    event.SetAltDown(alt);
    control.GetEventHandler()->ProcessEvent(event);
}

} // namespace guitest
