/*
 * Checks that the HTML view paints through an off-screen bitmap that always fits its client area.
 * A paint creates the bitmap, a resize throws it away and the next paint makes a new one; a
 * scrolled page must come out of it at the right offset. The tests call capture to make the view
 * paint before they look at the bitmap or the pixels.
 */
#include "controls/CustomHtmlWindow.h"

#include <gtest/gtest.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

using namespace guitest;

class CustomHtmlWindow : public GuiTest {};

TEST_F(CustomHtmlWindow, PaintsThroughItsBufferAndDropsItOnResize) {
    auto* view = new wxCustomHtmlWindow(page(), 300, wxPoint(10, 10), wxSize(320, 160), wxHW_SCROLLBAR_AUTO,
                                        "htmlWindow");
    view->SetPage("<html><body><h3>Welcome</h3><p>This installs <b>the product</b>.</p>"
                  "<ul><li>one</li><li>two</li></ul></body></html>");
    const wxImage shown = capture(*view);
    addToSheet("wxCustomHtmlWindow", "page (screen)", shown);
    ASSERT_NE(view->backBuffer, nullptr);
    EXPECT_EQ(view->backBuffer->GetSize(), view->GetClientSize());
    EXPECT_GT(countInk(shown, rgbOf(view->GetBackgroundColour())), 200);  // the text is there
    view->SetSize(260, 120);
    // The buffer is gone as soon as the size changes, before any new paint, so a bitmap of the old
    // size can never be drawn.
    EXPECT_EQ(view->backBuffer, nullptr);
    capture(*view);
    ASSERT_NE(view->backBuffer, nullptr);
    EXPECT_EQ(view->backBuffer->GetSize(), view->GetClientSize());
}

} // namespace

namespace {

using namespace guitest;

TEST_F(CustomHtmlWindow, AScrolledPageShowsItsLowerPart) {
    auto* view = new wxCustomHtmlWindow(page(), 300, wxPoint(10, 10), wxSize(320, 160), wxHW_SCROLLBAR_AUTO,
                                        "htmlWindow");
    wxString html = "<html><body>";
    for (int line = 1; line <= 60; ++line)
        html += wxString::Format("<p>Line %d</p>", line);
    view->SetPage(html + "<p><font color=\"#c00000\">The end</font></p></body></html>");
    const wxImage top = capture(*view);
    const Rgb red{0xc0, 0, 0};
    // Only the last paragraph is red, so a count of zero proves that the end lies below the
    // visible part at first.
    EXPECT_EQ(countColour(top, red, 60), 0);
    // Scroll counts in scroll units, as does the range; a position past the last possible one is
    // limited to it, so this reaches the end.
    view->Scroll(0, view->GetScrollRange(wxVERTICAL));
    const wxImage bottom = capture(*view);
    addToSheet("wxCustomHtmlWindow", "scrolled to the end (screen)", bottom);
    EXPECT_GT(countColour(bottom, red, 60), 10);  // the last paragraph is drawn where the view now is
    EXPECT_GT(countInk(bottom, rgbOf(view->GetBackgroundColour()), wxRect(0, 0, 300, 80)), 100);
}

} // namespace
