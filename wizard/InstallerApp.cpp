/*
 * Ties the dialog manager's two events to the application and then starts the UI procedure. The
 * binding comes first, so that events the procedure gives rise to find their handlers. A procedure
 * result other than 0 makes OnInit false, and the toolkit then leaves without entering the event
 * loop.
 */
#include "wizard/InstallerApp.h"

#include "app/DialogManager.h"
#include "wizard/WizardEvents.h"
#include "wizard/WxGUI.h"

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
    if (!gui_.procedure)
        return false;
    bindDialogManagerEvents(*this, manager_);
    gui_.setApplicationHandler(this);
    return gui_.procedure(gui_.procedureContext) == 0;
}
