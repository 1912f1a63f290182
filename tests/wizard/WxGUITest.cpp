// The wizard over the sample description: its pages built in the main frame, walked with the page
// buttons, the installation run on the dialog manager's worker thread with the progress bar, and a
// screenshot of each page written under the build tree.
#include "wizard/WxGUI.h"

#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/mstream.h>
#include <wx/stattext.h>

#include "actions/windows/Wini.h"
#include "controls/SplashScreen.h"
#include "controls/DialogField.h"
#include "app/DialogManager.h"
#include "controls/ProgressBars.h"
#include "description/VariableManager.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/MainFrame.h"
#include "wizard/WizardEvents.h"
#include "tests/description/InstallerTestSupport.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

class WizardRun : public InstallerPackageFixture {
protected:
    void SetUp() override {
        InstallerPackageFixture::SetUp();
        // The page's lengths at 100 %, so that the description's positions are the window's.
        measureDisplayScaleWith(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        setDisplayScale(1.0, 1.0);
        const std::string path = writeInstaller(SampleFiles::sampleManifest());
        installer = std::make_unique<Wini>(true);
        ASSERT_EQ(installer->getVariableManager()->init(error_, "HostInstallation", installer.get(), nullptr), nullptr);
        ASSERT_EQ(openPackage(*installer, path), nullptr) << errorText();
        gui = std::make_unique<WxGUI>(0);
        gui->installer = installer.get();
        dialogs = std::make_unique<DialogManager>(installer.get(), gui.get(), nullptr);
        gui->setDialogManager(dialogs.get());
        bindDialogManagerEvents(events, dialogs.get());
        gui->setApplicationHandler(&events);
        ASSERT_EQ(dialogs->initInstaller(error_), nullptr) << errorText();
        beforeStart();
        ASSERT_EQ(gui->startUI(), 0);
        ASSERT_NE(gui->frame, nullptr);
        settle();
    }

    // What the run shows before the wizard's window (the splash screen).
    virtual void beforeStart() {}

    void TearDown() override {
        if (gui && gui->frame)
            gui->frame->Destroy();
        guitest::settle();
        dialogs.reset();
        if (installer)
            installer->shutdown();
        gui.reset();
        installer.reset();
        InstallerPackageFixture::TearDown();
    }

    // Lets the frame and the posted events of the dialog manager run.
    void settle() {
        for (int round = 0; round < 5; ++round) {
            wxTheApp->ProcessPendingEvents();
            guitest::settle();
        }
    }

    std::string currentName() const {
        const DialogPosition position = dialogs->getCurrentDialogPosition();
        const DialogRecord* record = installer->getSubDialog(position.dialog, position.subDialog);
        return record ? record->name : "?";
    }

    // Clicks the page's button with that label, as the person would.
    void click(const char* label) {
        MainFrame& frame = *gui->frame;
        for (const PageButton& button : frame.dialogButtons) {
            if (button.label != label)
                continue;
            wxCommandEvent event(wxEVT_BUTTON, static_cast<int>(button.id));
            event.SetEventObject(button.window);
            button.window->GetEventHandler()->ProcessEvent(event);
            settle();
            return;
        }
        ADD_FAILURE() << "no button " << label << " on " << currentName();
    }

    wxWindow* buttonWindow(const char* label) const {
        for (const PageButton& button : gui->frame->dialogButtons)
            if (button.label == label)
                return button.window;
        return nullptr;
    }

    // The page as the screen shows it, written to wizard-NAME.png in the build folder.
    wxImage screenshot(const std::string& name) {
        settle();
        wxImage image = guitest::capture(*gui->frame->panel);
        image.SaveFile(std::string(WIZARD_SCREENSHOTS) + "/wizard-" + name + ".png", wxBITMAP_TYPE_PNG);
        return image;
    }

    bool waitFor(const std::string& page, int seconds = 60) {
        for (int waited = 0; waited < seconds * 50 && currentName() != page; ++waited) {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return currentName() == page;
    }

    std::unique_ptr<Wini> installer;
    std::unique_ptr<WxGUI> gui;
    std::unique_ptr<DialogManager> dialogs;
    wxEvtHandler events;
};

// The label window of a page's Text control with the text.
const wxStaticText* findLabel(MainFrame& frame, const wxString& text) {
    for (const PageControl& control : frame.dialogControls) {
        if (!control.window)
            continue;
        for (wxWindow* child : control.window->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel() == text)
                return label;
    }
    return nullptr;
}

TEST_F(WizardRun, TheFirstPageShowsItsTitleAndButtonsAtTheirPlaces) {
    EXPECT_EQ(currentName(), "Welcome");
    EXPECT_EQ(gui->frame->GetClientSize(), wxSize(installer->getDialogWidth(0), installer->getDialogHeight(0)));
    const wxStaticText* title = findLabel(*gui->frame, "Welcome to the Tarvo Sample Viewer setup");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->GetParent()->IsShown());
    EXPECT_TRUE(title->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    wxWindow* next = buttonWindow("&Next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetPosition(), wxPoint(560, 470));
    EXPECT_EQ(next->GetId(), 102);  // after the title bar's two buttons
    EXPECT_TRUE(next->IsShown() && next->IsEnabled());
    const wxImage page = screenshot("welcome");
    const guitest::Rgb background = guitest::rgbOf(gui->frame->panel->GetBackgroundColour());
    // The title's ink lies in its box and the empty middle of the page has none.
    EXPECT_GT(guitest::countInk(page, background, wxRect(40, 140, 680, 34)), 200);
    EXPECT_EQ(guitest::countInk(page, background, wxRect(30, 290, 700, 150)), 0);
    EXPECT_GT(guitest::countInk(page, background, wxRect(560, 470, 90, 30)), 50);
}

TEST_F(WizardRun, NextAndBackWalkTheDialogsAndRebuildThePage) {
    click("&Next");
    EXPECT_EQ(currentName(), "License");
    EXPECT_NE(findLabel(*gui->frame, "Licence agreement"), nullptr);
    screenshot("license");
    click("I &agree");
    EXPECT_EQ(currentName(), "Destination");
    EXPECT_NE(findLabel(*gui->frame, "Choose where to install"), nullptr);
    EXPECT_EQ(findLabel(*gui->frame, "Welcome to the Tarvo Sample Viewer setup"), nullptr);
    ASSERT_NE(buttonWindow("&Back"), nullptr);
    EXPECT_EQ(buttonWindow("&Back")->GetId(), 102);
    screenshot("destination");
    // The page's fields are built: the directory and the check box show their variables' values.
    EXPECT_EQ(gui->frame->dialogFields.size(), 3u);
    click("&Back");
    click("&Back");
    EXPECT_EQ(currentName(), "Welcome");
    EXPECT_NE(findLabel(*gui->frame, "Welcome to the Tarvo Sample Viewer setup"), nullptr);
    EXPECT_TRUE(gui->frame->dialogFields.empty());
}

TEST_F(WizardRun, InstallRunsOnTheWorkerThreadAndReachesTheFinishPage) {
    click("&Next");
    click("I &agree");
    click("&Install");
    // The progress page is up while the worker installs; its bar is the one the page made.
    ASSERT_TRUE(waitFor("Finish")) << currentName();
    EXPECT_NE(findLabel(*gui->frame, "Tarvo Sample Viewer is installed"), nullptr);
    screenshot("finish");
    EXPECT_EQ(dialogs->hasErrors(), 0);
    EXPECT_TRUE(hostExists("drive_c/Program Files/Tarvo/Sample Viewer/bin/viewer.exe"));
    EXPECT_TRUE(hostExists("drive_c/ProgramData/Tarvo/Sample Viewer/settings.ini"));
    // Finish is the Next button of the last dialog: it ends the run.
    click("&Finish");
    EXPECT_TRUE(dialogs->isAborted());
}

TEST_F(WizardRun, ProgressReachesTheOverallBarThroughPostedEvents) {
    auto* bar = new NativeWxProgressBar(gui->frame->panel, 399, 100, wxPoint(30, 300), wxSize(700, 24),
                                        wxGA_HORIZONTAL | wxGA_SMOOTH);
    gui->frame->overallProgressBar = bar;
    gui->bindPageControls();
    std::thread worker([this] {
        gui->setProgress(30);
        gui->setProgress(30);
        gui->setProgress(64);
    });
    worker.join();
    settle();
    EXPECT_EQ(bar->GetValue(), 64);
    gui->setTaskCount(3);
    gui->finishTask();
    gui->startTask();
    gui->setProgress(50);
    settle();
    EXPECT_EQ(bar->GetValue(), 50);
}

// A start-up whose splash screen has only just appeared.
class WizardRunAfterSplash : public WizardRun {
protected:
    void beforeStart() override {
        wxImage picture(120, 60);
        picture.SetRGB(wxRect(0, 0, 120, 60), 18, 94, 110);
        wxMemoryOutputStream png;
        ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));
        std::vector<uint8_t> bytes(png.GetSize());
        png.CopyTo(bytes.data(), bytes.size());
        SplashImage image;
        image.size = static_cast<int64_t>(bytes.size());
        image.data = bytes.data();
        gui->showSplashScreen(image, 120, 60);
        ASSERT_NE(gui->splashScreen, nullptr);
    }
};

TEST_F(WizardRunAfterSplash, TheWizardAppearsOnlyOnceTheSplashScreenHasBeenUpForItsTime) {
    // Shown at once, the wizard's window would cover the splash screen, which lies below it.
    ASSERT_NE(gui->splashScreen, nullptr);
    EXPECT_TRUE(gui->splashScreen->IsShown());
    EXPECT_FALSE(gui->frame->IsShown());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WxGUI::kSplashMinimumMs + 3000);
    while (gui->splashScreen && std::chrono::steady_clock::now() < end) {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    settle();
    EXPECT_EQ(gui->splashScreen, nullptr);
    EXPECT_TRUE(gui->frame->IsShown());
}

} // namespace
