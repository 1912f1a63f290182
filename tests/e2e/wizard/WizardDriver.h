// End-to-end fixture of the wizard: the sample packed as the demo packs it, the real installer started on
// the test's own virtual screen, driven through XTest (xdotool) with the mouse and the keyboard as a person
// would, its window read back from the X server, and every page it shows written as a screenshot and put
// on the wizard's contact sheet.
//
//   startInstaller({});
//   waitForWizard();
//   clickAt(600, 485);           // description units of the 760 x 520 page
//   shoot("licence");
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <wx/image.h>

#include "tests/e2e/ProductRun.h"

class WizardDriver : public ProductRun {
protected:
    static constexpr const char* kSampleProduct = "Tarvo Sample Viewer";
    static constexpr const char* kSampleInstallHost = "drive_c/Program Files/Tarvo/Sample Viewer";

    void SetUp() override;
    void TearDown() override;

    // Packs C:\build\sample-setup.exe from the sample (with its add-on and uninstaller); `extraFileSet`
    // goes into its FileSets, with its files written below the payload.
    std::string packSample(const std::string& extraFileSet = {}, const std::vector<std::pair<std::string, uint64_t>>& zeroFiles = {});

    // Starts a program of the machine (Windows command line) on the virtual screen, without waiting.
    void start(const std::string& commandLine);
    void startInstaller(const std::vector<std::string>& arguments, const std::string& installer = "C:\\build\\sample-setup.exe");
    // Waits for the end of the started program; its exit code, -1000 when it did not end in time.
    int waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(20));
    bool hasEnded();

    // Waits until a visible window whose title holds `title` is on the screen; its geometry is kept.
    bool waitForWindow(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(15));
    bool waitForWizard() { return waitForWindow("Tarvo Sample Viewer"); }
    bool windowShown(const std::string& title);

    // Mouse and keys, in description units of the page (scaled to the window found last).
    void clickAt(int x, int y);
    // The bottom middle of the window found last: the only button of a message box.
    void clickBottomMiddle();
    void key(const std::string& keys);
    void typeText(const std::string& text);
    // The window's pixels; the area (description units) when given.
    wxImage window(const wxRect& area = wxRect());
    // Waits until the window looks different from `before` and has stopped changing.
    wxImage waitForChange(const wxImage& before, std::chrono::milliseconds limit = std::chrono::seconds(10));
    wxImage settled();
    // Writes the window as build/<folder>/<name>.png and puts it on the contact sheet.
    void shoot(const std::string& name, const std::string& caption, bool settle = true);

    bool isRegisteredAs(const std::string& product) {
        std::shared_ptr<Platform::RegistryStore> store;
        return machine_->registry(store) == 0 &&
               store->keyExists(Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product,
                                Platform::RegistryView::Default);
    }

    static bool samePixels(const wxImage& a, const wxImage& b);
    static std::string run(const std::string& command);

    Platform::Process process_;
    wxRect window_;
    double scale_ = 1.0;
    std::string display_;
};
