// End-to-end fixture of the wizard: the sample packed as the demo packs it, the real installer started on
// the test's own virtual screen into the test's machine, and driven there as a person would (ScreenDriver).
//
//   startInstaller({});
//   waitForWizard();
//   clickAt(600, 485);           // description units of the 760 x 520 page
//   shoot("licence");
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/ProductRun.h"
#include "tests/e2e/wizard/ScreenDriver.h"

class WizardDriver : public ProductRun, protected ScreenDriver {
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

    bool waitForWizard() { return waitForWindow("Tarvo Sample Viewer"); }

    bool isRegisteredAs(const std::string& product) {
        std::shared_ptr<Platform::RegistryStore> store;
        return machine_->registry(store) == 0 &&
               store->keyExists(Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                                "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product,
                                Platform::RegistryView::Default);
    }

    Platform::Process process_;
    std::string display_;
};
