#include "controls/DialogField.h"

#include <cstring>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/window.h>

#include "controls/pixels/FieldGeometry.h"
#include "controls/pixels/FieldRules.h"
#include "description/InstallExchangeInfo.h"
#include "description/VariableManager.h"
#include "description/VariableRecord.h"

namespace {

wxString fromUtf8(const char* text) {
    return wxString::FromUTF8(text ? text : "");
}

bool isEmptyText(const PString* text) {
    const char* value = PString::text(text);
    return value == nullptr || *value == '\0';
}

} // namespace

void FieldEventRoutes::removeField(const DialogField* field) {
    std::erase_if(routes_, [field](const Route& route) { return route.field == field; });
}

void FieldEventRoutes::listen(wxWindow* panel, const wxEventTypeTag<wxCommandEvent>& type) {
    for (const Listener& listener : listeners_) {
        if (listener.panel == panel && listener.type == type) return;
    }
    listeners_.push_back({panel, type});
    panel->Bind(type, [this](wxCommandEvent& event) {
        if (!dispatch(event.GetId())) event.Skip();
    });
}

DialogField* FieldEventRoutes::find(int controlId) const {
    for (const Route& route : routes_) {
        if (route.controlId == controlId) return route.field;
    }
    return nullptr;
}

bool FieldEventRoutes::dispatch(int controlId) const {
    DialogField* field = find(controlId);
    if (field == nullptr) return false;
    field->onControlEvent(controlId);
    return true;
}

DialogField::DialogField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : spacing(spacing), index(index), record(record) {}

DialogField::~DialogField() {
    if (frame != nullptr) frame->fieldEventRoutes().removeField(this);
}

void DialogField::onControlEvent(int id) {
    (void)id;
}

void DialogField::destroyControls() {
    if (mainControl == nullptr) return;
    mainControl->Destroy();
    mainControl = nullptr;
}

void DialogField::setEnabled(bool enabled) {
    flags = enabled ? (flags | kEnabled) : (flags & ~kEnabled);
    if (mainControl != nullptr) mainControl->Enable(enabled);
}

void DialogField::raiseControls() {
    if (isShown() && mainControl != nullptr) mainControl->Raise();
}

void DialogField::setShownFlag(bool shown) {
    flags = shown ? (flags | kShown) : (flags & ~kShown);
}

InstallExchangeInfo* DialogField::installer() const {
    return frame != nullptr ? frame->fieldInstaller() : nullptr;
}

VariableManager* DialogField::variables() const {
    InstallExchangeInfo* info = installer();
    return info != nullptr ? info->getVariableManager() : nullptr;
}

const UIConfiguration* DialogField::uiConfiguration() const {
    InstallExchangeInfo* info = installer();
    return info != nullptr ? info->getUIConfiguration() : nullptr;
}

bool DialogField::themeUsed() const {
    InstallExchangeInfo* info = installer();
    return info != nullptr && info->isColourThemeUsed();
}

uint32_t DialogField::themeColour(int32_t colourIndex) const {
    InstallExchangeInfo* info = installer();
    return info != nullptr ? info->getThemeColour(colourIndex) : kColourNotSet;
}

bool DialogField::conditionHolds(const char* condition) const {
    if (condition == nullptr || *condition == '\0') return true;
    VariableManager* manager = variables();
    return manager == nullptr || manager->evaluateCondition(condition) != 0;
}

bool DialogField::readVariable(char* out, size_t size) const {
    out[0] = '\0';
    VariableManager* manager = variables();
    if (manager == nullptr) return false;
    int32_t code = manager->getValue(record.variable, out, static_cast<int32_t>(size));
    if (code == kVariableNotFound) {
        out[0] = '\0';
        return false;
    }
    return true;
}

std::string DialogField::variableText(size_t room) const {
    std::string value(room + 1, '\0');
    readVariable(value.data(), value.size());
    value.resize(std::strlen(value.c_str()));
    return value;
}

void DialogField::writeVariable(const char* value) const {
    if (VariableManager* manager = variables()) manager->setValue(record.variable, value);
}

void DialogField::commitChoice(const char* value, wxWindow* pressed) {
    char current[16];
    if (!readVariable(current, sizeof current) || std::strcmp(current, value) == 0) return;
    writeVariable(value);
    int32_t dialog = -1;
    int32_t subDialog = -1;
    frame->currentDialogPosition(dialog, subDialog);
    int32_t parts = installer()->getVariableDependents(record.variable, dialog, subDialog);
    if (parts == 0) return;
    if (pressed != nullptr) frame->setLastPressedButton(pressed);
    frame->updateDialog(dialog, subDialog, static_cast<uint32_t>(parts), 1);
}

void DialogField::commitTypedText(const std::string& text) {
    if (frame == nullptr || installer() == nullptr || !isShown()) return;
    updating = true;
    char current[kVariableValueSize];
    const bool read = readVariable(current, sizeof current);
    const bool emptiness = emptinessChanged(read, current, text);
    writeVariable(text.c_str());
    int32_t dialog = -1;
    int32_t subDialog = -1;
    frame->currentDialogPosition(dialog, subDialog);
    const uint32_t parts = committedParts(
        static_cast<uint32_t>(installer()->getVariableDependents(record.variable, dialog, subDialog)), emptiness);
    if (parts != 0) frame->updateDialog(dialog, subDialog, parts, 0);
    updating = false;
}

void DialogField::colourInput(wxWindow* edit, bool valid, bool always) const {
    if (edit == nullptr || (!always && !themeUsed())) return;
    const ColourPair& pair = record.layout.colours[valid ? kFieldInputColours : kFieldInvalidColours];
    if (pair.background != kColourNotSet) edit->SetBackgroundColour(nativeColour(pair.background));
    if (pair.foreground != kColourNotSet) edit->SetForegroundColour(nativeColour(pair.foreground));
}

bool DialogField::beginLayout(int y, int& row) {
    if (!conditionHolds(record.condition)) {
        setShown(false);
        return false;
    }
    setShownFlag(true);
    int column = 0;
    row = y;
    if (record.layout.y > 0) placeFromRecord(column, row);
    return true;
}

TextWidth DialogField::panelTextWidth() const {
    wxWindow* parent = panel();
    return [parent](const std::string& text) {
        wxClientDC dc(parent);
        dc.SetFont(parent->GetFont());
        return dc.GetTextExtent(wxString::FromUTF8(text.c_str())).x;
    };
}

void DialogField::setExpandedTooltip(wxWindow* window, const std::string& text) const {
    VariableManager* manager = variables();
    if (window == nullptr || manager == nullptr || text.empty()) return;
    PString* expanded = nullptr;
    manager->expand(text.c_str(), expanded, false);
    const char* value = PString::text(expanded);
    if (value != nullptr && *value != '\0') window->SetToolTip(wxString::FromUTF8(value));
    PString::release(expanded);
}

void DialogField::placeFromRecord(int& column, int& row) const {
    wxSize page = frame->pageSize();
    placeField(record.layout, page.GetWidth(), page.GetHeight(), column, row);
}

void DialogField::applyTooltip(wxWindow* window) const {
    if (window == nullptr) return;
    if (!isEmptyText(record.tooltip)) {
        window->SetToolTip(fromUtf8(PString::text(record.tooltip)));
    } else if (record.description[0] != '\0') {
        window->SetToolTip(fromUtf8(record.description));
    }
}

void DialogField::routeEvent(const wxEventTypeTag<wxCommandEvent>& type, int controlId) {
    FieldEventRoutes& routes = frame->fieldEventRoutes();
    routes.add(controlId, this);
    routes.listen(panel(), type);
}

void DialogField::showWindows(std::initializer_list<wxWindow*> windows, bool shown) {
    for (wxWindow* window : windows) {
        if (window != nullptr) window->Show(shown);
    }
}

void DialogField::enableWindows(std::initializer_list<wxWindow*> windows, bool enabled) {
    for (wxWindow* window : windows) {
        if (window != nullptr) window->Enable(enabled);
    }
}

void DialogField::raiseWindows(std::initializer_list<wxWindow*> windows) {
    for (wxWindow* window : windows) {
        if (window != nullptr) window->Raise();
    }
}

void DialogField::destroyLater(wxWindow* window) {
    if (window == nullptr) return;
    window->Hide();
    if (wxTheApp != nullptr) {
        wxTheApp->ScheduleForDestruction(window);
    } else {
        window->Destroy();
    }
}

wxColour DialogField::nativeColour(uint32_t value) {
    if (value == kColourNotSet) return wxColour();
    return wxColour(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

void DialogField::colourNative(wxWindow* window, uint32_t background, uint32_t foreground) const {
    if (window == nullptr || !themeUsed()) return;
    if (foreground != kColourNotSet) window->SetForegroundColour(nativeColour(foreground));
    if (background != kColourNotSet) window->SetBackgroundColour(nativeColour(background));
}

const uint32_t* DialogField::colourPair(int pair) const {
    return &record.layout.colours[pair].background;
}
