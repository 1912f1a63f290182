// The Windows build's wizard under Wine, on this test's virtual screen: the packed sample started in its
// Wine prefix, each page photographed and put on the contact sheet beside the Linux wizard's photograph of
// the same page, and the installation clicked through to its end. tests/e2e/wine-sample-install packs the
// sample, starts this test with the command that starts the installer, and checks the installed files and
// the uninstallation afterwards; run any other way, the test is skipped.
#include "tests/e2e/wizard/ScreenDriver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "tests/gui/GuiTestSupport.h"

namespace {

// Where the sample's page puts things (description units of its 760 x 520 dialogs).
const wxPoint kNextButton(605, 485), kLastButton(705, 485);
const wxRect kPageBody(30, 130, 700, 320);

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class WizardUnderWine : public ::testing::Test, protected ScreenDriver {
protected:
    void SetUp() override {
        command_ = environment("WIZARD_WINE_COMMAND");
        if (command_.empty())
            GTEST_SKIP() << "started by tests/e2e/wine-sample-install of the Windows build";
        linuxScreens_ = environment("WIZARD_LINUX_SCREENS");
        installed_ = environment("WIZARD_WINE_INSTALLED");
    }

    void TearDown() override {
        if (run_.valid() && run_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            ADD_FAILURE() << "the installer is still running";
    }

    void startInstaller() {
        run_ = std::async(std::launch::async, [command = command_] {
            const int status = std::system(command.c_str());
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        });
    }

    int waitForExit(std::chrono::seconds limit) {
        if (run_.wait_for(limit) != std::future_status::ready)
            return -1000;
        return run_.get();
    }

    // The Linux wizard's photograph of the page, where that run left one, and the page under Wine below it.
    void photograph(const std::string& name) {
        settled();
        wxImage onLinux;
        const std::string linuxShot = linuxScreens_ + "/" + name + ".png";
        if (!linuxScreens_.empty() && std::filesystem::exists(linuxShot))
            onLinux.LoadFile(linuxShot, wxBITMAP_TYPE_PNG);
        if (!onLinux.IsOk())
            onLinux.Create(window_.width, window_.height, true); // black: the Linux run left none
        guitest::addToSheet("on Linux", name,
                            onLinux.Scale(onLinux.GetWidth() / 2, onLinux.GetHeight() / 2, wxIMAGE_QUALITY_HIGH));
        shoot("wine-" + name, "under Wine");
    }

    void clickToNextPage(const wxPoint& at) {
        settled();
        const wxImage before = window(kPageBody);
        clickAt(at.x, at.y);
        for (int i = 0; i < 250 && samePixels(window(kPageBody), before); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        settled();
    }

    std::string command_;
    std::string linuxScreens_;
    std::string installed_; // a file the installation copies last, as the host sees it
    std::future<int> run_;
};

TEST_F(WizardUnderWine, TheMouseInstallsTheSampleWithEveryPagePhotographed) {
    startInstaller();
    // Wine starts its own processes first: the first window takes longer than on Linux.
    ASSERT_TRUE(waitForWindow("Tarvo Sample Viewer", std::chrono::seconds(60)));
    photograph("install-1-welcome");
    clickToNextPage(kNextButton);
    photograph("install-2-licence");
    clickToNextPage(kNextButton);
    photograph("install-3-destination");
    clickToNextPage(kNextButton);
    // The registration follows the copy, and the finish page comes right after it.
    for (int i = 0; i < 300 && !installed_.empty() && !std::filesystem::exists(installed_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    photograph("install-5-finish");
    clickAt(kLastButton.x, kLastButton.y);
    EXPECT_EQ(waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace
