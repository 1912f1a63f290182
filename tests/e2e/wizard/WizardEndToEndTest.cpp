// The packed sample's wizard, run as a person runs it: with the mouse, with the keyboard alone, into a
// typed folder, through a copy that takes a while, cancelled, failing, and removed again through the
// command it registered. The machine is compared with its snapshot after each.
#include "tests/e2e/wizard/WizardDriver.h"

#include <thread>

#include "tests/gui/GuiTestSupport.h"

namespace {

// Where the sample's page puts things (description units of its 760 x 520 dialogs).
const wxPoint kNextButton(605, 485), kCancelButton(705, 485), kLastButton(705, 485);
const wxPoint kDirectoryEdit(450, 202), kBrowseButton(705, 200);
const wxRect kDiskSpace(40, 280, 680, 60);
const wxRect kPageBody(30, 130, 700, 320);
// The installation page's list of the files written and its overall bar.
const wxRect kFileList(40, 254, 340, 100), kOverallBar(40, 380, 680, 22);
// The left of the banner under the title strip, and the sample's page colour around it.
const wxRect kBanner(20, 44, 400, 70);
const guitest::Rgb kPageColour{244, 239, 228};

class WizardEndToEnd : public WizardDriver {
protected:
    // Clicks and waits for the next page.
    // The page body changes with the page (not with the pointer over a button).
    void clickToNextPage(const wxPoint& at) {
        const wxImage before = bodyWhenSettled();
        clickAt(at.x, at.y);
        waitForBodyChange(before);
    }
    void keyToNextPage(const std::string& keys, bool settle = true) {
        const wxImage before = bodyWhenSettled();
        key(keys);
        waitForBodyChange(before, settle);
    }
    wxImage bodyWhenSettled() {
        settled();
        return window(kPageBody);
    }
    void waitForBodyChange(const wxImage& before, bool settle = true) {
        for (int i = 0; i < 200 && samePixels(window(kPageBody), before); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        if (settle)
            settled();
    }

    bool installedHere(const std::string& folder) { return hostExists(folder + "/bin/viewer.exe"); }

    // The sample's splash picture: the teal and green of its lens in the middle of the screen.
    bool splashShown() {
        // Looked for until the wizard would long be up: a loaded machine can take seconds to start the run,
        // and once shown the splash stays over the wizard for more than a second.
        const wxRect middle(940, 580, 40, 40);
        for (int attempt = 0; attempt < 300; ++attempt) {
            const wxImage shot = guitest::readScreen(middle);
            const int lens = guitest::countColour(shot, {18, 94, 110}, 24) + guitest::countColour(shot, {64, 150, 92}, 24);
            if (lens > 200) {
                const wxImage splash = guitest::readScreen(wxRect(660, 431, 600, 338));
                guitest::addToSheet("start", "splash", splash.Scale(300, 169, wxIMAGE_QUALITY_HIGH));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(WizardEndToEnd, TheMouseInstallsAndTheRegisteredCommandRemovesWithItsOwnWizard) {
    packSample();
    const Snapshot before = snapshot();
    startInstaller({});
    // The splash screen is up in the middle of the screen for a moment before the wizard's first page.
    EXPECT_TRUE(splashShown()) << "no splash screen";
    ASSERT_TRUE(waitForWizard());
    shoot("install-1-welcome", "installation");
    clickToNextPage(kNextButton);
    shoot("install-2-licence", "installation");
    clickToNextPage(kNextButton);
    shoot("install-3-destination", "installation");
    clickToNextPage(kNextButton);
    // The copy of the small sample is quick: the page after it is the finish page.
    for (int i = 0; i < 50 && !isRegisteredAs(kSampleProduct); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    settled();
    shoot("install-5-finish", "installation");
    // One click on Finish ends the run.
    clickAt(kLastButton.x, kLastButton.y);
    EXPECT_EQ(waitForExit(std::chrono::seconds(5)), 0);
    EXPECT_TRUE(installedHere(kSampleInstallHost));
    EXPECT_TRUE(isRegisteredAs(kSampleProduct));
    // No control was given an empty or negative rectangle to paint.
    EXPECT_EQ(readHostFile("drive_c/e2e/wizard-err.txt").find("Invalid rectangle"), std::string::npos)
        << readHostFile("drive_c/e2e/wizard-err.txt");

    start("\"" + onDriveZ(MACHINE_REPORT_PROGRAM) + "\" uninstall \"" + kSampleProduct + "\"");
    ASSERT_TRUE(waitForWindow("Tarvo Sample Viewer"))
        << "the uninstaller shows no window; the command's output: " << readHostFile("drive_c/e2e/wizard-out.txt")
        << readHostFile("drive_c/e2e/wizard-err.txt") << (hasEnded() ? "; it has ended" : "; it still runs");
    shoot("uninstall-1-welcome", "uninstallation");
    // The removal's pages show the banner, which the uninstaller carries in a package of its own.
    const wxImage banner = window(kBanner);
    EXPECT_GT(guitest::countInk(banner, kPageColour), banner.GetWidth() * banner.GetHeight() * 9 / 10)
        << "no banner on the removal's first page";
    clickToNextPage(kNextButton);
    // The removal's page comes first; the finish page follows once the product is unregistered.
    for (int i = 0; i < 100 && isRegisteredAs(kSampleProduct); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    settled();
    shoot("uninstall-2-finish", "uninstallation");
    clickAt(kLastButton.x, kLastButton.y);
    // The command hands over to a copy of itself, which removes itself when done.
    for (int i = 0; i < 100 && (windowShown("Tarvo Sample Viewer") || !(snapshot() == before)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(waitForExit(std::chrono::seconds(5)), 0);
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

TEST_F(WizardEndToEnd, TheKeyboardAloneInstallsIntoATypedFolderWithTheDiskSpaceFollowingIt) {
    packSample();
    startInstaller({});
    ASSERT_TRUE(waitForWizard());
    // The first page has the keyboard focus on its default button once the splash screen is gone.
    keyToNextPage("Return");  // Next
    keyToNextPage("Return");  // I agree
    // The destination page starts on Install; Tab walks on to Cancel and round to the folder field.
    key("Tab Tab");
    key("ctrl+a");
    typeText("Z:\\Elsewhere");
    const wxImage elsewhere = settled();
    key("ctrl+a");
    typeText("C:\\Tools\\Tarvo Viewer");
    const wxImage typed = settled();
    shoot("keyboard-destination-typed", "keyboard");
    EXPECT_FALSE(samePixels(window(kDiskSpace), elsewhere.GetSubImage(wxRect(int(kDiskSpace.x * scale_),
                                                                             int(kDiskSpace.y * scale_),
                                                                             int(kDiskSpace.width * scale_),
                                                                             int(kDiskSpace.height * scale_)))))
        << "the disk space did not follow the folder typed on the page";
    // The mnemonic of Install works while the folder field has the focus.
    keyToNextPage("alt+i");
    for (int i = 0; i < 50 && !isRegisteredAs(kSampleProduct); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    settled();
    key("Return");
    EXPECT_EQ(waitForExit(std::chrono::seconds(5)), 0);
    EXPECT_TRUE(installedHere("drive_c/Tools/Tarvo Viewer"));
    EXPECT_FALSE(installedHere(kSampleInstallHost));
    (void)typed;
}

TEST_F(WizardEndToEnd, EscapeCancelsBeforeTheCopyAndTheRunEndsAsCancelled) {
    packSample();
    const Snapshot before = snapshot();
    startInstaller({});
    ASSERT_TRUE(waitForWizard());
    keyToNextPage("Return");
    key("Escape");
    ASSERT_TRUE(waitForWindow("Cancel information", std::chrono::seconds(5)));
    shoot("cancel-question", "cancel");
    key("Return");  // Yes, the question's default
    EXPECT_EQ(waitForExit(std::chrono::seconds(5)), 1);
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

TEST_F(WizardEndToEnd, TheCopyShowsItsProgressAndACancelDuringItIsRefusedAtOnce) {
    // Large files, so that the copy lasts long enough to be watched.
    std::string files;
    std::vector<std::pair<std::string, uint64_t>> zeros;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "large" + std::to_string(i) + ".bin";
        files += "<FN Dest=\"[INSTALLDIR]\\data\">" + name + "</FN>";
        zeros.emplace_back(name, 100'000'000 + i);
    }
    packSample("    <FileSet Name=\"Large\">" + files + "</FileSet>\n", zeros);
    startInstaller({});
    ASSERT_TRUE(waitForWizard());
    keyToNextPage("Return");
    keyToNextPage("Return");
    keyToNextPage("Return", false);  // Install: the copy's page, which changes all the time
    // Watched for a few seconds at most: a loaded machine copies a large file slowly, and a window that
    // the copy blocks stays the same for the whole copy.
    wxImage previous = window(kPageBody);
    int differing = 0;
    for (int i = 1; i <= 40 && differing < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (i == 3)
            shoot("progress-copying", "progress", false);
        wxImage current = window(kPageBody);
        differing += samePixels(previous, current) ? 0 : 1;
        previous = current;
    }
    EXPECT_GE(differing, 2) << "the page did not change while it copied";
    const auto asked = std::chrono::steady_clock::now();
    key("Escape");
    // A window that the copy blocks answers only when the copy ends; one that stays alive answers within a
    // moment, which on a loaded machine can still be a few seconds.
    ASSERT_TRUE(waitForWindow("Cancel information", std::chrono::seconds(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(3000));
    shoot("progress-cancel-refused", "progress");
    clickBottomMiddle();  // its only button, OK
    for (int i = 0; i < 50 && windowShown("Cancel information"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(windowShown("Cancel information"));
    // The registration follows the copy; the finish page comes right after it.
    for (int i = 0; i < 100 && !isRegisteredAs(kSampleProduct); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    waitForWizard();
    settled();
    // The closed box gives the keyboard back to the page (the pointer, on its OK, is over the window): Enter
    // presses Finish.
    key("Return");
    EXPECT_EQ(waitForExit(std::chrono::seconds(10)), 0) << "the refused cancel ended the run";
    EXPECT_TRUE(hostExists(std::string(kSampleInstallHost) + "/data/large5.bin"));
}

TEST_F(WizardEndToEnd, TheBarAdvancesWithinOneLargeFile) {
    packSample("    <FileSet Name=\"Large\"><FN Dest=\"[INSTALLDIR]\\data\">huge.bin</FN></FileSet>\n",
               {{"huge.bin", 1'000'000'000}});
    startInstaller({});
    ASSERT_TRUE(waitForWizard());
    keyToNextPage("Return");
    keyToNextPage("Return");
    keyToNextPage("Return", false);  // Install
    // Pictures of the page spaced in time: the bar moves between two of them while the list of files
    // stays the same, that is while one file is copied.
    wxImage files = window(kFileList), bar = window(kOverallBar);
    int movesWithinAFile = 0;
    for (int i = 1; i <= 200 && movesWithinAFile < 3 && !isRegisteredAs(kSampleProduct); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (i == 4)
            shoot("progress-large-file", "progress", false);
        wxImage nextFiles = window(kFileList), nextBar = window(kOverallBar);
        if (samePixels(files, nextFiles) && !samePixels(bar, nextBar))
            ++movesWithinAFile;
        files = nextFiles;
        bar = nextBar;
    }
    EXPECT_GE(movesWithinAFile, 3) << "the bar stood still while the large file was copied";
    for (int i = 0; i < 300 && !isRegisteredAs(kSampleProduct); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    waitForWizard();
    settled();
    clickAt(kLastButton.x, kLastButton.y);
    EXPECT_EQ(waitForExit(std::chrono::seconds(10)), 0);
    EXPECT_TRUE(hostExists(std::string(kSampleInstallHost) + "/data/huge.bin"));
}

TEST_F(WizardEndToEnd, AFailedInstallationEndsOnTheFailurePageWithAFailingExitCode) {
    packSample();
    const Snapshot before = snapshot();
    startInstaller({});
    ASSERT_TRUE(waitForWizard());
    keyToNextPage("Return");
    keyToNextPage("Return");
    // The browser shows the machine's drives and opens at the field's folder.
    clickAt(kBrowseButton.x, kBrowseButton.y);
    ASSERT_TRUE(waitForWindow("Select a directory", std::chrono::seconds(5)));
    shoot("destination-browse", "failure");
    key("Escape");
    for (int i = 0; i < 30 && windowShown("Select a directory"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitForWizard());
    clickAt(kDirectoryEdit.x, kDirectoryEdit.y);
    key("ctrl+a");
    typeText("Q:\\Nowhere");
    clickAt(kNextButton.x, kNextButton.y);
    // The summary of what failed comes first, as a message; then the failure page.
    if (waitForWindow("errors summary", std::chrono::seconds(5))) {
        shoot("failure-summary", "failure");
        key("Return");
    }
    ASSERT_TRUE(waitForWizard());
    settled();
    shoot("failure-page", "failure");
    key("Return");
    const int code = waitForExit(std::chrono::seconds(5));
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1000);
    EXPECT_FALSE(isRegisteredAs(kSampleProduct));
    const Snapshot after = snapshot();
    EXPECT_TRUE(after == before) << difference(before, after);
}

} // namespace
