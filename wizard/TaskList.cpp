// The task list of a page: its entries taken from the current dialog's tasks, the icons of the five task
// states from the package, and the list control that shows them and does not react to the mouse.
#include "wizard/MainFrame.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>

#include "app/DialogManager.h"
#include "controls/pixels/ControlDetails.h"
#include "description/ColourTheme.h"
#include "description/DialogRecord.h"
#include "description/Installer.h"
#include "description/StaticElementRecord.h"
#include "gui/ImageDecoding.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/PagePictures.h"
#include "wizard/WxGUI.h"

namespace {

constexpr const char* kTaskIconAliases[5] = {"icon_not_started", "icon_current", "icon_good_finish",
                                             "icon_bad_finish", "icon_inactive"};
constexpr int32_t kInactive = 4;

// The mouse events the list swallows, so that a click neither selects nor scrolls it.
void swallowMouse(wxWindow& window) {
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
          wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,
          wxEVT_MOUSEWHEEL, wxEVT_AUX1_DOWN})
        window.Bind(type, [](wxMouseEvent&) {});
}

} // namespace

int32_t WxGUI::buildTaskList() {
    DialogManager* manager = getDialogManager();
    if (!frame || !installer || !manager)
        return 0;
    const int32_t dialog = manager->getCurrentDialogPosition().dialog;
    int32_t added = 0;
    for (int32_t i = 0; i < installer->getTaskCount(dialog); ++i) {
        const TaskRecord* task = installer->getTask(dialog, i);
        if (!task || !conditionHolds(task->showCondition))
            continue;
        TaskItem item;
        item.name = task->name;
        item.text = task->unreachedLabel[0] ? task->unreachedLabel : task->currentLabel;
        item.state = conditionHolds(task->enableCondition) ? static_cast<int32_t>(task->state) : kInactive;
        frame->taskItems.push_back(item);
        ++added;
    }
    return added;
}

void MainFrame::loadTaskIcons() {
    taskIcons.reset();
    InstallExchangeInfo* installer = gui.exchange();
    if (!installer)
        return;
    auto icons = std::make_unique<std::array<wxImage, 5>>();
    for (size_t state = 0; state < icons->size(); ++state) {
        AliasData data;
        KUtils::ErrorRecord* error = nullptr;
        const bool read = !installer->GetAliasData(error, kTaskIconAliases[state], data) && data.size > 0;
        KUtils::releaseError(error);
        // One icon missing: the list goes without icons ("No icon data").
        if (!read)
            return;
        (*icons)[state] = decodeImage(reinterpret_cast<const uint8_t*>(data.data.get()), static_cast<size_t>(data.size));
    }
    taskIcons = std::move(icons);
}

wxImageList* MainFrame::makeTaskImageList(const wxColour& background, int32_t width, int32_t height) {
    if (!taskIcons)
        return nullptr;
    const wxImage& first = (*taskIcons)[0];
    const wxSize size(width < 1 ? first.GetWidth() : scaleLength(width), height < 1 ? first.GetHeight() : scaleLength(height));
    if (size.x < 1 || size.y < 1)
        return nullptr;
    auto* list = new wxImageList(size.x, size.y, false, 5);
    for (const wxImage& icon : *taskIcons) {
        wxImage picture = icon.IsOk() ? scaledImage(icon, size.x, size.y) : wxImage(size);
        blendOverColour(picture, background);
        // A picture scaled within the size keeps its proportions; the list takes only its own size.
        if (picture.GetSize() != size) {
            if (icon.IsOk())
                picture.Resize(size, wxPoint((size.x - picture.GetWidth()) / 2, (size.y - picture.GetHeight()) / 2),
                               background.Red(), background.Green(), background.Blue());
            else
                picture.SetRGB(wxRect(size), background.Red(), background.Green(), background.Blue());
        }
        list->Add(wxBitmap(picture));
    }
    return list;
}

wxWindow* MainFrame::createTaskList(const StaticElementRecord& record, int id, const wxPoint& position, const wxSize& size) {
    InstallExchangeInfo* installer = gui.exchange();
    const bool themed = installer && installer->isColourThemeUsed();
    auto* list = new wxListCtrl(panel, id, position, size, wxLC_REPORT | wxLC_NO_HEADER | wxLC_ALIGN_LEFT | wxBORDER_NONE);
    // The generic list draws its rows on a child window, which receives the clicks.
    swallowMouse(*list);
    for (wxWindow* child : list->GetChildren())
        swallowMouse(*child);
    const uint32_t background = record.layout.colours[0].background;
    if (background != kColourNotSet)
        list->SetBackgroundColour(colourOf(background));
    const TaskIconSize icons = parseTaskIconSize(record.details);
    const wxColour under = themed && background != kColourNotSet ? colourOf(background) : panel->GetBackgroundColour();
    if (wxImageList* images = makeTaskImageList(under, icons.width, icons.height))
        list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    list->InsertColumn(0, "", wxLIST_FORMAT_LEFT, size.x - 1);
    for (size_t i = 0; i < taskItems.size(); ++i) {
        const TaskItem& task = taskItems[i];
        const long index = list->InsertItem(static_cast<long>(i), wxString::FromUTF8(task.text), task.state);
        const bool inactive = task.state == kInactive;
        list->SetItemTextColour(index, themed ? colourOf(installer->getThemeColour(inactive ? kThemeInactiveText : kThemeActiveText))
                                              : wxSystemSettings::GetColour(inactive ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_WINDOWTEXT));
    }
    list->Show();
    return list;
}
