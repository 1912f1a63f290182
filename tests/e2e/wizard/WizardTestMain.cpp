// The wizard's end-to-end program: starts the toolkit on the virtual screen (for reading pictures back and
// drawing the contact sheet; it shows no window of its own), runs the tests and writes the contact sheet of
// every page the wizard showed.
#include <cstdio>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include "tests/e2e/wizard/ScreenDriver.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

class WizardTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    wxApp::SetInstance(new WizardTestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wizard_e2e_tests: the toolkit could not start (no display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    const std::string sheet = ScreenDriver::screenshotFolder() + "/contact-sheet.png";
    if (guitest::writeSheet(sheet))
        std::printf("wizard_e2e_tests: contact sheet %s\n", sheet.c_str());
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
