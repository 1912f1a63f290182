/*
 * Runs the wizard's window: the constructor builds the panel for the pages, takes icon and colours
 * from the installer and binds the events that the other methods answer. Posted installer commands
 * go on to the WxGUI. An idle pass, which a timer also runs each second, refreshes the page and
 * destroys the frame once the dialog manager is to exit or has aborted. Destroy takes effect
 * later, so closing_ is set before it and stops further idle work. A page's fields, controls and
 * buttons live in lists that can be parked, hidden, while others take their place.
 */
#include "wizard/MainFrame.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/stopwatch.h>

#include "app/DialogManager.h"
#include "controls/DialogField.h"
#include "controls/ProgressBars.h"
#include "description/Installer.h"
#include "gui/ImageDecoding.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/WizardEvents.h"
#include "wizard/WxGUI.h"

MainFrame::MainFrame(WxGUI& owner, const wxString& title, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size, style, "frame"), gui(owner),
      timer(this, kRefreshTimer) {
    Centre(wxBOTH);
    SetFont(referenceFont());
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    panel->SetFont(referenceFont());
    enableDragging(panel);
    {
        wxClientDC measure(panel);
        measure.SetFont(panel->GetFont());
        // Only the height is used: that of one line in the panel's font, which therefore has to be
        // set on the panel and on the DC first.
        lineHeight_ = measure.GetTextExtent("The quick brown fox jumps over the lazy dog").y;
    }
    if (InstallExchangeInfo* installer = gui.exchange()) {
        AliasData icon;
        KUtils::ErrorRecord* error = nullptr;
        // GetAliasData answers false for success. A missing, empty or undecodable icon is passed
        // over, and the frame keeps the toolkit's icon.
        if (!installer->GetAliasData(error, "AppIcon", icon) && icon.size > 0) {
            const wxImage picture = decodeImage(reinterpret_cast<const uint8_t*>(icon.data.get()), static_cast<size_t>(icon.size));
            if (picture.IsOk()) {
                wxIcon frameIcon;
                frameIcon.CopyFromBitmap(wxBitmap(picture));
                SetIcon(frameIcon);
            }
        }
        KUtils::releaseError(error);
        loadTaskIcons();
        if (installer->isColourThemeUsed()) {
            const uint32_t background = installer->getThemeColour(0);
            const uint32_t foreground = installer->getThemeColour(10);
            // 0xffffff counts as no colour here: the panel then keeps the colour it has.
            if (background != 0xffffff)
                panel->SetBackgroundColour(colourOf(background));
            if (foreground != 0xffffff)
                panel->SetForegroundColour(colourOf(foreground));
        }
    }
    Bind(wxEVT_MENU, &MainFrame::onStepForward, this, kStepForwardCommand);
    Bind(wxEVT_MENU, &MainFrame::onFirstShow, this, kFirstShowCommand);
    Bind(wxEVT_TIMER, &MainFrame::onTimer, this, kRefreshTimer);
    timer.Start(1000);
    Bind(wxEVT_ACTIVATE, &MainFrame::onActivate, this);
    Bind(wxEVT_IDLE, &MainFrame::onIdle, this);
    Bind(wxEVT_BUTTON, &MainFrame::onButton, this);
    Bind(wxEVT_MENU, &MainFrame::onButton, this, kEnterCommand);
    Bind(wxEVT_MENU, &MainFrame::onAltToggle, this, kAltCommand);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onClose, this);
    // With the theme the buttons are drawn ones, which the toolkit does not press on Enter by itself.
    if (gui.exchange() && gui.exchange()->isColourThemeUsed()) {
        wxAcceleratorEntry enter(wxACCEL_NORMAL, WXK_RETURN, kEnterCommand);
        SetAcceleratorTable(wxAcceleratorTable(1, &enter));
    }
    Bind(wxEVT_NAVIGATION_KEY, &MainFrame::onNavigationKey, this);
    // A navigation event is not passed up from the panel to the frame, so each of them gets the
    // handler.
    panel->Bind(wxEVT_NAVIGATION_KEY, &MainFrame::onNavigationKey, this);
    Bind(wxEVT_CHAR_HOOK, &MainFrame::onCharHook, this);
    enableDragging(this);
    Bind(EVT_INSTALLER_COMMAND, &MainFrame::onInstallerCommand, this);
    SetDoubleBuffered(true);
}

// Only the field objects are deleted here, on the live and the parked page; child windows are
// destroyed by the toolkit along with the frame.
MainFrame::~MainFrame() {
    for (std::vector<DialogField*>* list : {&dialogFields, &subDialogFields, &parkedPage.dialogFields,
                                            &parkedPage.subDialogFields})
        for (DialogField* field : *list)
            delete field;
    // The WxGUI's pointers are cleared only while it still names this frame, so that those of
    // another frame registered since are left alone.
    if (gui.frame == this) {
        gui.frame = nullptr;
        gui.runningTextCtrl = nullptr;
        gui.statusTextCtrl = nullptr;
        gui.progressInfoWindow = nullptr;
        gui.overallProgress = nullptr;
    }
}

wxSize MainFrame::getPageSize() const {
    // Being static, the last usable size outlives a call and even the frame. A client area of 0 by
    // 0 after one of 600 by 400 still gives 600 by 400; before any size is known, the
    // description's dialog size is used, that of dialog 0 without a manager.
    static wxSize remembered(0, 0);
    const wxSize client = GetClientSize();
    if (client.x > 0 || client.y > 0) {
        remembered = client;
        return client;
    }
    if (remembered.x > 0 && remembered.y > 0)
        return remembered;
    if (InstallExchangeInfo* installer = gui.exchange()) {
        DialogManager* manager = gui.getDialogManager();
        const int32_t dialog = manager ? manager->getCurrentDialogPosition().dialog : 0;
        remembered = wxSize(installer->getDialogWidth(dialog), installer->getDialogHeight(dialog));
    }
    return remembered;
}

void MainFrame::destroyControls(std::vector<PageControl>& controls) {
    for (PageControl& control : controls)
        if (control.window)
            control.window->Destroy();
    controls.clear();
}

void MainFrame::destroyButtons(std::vector<PageButton>& buttons) {
    // A button may be the one whose click is being handled: it goes when the loop is idle.
    for (PageButton& button : buttons) {
        if (!button.window)
            continue;
        button.window->Hide();
        if (wxTheApp)
            wxTheApp->ScheduleForDestruction(button.window);
        else
            button.window->Destroy();
    }
    buttons.clear();
}

InstallExchangeInfo* MainFrame::fieldInstaller() { return gui.exchange(); }

void MainFrame::currentDialogPosition(int32_t& dialog, int32_t& subDialog) {
    // Both stay -1 when there is no dialog manager.
    dialog = subDialog = -1;
    if (DialogManager* manager = gui.getDialogManager()) {
        dialog = manager->getCurrentDialogPosition().dialog;
        subDialog = manager->getCurrentDialogPosition().subDialog;
    }
}

void MainFrame::updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) {
    gui.updateDialog(dialog, subDialog, parts, relayout);
}

void MainFrame::performButtonActions(const char* actions) {
    if (DialogManager* manager = gui.getDialogManager())
        manager->performButtonActions(actions);
}

void MainFrame::destroyFields(std::vector<DialogField*>& fields) {
    for (DialogField* field : fields) {
        // The routes are removed while the field still exists, so that no event can be led to a
        // deleted one.
        fieldRoutes.removeField(field);
        field->destroyControls();
        delete field;
    }
    fields.clear();
}

void MainFrame::parkPage() {
    for (std::vector<DialogField*>* list : {&parkedPage.dialogFields, &parkedPage.subDialogFields})
        destroyFields(*list);
    parkedPage = PageLists{};
    // parkedPage has just been emptied, so each swap leaves the live list empty for the next page.
    // Moving the pointers, not copying them, keeps every field in one list: the destructor deletes
    // from both pages and would otherwise delete a field twice.
    std::swap(dialogFields, parkedPage.dialogFields);
    std::swap(subDialogFields, parkedPage.subDialogFields);
    // The routes move with their fields, which leaves the live page without routes to hidden ones.
    fieldRoutes.swapRoutes(parkedPage.fieldRoutes);
    for (std::vector<DialogField*>* list : {&parkedPage.dialogFields, &parkedPage.subDialogFields})
        for (DialogField* field : *list)
            field->setShown(false);
    std::swap(dialogControls, parkedPage.dialogControls);
    std::swap(subDialogControls, parkedPage.subDialogControls);
    std::swap(dialogButtons, parkedPage.dialogButtons);
    std::swap(subDialogButtons, parkedPage.subDialogButtons);
    for (auto* list : {&parkedPage.dialogControls, &parkedPage.subDialogControls})
        for (PageControl& control : *list)
            if (control.window)
                control.window->Hide();
    for (auto* list : {&parkedPage.dialogButtons, &parkedPage.subDialogButtons})
        for (PageButton& button : *list)
            if (button.window)
                button.window->Hide();
}

void MainFrame::layoutFields(std::vector<DialogField*>& fields) {
    // The row the page builder starts its fields at, so that laying out an unchanged page moves nothing.
    int y = scaleLength(kFirstFieldRow);
    for (DialogField* field : fields) {
        const ElementLayout& layout = field->fieldRecord().layout;
        if (layout.y != -1 && field->frame) {
            const wxSize page = getPageSize();
            // A positive y sets a new row, counted from the lower edge for bottom alignment: at
            // scale 1 on a page 400 high, 30 gives row 370, or row 30 otherwise. A y of 0 or -1
            // sets none.
            if (layout.y > 0)
                y = layout.verticalAlignment == kAlignBottom ? page.y - scaleLength(layout.y) : scaleLength(layout.y);
        }
        field->layout(y);
    }
}

void MainFrame::onStepForward(wxCommandEvent&) {
    if (DialogManager* manager = gui.getDialogManager())
        manager->shiftDialog(1);
}

void MainFrame::onFirstShow(wxCommandEvent&) {
    Show();
    SetFocus();
    refocus(true);
}

void MainFrame::onInstallerCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case kProgressEvent: gui.onProgressPosted(event.GetInt()); break;
    case kRunningTextEvent: gui.onRunningTextPosted(); break;
    case kStatusTextEvent: gui.onStatusTextPosted(event.GetString()); break;
    case kProgressInfoEvent: gui.onProgressInfoPosted(event.GetString()); break;
    // Commands with other ids share this event type and are skipped, so that handlers beyond the
    // frame can take them.
    default: event.Skip(); break;
    }
}

void MainFrame::onIdle(wxIdleEvent& event) {
    DialogManager* manager = gui.getDialogManager();
    if (!gui.exchange() || !manager || closing_)
        return;
    if (manager->isExitRequested() || manager->isAborted()) {
        closing_ = true;
        Destroy();
        // The toolkit deletes the frame on an idle pass after this one: ask for it, or the run would wait
        // for the next input event to end.
        event.RequestMore();
        return;
    }
    static wxStopWatch sinceRefresh;
    // Idle passes can follow each other quickly; the stopwatch, shared by all calls, lets a
    // refresh through only when more than a second has gone by since the last.
    if (sinceRefresh.Time() > 1000) {
        sinceRefresh.Start();
        const DialogPosition position = manager->getCurrentDialogPosition();
        gui.updateDialog(position.dialog, position.subDialog, 1, 0);
    }
}

void MainFrame::onTimer(wxTimerEvent&) {
    // Idle events come only after other events, so without input the exit test and the refresh
    // would wait; the timer runs the same pass itself.
    wxIdleEvent idle;
    onIdle(idle);
    if (closing_)
        return;
    InstallExchangeInfo* installer = gui.exchange();
    // The event loop is not yielded to from here while an installation step is running.
    if (!installer || installer->currentState() != InstallerState::StepRunning)
        gui.yieldToEventLoop();
}

void MainFrame::onActivate(wxActivateEvent& event) {
    if (event.GetActive() && !closing_) {
        panel->SetFocus();
        // Refresh only marks the frame for painting; Update paints it now.
        Refresh();
        Update();
    }
    event.Skip();
}

void MainFrame::onNavigationKey(wxNavigationKeyEvent& event) {
    // Kept for passFocusOn, whose handler needs the direction when focus arrives.
    navigationForward = event.GetDirection();
    event.Skip();
}

void MainFrame::passFocusOn(wxWindow* window) {
    window->Bind(wxEVT_SET_FOCUS, [this, window](wxFocusEvent& event) {
        event.Skip();
        // Focus is moved after the current event, not within it, since the toolkit is still busy
        // with the change. The direction is copied now, so a key pressed in between does not alter
        // it, and the call is queued on the window itself, so it is dropped if the window goes
        // first.
        window->CallAfter([window, forward = navigationForward] {
            window->Navigate(forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
        });
    });
}

void MainFrame::onClose(wxCloseEvent& event) {
    // A close that cannot be vetoed goes ahead without asking the user, as confirmCancel is then
    // not called.
    if (!event.CanVeto() || gui.confirmCancel()) {
        closing_ = true;
        Destroy();
        return;
    }
    event.Veto();
}

// Mouse events stay with the window under the pointer and do not go up to the parent, so each
// window that is to move the frame is bound separately.
void MainFrame::enableDragging(wxWindow* window) {
    window->Bind(wxEVT_LEFT_DOWN, &MainFrame::onDragStart, this);
    window->Bind(wxEVT_LEFT_UP, &MainFrame::onDragEnd, this);
    window->Bind(wxEVT_MOTION, &MainFrame::onDragMove, this);
}

void MainFrame::onDragStart(wxMouseEvent& event) {
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    // Capturing keeps the motion events coming when the pointer leaves the window during a fast
    // drag.
    if (window && !window->HasCapture())
        window->CaptureMouse();
    dragging_ = true;
    // The distance from the frame's corner to the pointer, in screen coordinates. With the pointer
    // at (500, 300) and the frame at (400, 250) it is (100, 50); a move of the pointer to (520,
    // 310) then puts the frame at (420, 260).
    dragOrigin_ = wxGetMousePosition() - GetPosition();
    event.Skip();
}

void MainFrame::onDragMove(wxMouseEvent& event) {
    // The button is tested as well, so that a release that went unnoticed does not leave the frame
    // following the pointer.
    if (dragging_ && event.LeftIsDown())
        Move(wxGetMousePosition() - dragOrigin_);
    event.Skip();
}

void MainFrame::onDragEnd(wxMouseEvent& event) {
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    // The toolkit asserts when a window without the capture releases it, hence the test.
    if (window && window->HasCapture() && dragging_)
        window->ReleaseMouse();
    dragging_ = false;
    event.Skip();
}
