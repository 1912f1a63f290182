// The buttons of a page: one built from its description record, what pressing it does, the mnemonic
// accelerators and where the keyboard focus goes after a page change.
#include "wizard/MainFrame.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dcclient.h>

#include "app/DialogManager.h"
#include "controls/BitmapButtons.h"
#include "controls/TextButtons.h"
#include "description/ButtonRecord.h"
#include "description/Installer.h"
#include "description/UiConfiguration.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"
#include "wizard/WizardEvents.h"
#include "wizard/WxGUI.h"

namespace {

// A size of the description: negative ends that far before the page edge, 0 fits the label.
int32_t buttonExtent(int32_t value, int32_t position, int32_t page, int32_t labelExtent, bool link) {
    if (value < 0)
        return scaleLength(value) - position + page;
    if (value == 0)
        return labelExtent + scaleLength(link ? 4 : 10);
    return scaleLength(value);
}

} // namespace

PageButton* MainFrame::findButton(uint32_t id) {
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons})
        for (PageButton& button : *list)
            if (button.id == id)
                return &button;
    return nullptr;
}

void MainFrame::createButton(PageButton& out, const ButtonRecord& record, int32_t& idCounter) {
    out.label = record.label;
    out.showCondition = record.condition;
    out.enableCondition = record.enableCondition;
    out.actions = record.action;
    out.flags = record.flags;
    out.shift = record.dialogShift;
    const ElementLayout& layout = record.layout;
    const UIConfiguration* configuration = gui.exchange() ? gui.exchange()->getUIConfiguration() : nullptr;
    const bool link = (record.flags & PageButton::kLink) != 0;
    int32_t fontSize = layout.fontSize;
    int32_t weight = static_cast<int32_t>(layout.fontWeight);
    uint32_t style = layout.style;
    if (configuration && configuration->dialogButtonsVersion == 1 && !link) {
        fontSize = fontSize == -1 ? 16 : fontSize;
        weight = weight == 0 ? 3 : weight;
        if (!(record.flags & PageButton::kDefault))
            style |= 1;
    } else if (configuration && configuration->linkButtonsVersion == 1 && link) {
        fontSize = fontSize == -1 ? 15 : fontSize;
        weight = weight == 0 ? 3 : weight;
    }
    const wxFont font = makeScaledFont(fontSize, weight);
    const wxSize page = getPageSize();
    out.horizontalAnchor = static_cast<int32_t>(layout.horizontalAlignment);
    out.verticalAnchor = static_cast<int32_t>(layout.verticalAlignment);
    out.x = out.horizontalAnchor == kAlignRight ? page.x - scaleLength(layout.x) : scaleLength(layout.x);
    out.y = out.verticalAnchor == kAlignBottom ? page.y - scaleLength(layout.y) : scaleLength(layout.y);
    wxClientDC measure(panel);
    measure.SetFont(font);
    wxString plain = wxString::FromUTF8(record.label);
    plain.Replace("&", "");
    const wxSize text = measure.GetTextExtent(plain);
    out.width = buttonExtent(layout.width, out.x, page.x, text.x, link);
    out.height = buttonExtent(layout.height, out.y, page.y, text.y, link);
    out.id = static_cast<uint32_t>(idCounter++);

    const wxString label = wxString::FromUTF8(record.label);
    const wxPoint position(out.x, out.y);
    const wxSize size(out.width, out.height);
    const bool themed = gui.exchange() && gui.exchange()->isColourThemeUsed();
    const int id = static_cast<int>(out.id);
    const uint32_t normal[2] = {layout.colours[kButtonNormalColours].background,
                                themed ? gui.exchange()->getThemeColour(11) : kColourNotSet};
    const uint32_t active[2] = {layout.colours[kButtonActiveColours].background,
                                layout.colours[kButtonActiveColours].foreground};
    if (link && configuration && configuration->linkButtonsVersion == 1)
        out.window = new wxSpecialLinkButton(panel, id, label, position, size, normal, active, 0, 0, &font);
    else if (link)
        out.window = new wxLinkStyledButton(panel, id, label, position, size, normal, active, 0, &font);
    else if (style & kButtonStyleExit || style & kButtonStyleIconize || style & kButtonStyleBack) {
        TitleBarButtonBase* bar = nullptr;
        if (style & kButtonStyleExit)
            bar = new wxExitButton(panel, id, label, position, size, normal, active, 0, 0, &font);
        else if (style & kButtonStyleIconize)
            bar = new wxIconizeButton(panel, id, label, position, size, normal, active, 0, 0, &font);
        else
            bar = new wxBackButton(panel, id, label, position, size, normal, active, 0, 0, &font);
        bar->CreateStateBitmaps();
        out.window = bar;
    } else if (themed && configuration && configuration->dialogButtonsVersion == 1) {
        auto* special = new wxSpecialDialogButton(panel, id, label, position, size, normal, active, 0,
                                                  static_cast<int>(style & 1), &font);
        special->CreateStateBitmaps();
        out.window = special;
    } else if (themed) {
        out.window = new wxDialogButton(panel, id, label, position, size, normal, active, wxTAB_TRAVERSAL, 0, &font);
    } else {
        auto* native = new wxButton(panel, id, label, position, size, 0, wxDefaultValidator, "button");
        native->SetFont(font);
        out.window = native;
    }
    if (themed) {
        if (layout.colours[kButtonNormalColours].foreground != kColourNotSet)
            out.window->SetForegroundColour(colourOf(layout.colours[kButtonNormalColours].foreground));
        if (layout.colours[kButtonNormalColours].background != kColourNotSet)
            out.window->SetBackgroundColour(colourOf(layout.colours[kButtonNormalColours].background));
    }
}

void MainFrame::onButton(wxCommandEvent& event) {
    if (!gui.exchange())
        return;
    int id = event.GetId();
    if (id == kEnterCommand) {
        if (enterMovesFocus) {
            if (wxWindow* focused = wxWindow::FindFocus(); focused && focused->GetParent())
                focused->GetParent()->Navigate();
            return;
        }
        id = static_cast<int>(defaultButtonId);
    }
    pressButton(static_cast<uint32_t>(id));
}

void MainFrame::pressButton(uint32_t id) {
    PageButton* button = findButton(id);
    DialogManager* manager = gui.getDialogManager();
    if (!button || !manager || (button->window && !button->window->IsEnabled()))
        return;
    // The press may rebuild the page, which empties the lists: work on a copy.
    const PageButton pressed = *button;
    if (pressed.flags & PageButton::kHasActions) {
        manager->performButtonActions(pressed.actions.c_str());
        if (!(pressed.flags & PageButton::kMoves)) {
            lastPressedButton = pressed.window;
            const DialogPosition position = manager->getCurrentDialogPosition();
            gui.updateDialog(position.dialog, position.subDialog, 31, 1);
            refocus(false);
            return;
        }
    }
    if (!(pressed.flags & PageButton::kMoves))
        return;
    manager->shiftDialog(pressed.shift);
}

void MainFrame::onAltToggle(wxCommandEvent&) {
    altState = !altState;
    PageButton* button = findButton(defaultButtonId);
    if (!button || !button->window)
        return;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetAltDown(altState);
    key.m_keyCode = WXK_ALT;
    wxQueueEvent(button->window, key.Clone());
}

void MainFrame::buildButtonAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    bool found = false;
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons}) {
        for (PageButton& button : *list) {
            const size_t mark = button.label.find('&');
            if (mark == std::string::npos || mark + 1 >= button.label.size()) {
                entries.emplace_back();
                continue;
            }
            entries.emplace_back(wxACCEL_ALT, static_cast<unsigned char>(button.label[mark + 1]),
                                 static_cast<int>(button.id));
            Bind(wxEVT_MENU, &MainFrame::onButton, this, static_cast<int>(button.id));
            found = true;
        }
    }
    if (!found)
        return;
    entries.emplace_back(wxACCEL_NORMAL, WXK_RETURN, kEnterCommand);
    entries.emplace_back(wxACCEL_ALT, WXK_ALT, kAltCommand);
    wxAcceleratorTable table(static_cast<int>(entries.size()), entries.data());
    if (table.IsOk())
        SetAcceleratorTable(table);
}

void MainFrame::refocus(bool force) {
    wxWindow* focused = wxWindow::FindFocus();
    const bool inside = focused && (focused == this || IsDescendant(focused));
    if (!inside && !force)
        return;
    auto usable = [](wxWindow* window) { return window && window->IsShown() && window->IsEnabled(); };
    wxWindow* target = usable(lastPressedButton) ? lastPressedButton : nullptr;
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons}) {
        for (PageButton& button : *list) {
            if (!(button.flags & PageButton::kDefault))
                continue;
            defaultButtonId = button.id;
            if (!target && usable(button.window))
                target = button.window;
        }
    }
    for (std::vector<PageButton>* list : {&dialogButtons, &subDialogButtons})
        for (PageButton& button : *list)
            if (!target && usable(button.window))
                target = button.window;
    if (target)
        target->SetFocus();
}
