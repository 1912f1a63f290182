// A wizard over a description of the test's own: the installer file packed with the description and the
// files it names, opened and initialised, the main frame started on its first page at 100 % scaling, and
// the dialog manager's events answered on the test program's own loop.
//
//   startWizard(kDescription, {SampleFiles::entry("logo", png)});
//   const PageControl* logo = control("Logo");
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>

#include "actions/windows/Wini.h"
#include "app/DialogManager.h"
#include "wizard/MainFrame.h"
#include "wizard/WxGUI.h"
#include "tests/description/InstallerTestSupport.h"

class WizardFixture : public InstallerPackageFixture {
protected:
    // The description's first dialog is shown when this returns; failures are reported and leave `gui` null.
    void startWizard(const std::string& description, std::vector<Pack::PackEntry> files = {});
    void TearDown() override;
    // Closes the wizard, so that a test can start another one.
    void stopWizard();

    // Lets the frame and the posted events of the dialog manager run.
    void settle();
    // The control of the page with the name (dialog, sub-dialog, then kept controls), or null.
    PageControl* control(const char* name);
    std::string variable(const char* name) const;
    void setVariable(const char* name, const char* value);

    std::unique_ptr<Wini> installer;
    std::unique_ptr<WxGUI> gui;
    std::unique_ptr<DialogManager> dialogs;
    std::unique_ptr<wxEvtHandler> events;
};

// A PNG of one colour; with an alpha of 0 to 255 it carries an alpha channel of that value.
std::vector<uint8_t> solidPng(int width, int height, uint8_t red, uint8_t green, uint8_t blue, int alpha = -1);

// A whole description around the dialogs given (the elements inside <Dialogs>), with a product name and a
// variable SHOW that the dialogs may use; `extra` goes into the root element before the dialogs.
std::string describeWizard(const std::string& dialogs, const std::string& extra = "");
