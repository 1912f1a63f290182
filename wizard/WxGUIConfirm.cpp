// Leaving the wizard early: the cancel confirmation by installer state and the description's abort
// messages, and the description's exit confirmation page shown in place of the current page.
#include "wizard/WxGUI.h"

#include <future>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include "controls/DialogField.h"
#include "core/PString.h"
#include "description/DialogRecord.h"
#include "description/Installer.h"
#include "description/StaticElementRecord.h"
#include "wizard/MainFrame.h"
#include "wizard/WizardEvents.h"

namespace {

// Returns 1 when the cancel is accepted and 0 when the run goes on. The description's own setting
// for the state comes first: its skip flag settles the matter without a box, and its text replaces
// the built-in ones. Only when it gives neither do the fixed messages below apply.
int32_t askCancel(Installer& installer, wxWindow* parent) {
    const InstallerState state = installer.currentState();
    int32_t skip = 0;
    PString* message = nullptr;
    installer.getAbortMessage(message, stateValue(state), skip);
    const wxString text = wxString::FromUTF8(PString::text(message));
    PString::release(message);
    // With skip set, the state alone decides: a state that refuses a cancel gives 0, any other
    // gives 1.
    if (skip)
        return refusesCancel(state) ? 0 : 1;
    if (!text.empty()) {
        // In a refusing state the description's text is only information with an OK button;
        // elsewhere the same text becomes a Yes/No question.
        if (refusesCancel(state)) {
            wxMessageBox(text, "Cancel information", wxOK, parent);
            return 0;
        }
        return wxMessageBox(text, "Cancel information", wxYES_NO | wxICON_INFORMATION, parent) == wxYES ? 1 : 0;
    }
    if (state == InstallerState::StepRunning) {
        wxMessageBox("The installation is running and can not be aborted!", "Cancel information", wxOK, parent);
        return 0;
    }
    if (state == InstallerState::Busy) {
        wxMessageBox("The installer is busy and cannot be interrupted", "Cancel information", wxOK, parent);
        return 0;
    }
    // The buffer starts zeroed, so a name that is not filled in leaves an empty line in the
    // question instead of stray bytes.
    char product[200] = {};
    installer.getProductFullName(product, sizeof product);
    const wxString question =
        "This will cancel the installation of\n" + wxString::FromUTF8(product) + "\nAre you sure?";
    return wxMessageBox(question, "Cancel confirmation", wxYES_NO | wxICON_INFORMATION, parent) == wxYES ? 1 : 0;
}

// Sets each button's visibility afresh in both directions, showing or hiding it as its condition
// now stands. Entries without a window are skipped.
void showButtonsByCondition(WxGUI& gui, std::vector<PageButton>& buttons) {
    for (PageButton& button : buttons)
        if (button.window)
            button.window->Show(gui.conditionHolds(button.showCondition));
}

} // namespace

// Without an installer there is nothing to ask, so the cancel is accepted at once. Once accepted,
// cancelled_ stays set; a later refused question does not clear it.
int32_t WxGUI::confirmCancel() {
    if (!installer)
        return cancelled_ = true, 1;
    int32_t accepted = 0;
    if (wxIsMainThread() || !wxTheApp) {
        accepted = askCancel(*installer, frame);
    } else {
        // Message boxes belong to the main thread: the question is carried there and its answer back.
        auto answer = std::make_shared<std::promise<int32_t>>();
        // The promise is shared between this function and the queued lambda, so it lives until
        // both are done with it. The calling thread then blocks in get() until the main thread has
        // handled the call, so the main thread must not be waiting for this thread meanwhile.
        std::future<int32_t> result = answer->get_future();
        wxTheApp->CallAfter([this, answer] { answer->set_value(askCancel(*installer, frame)); });
        accepted = result.get();
    }
    if (accepted)
        cancelled_ = true;
    return accepted;
}

// Builds the exit page once, ahead of the first dialog, and leaves every window hidden. The
// frame's exit lists keep these windows, so the page can be shown again without being rebuilt.
KUtils::ErrorRecord* WxGUI::createExitConfirmationControls(KUtils::ErrorRecord*& error) {
    const DialogRecord* record = installer ? installer->getExitConfirmationDialog() : nullptr;
    if (!record || !frame)
        return KUtils::makeError(error, "WxGUI::createExitConfirmationControls", -1,
                                 "Exit confirmation dialog does not exist");
    frame->exitButtons.clear();
    int32_t id = kExitButtonIds;
    for (int32_t i = 0; i < record->buttons.count; ++i) {
        PageButton button;
        frame->createButton(button, record->buttons[i], id);
        if (button.window)
            button.window->Hide();
        // An entry is stored even if it got no window, which is why the loops over these lists
        // test the pointer first.
        frame->exitButtons.push_back(button);
    }
    id = kExitControlIds;
    for (int32_t i = 0; i < record->staticElements.count; ++i) {
        PageControl control;
        frame->createControl(control, record->staticElements[i], id);
        // Images and slide shows need this second step, and only when their picture was decoded.
        if ((control.kind == kStaticImage || control.kind == kStaticSlideShow) && control.picture.IsOk())
            frame->createPictureControl(control);
        if (control.window)
            control.window->Hide();
        frame->exitControls.push_back(control);
    }
    return error;
}

KUtils::ErrorRecord* WxGUI::setExitConfirmationDialog(KUtils::ErrorRecord*& error) {
    if (!installer || !installer->getExitConfirmationDialog() || !frame)
        return KUtils::makeError(error, "WxGUI::setExitConfirmationDialog", -1,
                                 "Exit confirmation dialog does not exist");
    // The current page must be parked before the next lines overwrite the frame's button and
    // control lists; returnFromExitConfirmation takes it back from parkedPage.
    frame->parkPage();
    // The lists are copied, not moved: exitButtons and exitControls stay filled for the next time
    // the page is asked for.
    frame->dialogButtons = frame->exitButtons;
    showButtonsByCondition(*this, frame->exitButtons);
    showControls(frame->exitControls, true);
    frame->dialogControls = frame->exitControls;
    frame->lastPressedButton = nullptr;
    frame->refocus(false);
    frame->Refresh();
    frame->Update();
    return error;
}

// Undoes setExitConfirmationDialog. The exit page's windows are hidden and merely dropped from the
// current lists, not destroyed, because the exit lists still refer to them.
KUtils::ErrorRecord* WxGUI::returnFromExitConfirmation(KUtils::ErrorRecord*& error) {
    if (!frame)
        return error;
    for (PageButton& button : frame->dialogButtons)
        if (button.window)
            button.window->Hide();
    frame->dialogButtons.clear();
    for (PageControl& control : frame->dialogControls)
        if (control.window)
            control.window->Hide();
    frame->dialogControls.clear();
    frame->lastPressedButton = nullptr;
    // Each swap brings a parked list back and leaves the frame's list in its place. As
    // dialogButtons and dialogControls were cleared above, the park gets empty ones for them and
    // keeps no reference to the exit page.
    std::swap(frame->dialogFields, frame->parkedPage.dialogFields);
    frame->layoutFields(frame->dialogFields);
    std::swap(frame->subDialogFields, frame->parkedPage.subDialogFields);
    frame->layoutFields(frame->subDialogFields);
    frame->fieldRoutes.swapRoutes(frame->parkedPage.fieldRoutes);
    std::swap(frame->dialogControls, frame->parkedPage.dialogControls);
    std::swap(frame->subDialogControls, frame->parkedPage.subDialogControls);
    std::swap(frame->dialogButtons, frame->parkedPage.dialogButtons);
    std::swap(frame->subDialogButtons, frame->parkedPage.subDialogButtons);
    showControls(frame->dialogControls, true);
    showControls(frame->subDialogControls, true);
    // Conditions are evaluated again here, so a button whose condition no longer holds stays
    // hidden on the restored page.
    showButtonsByCondition(*this, frame->dialogButtons);
    showButtonsByCondition(*this, frame->subDialogButtons);
    frame->refocus(false);
    frame->Refresh();
    frame->Update();
    return error;
}
