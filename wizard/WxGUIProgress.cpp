// The reporting half of the graphical interface: progress, status and running text posted from the
// installation's worker thread and shown by the frame's handlers, the page's task list, questions and
// message boxes.
#include "wizard/WxGUI.h"

#include <string>

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/ProgressBars.h"
#include "controls/SplashScreen.h"
#include "description/Installer.h"
#include "gui/ImageDecoding.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/MainFrame.h"
#include "wizard/WizardEvents.h"
#include "platform/ShellOpen.h"

namespace {

// The window name by which onProgressInfoPosted finds the text label inside the progress title's
// window; it must equal the name that label was created with.
constexpr const char* kProgressInfoLabelName = "WrappedStaticText_PrivateName";

} // namespace

// Without a frame the report is dropped. The queue takes ownership of the clone and deletes it
// after handling, so the local event may go out of scope; queuing is also what lets a worker
// thread call this.
void WxGUI::postToFrame(int id, const wxString& text, int value) {
    if (!frame)
        return;
    wxCommandEvent event(EVT_INSTALLER_COMMAND, id);
    event.SetString(text);
    event.SetInt(value);
    wxQueueEvent(frame, event.Clone());
}

int32_t WxGUI::setProgress(uint32_t percent) {
    // A repeated percentage posts nothing, but zero goes through each time, so a reset reaches the
    // bar.
    if (percent != 0 && percent == lastPercent_.load())
        return 0;
    uint32_t value = percent;
    // While a task runs, its percentage is spread over all tasks: with 4 tasks, 1 done and the
    // current one at 50, the bar gets (100 + 50) / 4 = 37, rounded down. The count test also
    // prevents a division by zero.
    if (taskRunning_ && taskCount_ > 0)
        value = static_cast<uint32_t>((tasksDone_ * 100 + static_cast<int32_t>(percent)) / taskCount_);
    // The value is stored before the event is posted, because the handler reads it from here.
    lastPercent_.store(value);
    postToFrame(kProgressEvent, wxString(), static_cast<int>(value));
    return 0;
}

// The event's number is ignored in favour of the latest stored value. If 10 and 20 are both queued
// before the first is handled, both events set the bar to 20.
void WxGUI::onProgressPosted(int) {
    if (overallProgress)
        overallProgress->SetValue(static_cast<int>(lastPercent_.load()));
    // Lines wait for a post flag that only every 32nd file sets: the bar's step shows those that wait too,
    // so that a copy of a few large files still shows what it copies.
    onRunningTextPosted();
}

// A null text is sent as an empty one and so blanks the label.
void WxGUI::setProgressInfoText(const char* text) { postToFrame(kProgressInfoEvent, wxString::FromUTF8(text ? text : ""), 0); }

void WxGUI::onProgressInfoPosted(const wxString& text) {
    if (!progressInfoWindow)
        return;
    // The label is a descendant of the bound window, not the window itself. If it is absent or of
    // another type, the cast gives null and the text is dropped.
    if (auto* label = dynamic_cast<wxStaticText*>(progressInfoWindow->FindWindow(kProgressInfoLabelName)))
        label->SetLabel(text);
}

int32_t WxGUI::setStatusText(const char* text) {
    postToFrame(kStatusTextEvent, wxString::FromUTF8(text ? text : ""), 0);
    return 0;
}

void WxGUI::onStatusTextPosted(const wxString& text) {
    if (statusTextCtrl)
        statusTextCtrl->SetLabel(text);
}

// While a step runs this does nothing; in any other state, or without an installer, it hands over
// to yieldToEventLoop.
int32_t WxGUI::refreshUnlessInstalling() {
    if (installer && installer->currentState() == InstallerState::StepRunning)
        return 0;
    yieldToEventLoop();
    return 0;
}

// Collects lines in runningText_ and posts an event only on request. After "a" without post and
// "b" with post, one event shows both lines; a null text with post set just flushes what waits.
// Without a running text control on the page, lines are dropped, not saved for a later page.
int32_t WxGUI::appendRunningText(const char* text, bool post) {
    if (!runningTextCtrl)
        return 0;
    bool waiting = false;
    {
        std::lock_guard<std::mutex> hold(runningTextLock_);
        if (text) {
            runningText_ += text;
            runningText_ += '\n';
        }
        // The answer is taken under the lock but used after it is released, so nothing is posted
        // while the lock is held.
        waiting = !runningText_.empty();
    }
    if (post && waiting)
        postToFrame(kRunningTextEvent, wxString(), 0);
    return 0;
}

// Takes everything collected so far in one go, so further events already queued for the same lines
// find the buffer empty and add nothing. The lock is not recursive: a caller must not hold it
// already.
void WxGUI::onRunningTextPosted() {
    std::lock_guard<std::mutex> hold(runningTextLock_);
    if (runningTextCtrl && !runningText_.empty())
        runningTextCtrl->AppendText(wxString::FromUTF8(runningText_));
    runningText_.clear();
}

void WxGUI::clearRunningText() {
    if (runningTextCtrl)
        runningTextCtrl->Clear();
}

// Names must match exactly, including case. The pointer leads into one of the frame's vectors and
// is valid only until that list is changed or rebuilt.
PageControl* WxGUI::findNamedControl(const char* name) {
    if (!frame)
        return nullptr;
    for (std::vector<PageControl>* list : {&frame->dialogControls, &frame->subDialogControls, &frame->keptControls})
        for (PageControl& control : *list)
            if (control.name == name)
                return &control;
    return nullptr;
}

// Must run after each rebuild of the page. Every pointer is assigned anew, to null where the page
// lacks the control, so none keeps pointing at a control of the previous page. A control with the
// right name but the wrong type counts as missing.
void WxGUI::bindPageControls() {
    PageControl* running = findNamedControl("Destfilelist");
    runningTextCtrl = running ? dynamic_cast<wxTextCtrl*>(running->window) : nullptr;
    PageControl* status = findNamedControl("Destination");
    statusTextCtrl = status ? dynamic_cast<wxStaticText*>(status->window) : nullptr;
    PageControl* info = findNamedControl("OverallProgTitle");
    progressInfoWindow = info ? info->window : nullptr;
    overallProgress = frame ? frame->overallProgressBar : nullptr;
}

// Updates every task entry with this name, since the loop does not stop at the first match, and
// the matching row of the list if the page shows one. An unknown name changes nothing.
int32_t WxGUI::setTaskState(const char* name, const char* text, int32_t state) {
    PageControl* list = findNamedControl("TaskList");
    auto* view = list ? dynamic_cast<wxListCtrl*>(list->window) : nullptr;
    if (!frame || !name)
        return 0;
    const bool themed = installer && installer->isColourThemeUsed();
    for (size_t i = 0; i < frame->taskItems.size(); ++i) {
        TaskItem& item = frame->taskItems[i];
        if (item.name != name)
            continue;
        // The entry keeps its state also while the page shows no list: a list that a later page builds
        // (the sub-dialog being entered) starts from it.
        item.state = state;
        item.text = text ? text : "";
        // Entry and row share one index; an entry beyond the rows present has only its stored
        // state and text updated.
        if (!view || i >= static_cast<size_t>(view->GetItemCount()))
            continue;
        const long index = static_cast<long>(i);
        // The state number serves directly as the index of the row's image.
        view->SetItemImage(index, state);
        view->SetItemText(index, wxString::FromUTF8(text ? text : ""));
        // State 4 is drawn greyed, all others in normal text colour; a colour theme replaces these
        // with its entries 11 and 10.
        wxColour colour = wxSystemSettings::GetColour(state == 4 ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_WINDOWTEXT);
        if (themed) {
            const uint32_t value = installer->getThemeColour(state == 4 ? 11 : 10);
            colour = colourOf(value);
        }
        view->SetItemTextColour(index, colour);
    }
    return 0;
}

// Returns 1 for OK or Yes and 0 for Cancel or No. Kinds 1 and above 2 ask nothing: they show an OK
// box and give a fixed answer, 1 and 0 respectively.
int32_t WxGUI::askQuestion(const char* text, int32_t kind) {
    if (withoutDisplay_)
        return streams_.askQuestion(text, kind);
    const wxString message = wxString::FromUTF8(text ? text : "");
    switch (kind) {
    case 0: return wxMessageBox(message, "Installation", wxOK | wxCANCEL, frame) == wxOK ? 1 : 0;
    case 1: wxMessageBox(message, "Installation", wxOK, frame); return 1;
    case 2: return wxMessageBox(message, "Installation", wxYES_NO, frame) == wxYES ? 1 : 0;
    default: wxMessageBox(message, "Installation", wxOK, frame); return 0;
    }
}

void WxGUI::showMessage(const char* message, const char* title, int32_t kind, uint32_t flags) {
    if (!message || !*message)
        return;
    if (withoutDisplay_) {
        streams_.showMessage(message, title, kind, flags);
        return;
    }
    wxString caption = wxString::FromUTF8(title ? title : "");
    // The range test protects the table index: kind 1 with no title and no flags gets
    // kDefaultTitles[1], while a kind outside 0 to 2 keeps an empty caption and gets no icon.
    if (caption.empty() && !(flags & kMessageUntitled) && kind >= 0 && kind <= 2)
        caption = kDefaultTitles[kind];
    long style = wxOK;
    if (kind == 0)
        style |= wxICON_INFORMATION;
    else if (kind == 1)
        style |= wxICON_WARNING;
    else if (kind == 2)
        style |= wxICON_ERROR;
    wxMessageBox(wxString::FromUTF8(message), caption, style, frame);
}

void WxGUI::openHelp() {
    constexpr int32_t kAddressSize = 4096;
    std::string address(kAddressSize, '\0');
    // An address counts as known only if the call returns 0 and the text is not empty.
    const bool known = installer && installer->getInstallHelpURL(address.data(), kAddressSize) == 0 && address[0];
    // Cuts the string at its first zero byte; otherwise the whole 4096-character buffer, padding
    // included, would be passed on as the address.
    address.resize(std::char_traits<char>::length(address.c_str()));
    const char* failure = nullptr;
    long icon = wxICON_ERROR;
    if (!known) {
        failure = "Sorry, no help is available for this product";
        icon = wxICON_INFORMATION;
    } else if (Platform::shellOpen(address) != 0) {
        failure = "The help WebPage could not be opened.";
    }
    if (!failure)
        return;
    if (withoutDisplay_)
        streams_.showMessage(failure, "Error", icon == wxICON_ERROR ? 2 : 0, 0);
    else
        wxMessageBox(failure, "Error", wxOK | icon, frame);
}

void WxGUI::showSplashScreen(const SplashImage& image, int32_t width, int32_t height) {
    // The scale is measured before any early return, so it happens even without a usable image,
    // and before scaleLength needs it below.
    measureDisplayScale();
    if (!image.data || image.size <= 0 || width <= 0 || height <= 0)
        return;
    const wxImage decoded = decodeImage(image.data, static_cast<size_t>(image.size));
    if (!decoded.IsOk() || decoded.GetWidth() <= 0 || decoded.GetHeight() <= 0)
        return;
    const wxImage scaled = scaledImage(decoded, scaleLength(width), scaleLength(height));
    if (!scaled.IsOk())
        return;
    auto* splash = new SplashScreen(wxBitmap(scaled), scaled.GetSize(), 0);
    // An earlier splash is removed only once its successor exists; an image that fails to decode
    // leaves it standing.
    if (splashScreen)
        splashScreen->Destroy();
    splashScreen = splash;
    // The minimum display time counts from here.
    splashShown_.Start();
    splash->Show();
    splash->SetFocus();
    splash->Refresh();
    // Paints at once instead of waiting for the event loop to deliver the paint event.
    splash->Update();
}
