// The graphical test program: starts the toolkit on the virtual screen, runs every test and writes the
// contact sheet of the controls it drew.
#include <cstdio>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include "tests/gui/GuiTestSupport.h"

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "gui_tests: the toolkit could not start (no display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    if (!guitest::writeSheet(GUI_CONTACT_SHEET))
        std::fprintf(stderr, "gui_tests: the contact sheet could not be written to %s\n", GUI_CONTACT_SHEET);
    else
        std::printf("gui_tests: contact sheet %s\n", GUI_CONTACT_SHEET);
    if (wxWindow* top = guitest::frame())
        top->Destroy();
    guitest::settle();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
