// InstallerApp: the toolkit's application object of the graphical interface. WxGUI::run enters the event
// loop with it; its start calls the UI procedure that run was given (which starts the dialog manager) and
// it answers the dialog manager's events on the main thread: initialisation done with runUI, a step done
// with onInstallationFinished.
#pragma once

#include <wx/app.h>

class InstallerApp : public wxApp {
public:
    bool OnInit() override;
};

wxDECLARE_APP(InstallerApp);
