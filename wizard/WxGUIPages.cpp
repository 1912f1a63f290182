// Page building of the graphical interface: the main frame sized for the first dialog, and each dialog
// or sub-dialog of the description turned into the frame's button and control lists.
#include "wizard/WxGUI.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/settings.h>

#include "app/DialogManager.h"
#include "controls/DialogField.h"
#include "controls/FieldValidation.h"
#include "description/ButtonRecord.h"
#include "description/DialogRecord.h"
#include "description/Installer.h"
#include "description/StaticElementRecord.h"
#include "description/UiConfiguration.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/MainFrame.h"
#include "wizard/WizardEvents.h"

namespace {

// The resize border stays on: GTK shrinks a frame that may not be resized to the size its children ask
// for, which absolutely placed children do not; the fixed size hints of showDialog keep the size instead.
constexpr long kCaptionStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxCLIP_CHILDREN | wxRESIZE_BORDER;
constexpr long kNoCaptionStyle = wxSYSTEM_MENU | wxCLIP_CHILDREN | wxRESIZE_BORDER;
// Without any border bit GTK gives the window the size its children ask for, 1 x 1 for absolutely placed
// ones: the frameless window keeps the resize bit for its size and drops every decoration.
constexpr long kFramelessStyle = wxBORDER_NONE | wxCLIP_CHILDREN | wxRESIZE_BORDER;

bool isFrameless(Installer& installer) {
    const UIConfiguration* configuration = installer.getUIConfiguration();
    return configuration && configuration->frameless == 1;
}

int systemMetric(wxSystemMetric metric, wxWindow* window) {
    const int value = wxSystemSettings::GetMetric(metric, window);
    return value > 0 ? value : 0;
}

} // namespace

MainFrame* WxGUI::createMainFrame(int32_t& firstDialogResult) {
    if (!installer)
        return nullptr;
    char title[400] = {};
    installer->getTitle(title, sizeof title);
    const int border = systemMetric(wxSYS_FRAMESIZE_X, nullptr);
    const int width = scaleLength(installer->getDialogWidth(0)) + border;
    const int height = scaleLength(installer->getDialogHeight(0)) + systemMetric(wxSYS_CAPTION_Y, nullptr) +
                       systemMetric(wxSYS_FRAMESIZE_Y, nullptr);
    const long style = isFrameless(*installer) ? kFramelessStyle : kCaptionStyle;
    frame = new MainFrame(*this, wxString::FromUTF8(title), wxSize(width, height), style);
    KUtils::ErrorRecord* error = nullptr;
    createExitConfirmationControls(error);
    KUtils::releaseError(error);
    firstDialogResult = getDialogManager() ? getDialogManager()->showFirstDialog() : 0;
    return frame;
}

int32_t WxGUI::showDialog(int32_t dialog) {
    if (!installer || !frame)
        return -1;
    const DialogRecord* record = installer->getSubDialog(dialog, -1);
    const bool noCaption = record && (record->flags & kDialogNoCaption);
    const long style = noCaption ? kNoCaptionStyle : kCaptionStyle;
    if (frame->GetWindowStyleFlag() != style && !isFrameless(*installer))
        frame->SetWindowStyleFlag(style);
    const int w = scaleLength(installer->getDialogWidth(dialog));
    const int h = scaleLength(installer->getDialogHeight(dialog));
    // The toolkit adds the border and caption of the style itself, so the client area is the dialog's
    // size with or without them. A frame that cannot be resized would otherwise shrink to what its
    // absolutely placed children ask for: its size is fixed to the page.
    frame->SetMinClientSize(wxSize(w, h));
    frame->SetMaxClientSize(wxSize(w, h));
    frame->SetClientSize(w, h);
    frame->panel->SetSize(w, h);
    frame->lastPressedButton = nullptr;
    // A dialog's task list is filled once, for the dialog and its sub-dialogs.
    frame->taskItems.clear();
    buildTaskList();
    buildButtons(dialog, -1, false);
    buildControls(dialog, -1, false);
    buildFields(dialog, -1, false);
    frame->orderTabs();
    installer->setInstallerState(validatePageFields(*frame, frame->dialogFields, frame->subDialogFields));
    updateNavigation(dialog, -1);
    bindPageControls();
    return 0;
}

int32_t WxGUI::showSubDialog(int32_t dialog, int32_t subDialog) {
    if (!installer || !frame)
        return -1;
    frame->lastPressedButton = nullptr;
    buildButtons(dialog, subDialog, true);
    buildControls(dialog, subDialog, true);
    buildFields(dialog, subDialog, true);
    frame->orderTabs();
    installer->setInstallerState(validatePageFields(*frame, frame->dialogFields, frame->subDialogFields));
    updateNavigation(dialog, subDialog);
    bindPageControls();
    return 0;
}

int32_t WxGUI::buildButtons(int32_t dialog, int32_t subDialog, bool subDialogList) {
    std::vector<PageButton>& list = subDialogList ? frame->subDialogButtons : frame->dialogButtons;
    MainFrame::destroyButtons(list);
    int32_t id = subDialog < 0 ? kDialogButtonIds : kSubDialogButtonIds;
    const int32_t count = installer->getButtonCount(dialog, subDialog);
    for (int32_t i = 0; i < count; ++i) {
        const ButtonRecord* record = installer->getButton(dialog, i, subDialog);
        if (!record)
            continue;
        PageButton button;
        frame->createButton(button, *record, id);
        if (button.window && !button.showCondition.empty())
            button.window->Show(conditionHolds(button.showCondition));
        list.push_back(button);
    }
    if (installer->isColourThemeUsed())
        frame->buildButtonAccelerators();
    return 0;
}

int32_t WxGUI::buildControls(int32_t dialog, int32_t subDialog, bool subDialogList) {
    std::vector<PageControl>& list = subDialogList ? frame->subDialogControls : frame->dialogControls;
    MainFrame::destroyControls(list);
    int32_t id = subDialog < 0 ? kDialogControlIds : kSubDialogControlIds;
    size_t keptCount = 0;
    if (subDialog >= 0) {
        for (const PageControl& kept : frame->keptControls) {
            list.push_back(kept);
            if (kept.window)
                id = std::max<int32_t>(id, static_cast<int32_t>(kept.windowId) + 1);
        }
        keptCount = frame->keptControls.size();
        frame->keptControls.clear();
    }
    if (subDialog < 0 && !frame->keptControls.empty()) {
        // Controls handed on by the last sub-dialog of a dialog have no sub-dialog left to take them: a new
        // dialog page does not show them.
        for (const PageControl& kept : frame->keptControls)
            if (kept.name == "Overall" && kept.kind == 14) {
                frame->overallProgressBar = nullptr;
                overallProgress = nullptr;
            }
        MainFrame::destroyControls(frame->keptControls);
    }
    const int32_t count = installer->getControlCount(dialog, subDialog);
    for (int32_t i = 0; i < count; ++i) {
        const StaticElementRecord* record = installer->getControl(dialog, i, subDialog);
        if (!record)
            continue;
        bool reused = false;
        for (size_t k = 0; k < keptCount; ++k) {
            if (!wxString::FromUTF8(list[k].name).IsSameAs(wxString::FromUTF8(record->name), false))
                continue;
            list[k].condition = record->condition;
            frame->placeControl(list[k], *record);
            reused = true;
        }
        if (reused)
            continue;
        PageControl control;
        frame->createControl(control, *record, id);
        list.push_back(control);
    }
    return 0;
}

int32_t WxGUI::buildFields(int32_t dialog, int32_t subDialog, bool subDialogList) {
    if (!installer)
        return -1;
    std::vector<DialogField*>& list = subDialogList ? frame->subDialogFields : frame->dialogFields;
    frame->destroyFields(list);
    int y = scaleLength(kFirstFieldRow);
    const wxSize page = frame->getPageSize();
    int nextId = subDialogList ? std::max(frame->subDialogFieldIds, int{kFieldIds}) : kFieldIds;
    const int32_t count = installer->getFieldCount(dialog, subDialog);
    for (int32_t i = 0; i < count; ++i) {
        const FieldRecord* record = installer->getField(dialog, i, subDialog);
        if (!record)
            continue;
        const ElementLayout& layout = record->layout;
        if (layout.y != -1)
            y = layout.verticalAlignment == kAlignBottom ? page.y - scaleLength(layout.y) : scaleLength(layout.y);
        int x = layout.horizontalAlignment == kAlignRight ? page.x - scaleLength(layout.x) : scaleLength(layout.x);
        if (layout.x == -1)
            x = scaleLength(25);
        const bool shown = conditionHolds(record->condition);
        if (DialogField* field = DialogField::create(*frame, *record, x, y, nextId, static_cast<uint32_t>(i), shown))
            list.push_back(field);
    }
    if (!subDialogList)
        frame->subDialogFieldIds = nextId;
    return 0;
}
