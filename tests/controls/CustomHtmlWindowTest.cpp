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
    EXPECT_EQ(view->backBuffer, nullptr);
    capture(*view);
    ASSERT_NE(view->backBuffer, nullptr);
    EXPECT_EQ(view->backBuffer->GetSize(), view->GetClientSize());
}

} // namespace
