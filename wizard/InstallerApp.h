// InstallerApp: the toolkit's application object of the graphical interface. WxGUI::run makes it with
// itself and the run's dialog manager and enters the event loop with it; its start calls the UI procedure
// that run was given (which starts the dialog manager) and it answers the dialog manager's events on the
// main thread: initialisation done with runUI, a step done with onInstallationFinished.
#pragma once

#include <wx/app.h>

class DialogManager;
class WxGUI;

class InstallerApp : public wxApp {
public:
    InstallerApp(WxGUI& gui, DialogManager* manager) : gui_(gui), manager_(manager) {}
    bool OnInit() override;

private:
    WxGUI& gui_;
    DialogManager* manager_;
};
