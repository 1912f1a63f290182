#include "wizard/WxGUI.h"

#include <cstring>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/DialogManager.h"
#include "controls/DialogField.h"
#include "controls/FieldValidation.h"
#include "controls/ProgressBars.h"
#include "controls/SplashScreen.h"
#include "core/InstallerPath.h"
#include "platform/Environment.h"
#include "description/Installer.h"
#include "description/StaticElementRecord.h"
#include "description/VariableManager.h"
#include "gui/ScaledFonts.h"
#include "wizard/InstallerApp.h"
#include "wizard/MainFrame.h"
#include "wizard/WizardEvents.h"

namespace {

// Whether the toolkit has a display to open: without one it would only print its own failure first.
bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const std::optional<std::string> value = Platform::getEnvironmentVariable(name);
        if (value && !value->empty())
            return true;
    }
    return false;
}

} // namespace

WxGUI::WxGUI(int32_t uninstallerMode) : GenericUI(uninstallerMode, 0) { yieldStopwatch_.Start(); }

WxGUI::~WxGUI() {
    splashTimer_.reset();
    if (splashScreen)
        splashScreen->Destroy();
}

void WxGUI::destroySplashScreen() {
    if (splashTimer_)
        splashTimer_->Stop();
    if (splashScreen) {
        splashScreen->Destroy();
        splashScreen = nullptr;
    }
}

void WxGUI::showMainFrameAfterSplash(bool stepForward) {
    const long remaining = kSplashMinimumMs - splashShown_.Time();
    if (!splashScreen || remaining <= 0) {
        destroySplashScreen();
        showMainFrame(stepForward);
        return;
    }
    // Without a window manager a window mapped later lies over the ones mapped before it, and raising the
    // splash again would take the keyboard focus from the wizard: the wizard waits until the splash has
    // been up for its time and appears when it is gone, with the focus its own.
    if (!splashTimer_)
        splashTimer_ = std::make_unique<wxTimer>();
    splashTimer_->Unbind(wxEVT_TIMER, &WxGUI::onSplashTimeUp, this);
    splashTimer_->Bind(wxEVT_TIMER, &WxGUI::onSplashTimeUp, this);
    waitingFrame_ = frame;
    stepForwardAfterSplash_ = stepForward;
    splashTimer_->StartOnce(static_cast<int>(remaining));
}

void WxGUI::onSplashTimeUp(wxTimerEvent&) {
    destroySplashScreen();
    // The frame may have gone meanwhile (the run ended while the splash was up).
    if (waitingFrame_ && waitingFrame_ == frame)
        showMainFrame(stepForwardAfterSplash_);
    waitingFrame_ = nullptr;
}

void WxGUI::showMainFrame(bool stepForward) {
    frame->Show();
    // The keyboard focus is asked for by the first show's handler, after it has put the page's focus on
    // the default button: a frame that became active before that would keep the toolkit's own choice,
    // the first control of the page.
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_COMMAND_MENU_SELECTED, kFirstShowCommand));
    if (stepForward)
        wxQueueEvent(frame, new wxCommandEvent(wxEVT_COMMAND_MENU_SELECTED, kStepForwardCommand));
}

InstallExchangeInfo* WxGUI::exchange() const { return installer; }

bool WxGUI::conditionHolds(const std::string& condition) const {
    if (condition.empty() || !installer || !installer->getVariableManager())
        return true;
    return installer->getVariableManager()->evaluateCondition(condition.c_str()) != 0;
}

int32_t WxGUI::run(UIProcedure newProcedure, void* context, DialogManager* manager) {
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    if (newProcedure) {
        procedure = newProcedure;
        procedureContext = context;
    }
    // The toolkit sees only the program's own path, never the installer's command line.
    std::string programPath = getInstallerPath();
    if (programPath.empty())
        programPath = "installer";
    std::vector<char> argument(programPath.begin(), programPath.end());
    argument.push_back('\0');
    char* arguments[] = {argument.data(), nullptr};
    int count = 1;
    // A toolkit that cannot start says why on the standard error stream, not in a window it cannot open.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new InstallerApp(*this, manager));
    int loopResult = -1;
    if (displayNamed() && wxEntryStart(count, arguments)) {
        if (wxTheApp->CallOnInit())
            loopResult = wxTheApp->OnRun();
        wxTheApp->OnExit();
        wxEntryCleanup();
    } else {
        withoutDisplay_ = true;
        setDialogManager(manager);
        const int32_t procedureResult = procedure ? procedure(procedureContext) : 0;
        loopResult = procedureResult;
    }
    frame = nullptr;
    if (hasResult())
        return result();
    // The wizard ended on its own: a failed step or a cancel is no success.
    if (!withoutDisplay_ && manager && manager->hasErrors() != 0)
        return manager->hasErrors();
    if (!withoutDisplay_ && (cancelled_ || (manager && manager->isExitRequested())))
        return kCancelledResult;
    return loopResult;
}

void WxGUI::postCommandEvent(int32_t id) {
    wxEvtHandler* target = applicationHandler_ ? applicationHandler_ : wxTheApp;
    if (!target)
        return;
    wxCommandEvent event(EVT_INSTALLER_COMMAND, id);
    wxQueueEvent(target, event.Clone());
}

int32_t WxGUI::startUI() {
    if (withoutDisplay_) {
        showMessage(kNoDisplayMessage, nullptr, 2, 0);
        return 1;
    }
    measureDisplayScale();
    int32_t firstResult = 0;
    if (!createMainFrame(firstResult))
        return 1;
    if (wxTheApp)
        wxTheApp->SetTopWindow(frame);
    showMainFrameAfterSplash(firstResult > 0);
    return 0;
}

int32_t WxGUI::updateNavigation(int32_t, int32_t) {
    if (!installer)
        return -1;
    InstallerState state = installer->currentState();
    DialogManager* manager = getDialogManager();
    if (manager && manager->checkDialogCondition() == 0) {
        installer->setInstallerState(InstallerState::Blocked);
        state = InstallerState::Blocked;
    }
    if (isNamedState(state))
        setNavigationEnabled(state == InstallerState::Idle);
    return 0;
}

int32_t WxGUI::setNavigationEnabled(int32_t enabled) {
    if (!frame)
        return 0;
    frame->navigationEnabled = enabled != 0;
    for (std::vector<PageButton>* list : {&frame->dialogButtons, &frame->subDialogButtons}) {
        for (PageButton& button : *list) {
            if (!button.window)
                continue;
            if (button.flags & PageButton::kFollowsNavigation)
                button.window->Enable(enabled != 0);
            if (!button.enableCondition.empty())
                button.window->Enable(conditionHolds(button.enableCondition));
        }
    }
    return 0;
}

int32_t WxGUI::updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) {
    if (!installer || !frame)
        return -1;
    if (!refusesCancel(installer->currentState()))
        installer->setInstallerState(InstallerState::Idle);
    DialogManager* manager = getDialogManager();
    if (manager)
        manager->runDialogTriggers(2, manager->getCurrentDialogPosition());
    if (parts & 2) {
        // The values go to their variables first, so that conditions and the fields laid out again
        // (a disk-space summary following the folder typed above it) see what the page shows.
        storeFields(subDialog >= 0);
        frame->layoutFields(subDialog >= 0 ? frame->subDialogFields : frame->dialogFields);
        refreshControls(dialog, subDialog);
    }
    // Both lists are validated, so that every invalid field shows its colour.
    const bool dialogInvalid = validateFieldList(*frame, frame->dialogFields);
    const bool subDialogInvalid = validateFieldList(*frame, frame->subDialogFields);
    if (dialogInvalid || subDialogInvalid)
        installer->setInstallerState(InstallerState::FieldsInvalid);
    if ((parts & 4) && manager)
        manager->updateSubDialogStates();
    if (parts & 1)
        updateControlConditions();
    if (parts & 8) {
        for (std::vector<PageButton>* list : {&frame->dialogButtons, &frame->subDialogButtons}) {
            for (PageButton& button : *list) {
                if (!button.window)
                    continue;
                if (!button.showCondition.empty())
                    button.window->Show(conditionHolds(button.showCondition));
                if (!button.enableCondition.empty())
                    button.window->Enable(conditionHolds(button.enableCondition));
            }
        }
    }
    updateNavigation(dialog, subDialog);
    if (relayout)
        frame->refocus(false);
    if (parts) {
        frame->Refresh();
        frame->Update();
    }
    return 0;
}

int32_t WxGUI::refreshControls(int32_t, int32_t subDialog) {
    if (!frame)
        return 0;
    std::vector<std::vector<DialogField*>*> lists = {&frame->dialogFields};
    if (subDialog >= 0)
        lists.push_back(&frame->subDialogFields);
    for (std::vector<DialogField*>* list : lists) {
        for (DialogField* field : *list) {
            field->loadValue();
            const FieldRecord& record = field->fieldRecord();
            if (record.enable[0] && record.type != kFieldRadioButtons)
                field->setEnabled(conditionHolds(record.enable));
        }
    }
    return 0;
}

void WxGUI::storeFields(bool subDialogList) {
    if (!frame)
        return;
    for (DialogField* field : subDialogList ? frame->subDialogFields : frame->dialogFields)
        field->storeValue();
}

void WxGUI::showControls(std::vector<PageControl>& controls, bool show) {
    for (PageControl& control : controls) {
        const bool isPicture = control.kind == kStaticImage || control.kind == kStaticSlideShow;
        if (!control.condition.empty() && (!show || !conditionHolds(control.condition))) {
            if (control.window)
                control.window->Hide();
            continue;
        }
        if (!control.window && isPicture && control.picture.IsOk())
            frame->createPictureControl(control);
        if (control.window)
            control.window->Show(show);
    }
}

int32_t WxGUI::updateControlConditions() {
    if (!frame)
        return 0;
    for (std::vector<PageControl>* list : {&frame->dialogControls, &frame->subDialogControls}) {
        for (PageControl& control : *list) {
            if (control.condition.empty())
                continue;
            if (!conditionHolds(control.condition)) {
                if (control.window)
                    control.window->Hide();
                continue;
            }
            if (!control.window && (control.kind == kStaticImage || control.kind == kStaticSlideShow) && control.picture.IsOk())
                frame->createPictureControl(control);
            if (control.window)
                control.window->Show();
        }
    }
    return 0;
}

int32_t WxGUI::closeUI() {
    destroySplashScreen();
    if (wxTheApp)
        wxTheApp->ExitMainLoop();
    return 0;
}

int32_t WxGUI::setControlsEnabled(int32_t, int32_t subDialog, int32_t show) {
    if (!frame)
        return 0;
    showControls(subDialog < 0 ? frame->dialogControls : frame->subDialogControls, show != 0);
    frame->refocus(false);
    frame->Refresh();
    frame->Update();
    return 0;
}

int32_t WxGUI::beginPage(bool subDialogList) {
    if (!installer)
        return -1;
    storeFields(subDialogList);
    // The page's events still queued must not reach the fields about to go; a sub-dialog page replaces
    // only its own fields, and the dialog's fields beside it keep answering.
    if (frame && subDialogList) {
        for (DialogField* field : frame->subDialogFields)
            frame->fieldRoutes.removeField(field);
    } else if (frame) {
        frame->fieldRoutes.clear();
    }
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
    if (frame) {
        frame->lastPressedButton = nullptr;
        frame->altState = false;
        frame->enterMovesFocus = false;
        frame->defaultButtonId = kDialogButtonIds;
    }
    return 0;
}

int32_t WxGUI::beginDialog(int32_t) { return beginPage(false); }
int32_t WxGUI::beginSubDialog(int32_t, int32_t) { return beginPage(true); }

int32_t WxGUI::endDialog(int32_t) {
    if (!installer)
        return -1;
    storeFields(false);
    if (overallProgress && frame) {
        bool kept = false;
        for (const PageControl& control : frame->keptControls)
            kept = kept || (control.name == "Overall" && control.kind == kStaticProgress);
        if (!kept) {
            overallProgress = nullptr;
            frame->overallProgressBar = nullptr;
        }
    }
    return 0;
}

int32_t WxGUI::endSubDialog(int32_t dialog, int32_t subDialog) {
    if (subDialog < 0)
        return endDialog(dialog);
    if (!installer)
        return -1;
    storeFields(true);
    return 0;
}

int32_t WxGUI::resetPageState() {
    if (frame)
        frame->taskItems.clear();
    return 0;
}

int32_t WxGUI::destroyDialogControls() {
    if (!frame)
        return 0;
    MainFrame::destroyControls(frame->subDialogControls);
    frame->destroyFields(frame->subDialogFields);
    MainFrame::destroyButtons(frame->subDialogButtons);
    return 0;
}

int32_t WxGUI::keepControl(const char* name) {
    if (!frame || !name)
        return 0;
    std::vector<PageControl>& controls = frame->subDialogControls;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name != name)
            continue;
        frame->keptControls.push_back(controls[i]);
        controls[i] = controls.back();
        controls.pop_back();
        break;
    }
    return 0;
}

int32_t WxGUI::yieldToEventLoop() {
    if (installer && installer->currentState() == InstallerState::StepRunning)
        return 1;
    const long elapsed = yieldStopwatch_.Time();
    if (elapsed < 65)
        return static_cast<int32_t>(elapsed);
    yieldStopwatch_.Start();
    // A yield already running further up (the toolkit's own, or a modal loop's) is not entered again.
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (yieldGuard_ || !wxTheApp || (loop && loop->IsYielding()))
        return 0;
    yieldGuard_ = 1;
    const bool yielded = wxTheApp->Yield(false);
    yieldGuard_ = 0;
    return yielded ? 1 : 0;
}

void WxGUI::setTaskCount(int32_t count) {
    taskCount_ = count;
    tasksDone_ = 0;
}

void WxGUI::startTask() { taskRunning_ = 1; }

void WxGUI::finishTask() {
    tasksDone_ += 1;
    taskRunning_ = 0;
}

int32_t WxGUI::setWindowState(int32_t state) {
    if (!frame)
        return 0;
    switch (state) {
    case 1:
        frame->Show();
        frame->Update();
        frame->Refresh();
        break;
    case 2: frame->Hide(); break;
    case 3: frame->Iconize(true); break;
    case 4: frame->Maximize(false); break;
    default: break;
    }
    return 0;
}
