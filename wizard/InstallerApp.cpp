#include "wizard/InstallerApp.h"

#include "app/DialogManager.h"
#include "wizard/WizardEvents.h"
#include "wizard/WxGUI.h"

wxIMPLEMENT_APP_NO_MAIN(InstallerApp);

wxDEFINE_EVENT(EVT_INSTALLER_COMMAND, wxCommandEvent);

void bindDialogManagerEvents(wxEvtHandler& handler, DialogManager* manager) {
    handler.Bind(
        EVT_INSTALLER_COMMAND,
        [manager](wxCommandEvent&) {
            KUtils::ErrorRecord* error = nullptr;
            // runUI reports its own failures; its chain is only released here.
            manager->runUI(error);
            KUtils::releaseError(error);
        },
        kInitialisedEvent);
    handler.Bind(
        EVT_INSTALLER_COMMAND, [manager](wxCommandEvent&) { manager->onInstallationFinished(); }, kStepDoneEvent);
}

bool InstallerApp::OnInit() {
    WxGUI* gui = activeGUI();
    if (!gui || !gui->procedure)
        return false;
    bindDialogManagerEvents(*this, activeDialogManager());
    gui->setApplicationHandler(this);
    return gui->procedure(gui->procedureContext) == 0;
}
