/*
 * Stands in for the installer and the page around a dialog field, so a field can be tested without
 * the real dialog. A test sets variables in the installer, adds a field from a record, then types
 * or clicks. The field reads and writes those variables, and its requests to the page are recorded
 * for the test to compare. Each added field moves the shared row and id on for the next, and the
 * page destroys the fields at its end.
 */
#include "tests/controls/FieldTestPage.h"

#include <wx/textctrl.h>

#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"
#include "tests/gui/GuiTestSupport.h"

namespace guitest {

FieldInstaller::FieldInstaller() {
    KUtils::ErrorRecord* error = nullptr;
    variables.init(error, "HostInstallation", nullptr, nullptr);
}

// The values hold blue before green before red, so 0xffc06010 for index 7 is red 10, green 60,
// blue c0. An index outside this list answers as not set.
uint32_t FieldInstaller::getColour(int32_t index) {
    // A small theme: dark text (11), light faces (6, 8, 10, and 22 under the pointer), blue links and
    // accents (7, 9).
    switch (index) {
    case 6: return 0xfff0f0f0u;
    case 7: return 0xffc06010u;
    case 8: return 0xffe0e0e0u;
    case 9: return 0xffd87a3cu;
    case 10: return 0xfffafafau;
    case 11: return 0xff303030u;
    case 22: return 0xffffe8d8u;
    default: return kColourNotSet;
    }
}

int32_t FieldInstaller::getVariableUsage(const char* name, int32_t dialog, int32_t subDialog) {
    (void)name;
    (void)dialog;
    (void)subDialog;
    return dependentParts;
}

std::string FieldInstaller::value(const char* name) const {
    char buffer[1560] = "";
    if (variables.getValue(name, buffer, sizeof buffer) == 2) return "<none>";
    return buffer;
}

FieldPage::FieldPage() {
    // The drawn kinds make their fonts from the reference font; the tests keep a scale of 1.0.
    measureDisplayScale();
    // Set after the measurement, so that the display's own scale does not stand and the pixel
    // positions in the tests hold on any screen.
    setDisplayScale(1.0, 1.0);
}

FieldPage::~FieldPage() {
    for (DialogField* field : fields) {
        // The controls sit on the test panel, which is not owned by this page, so they are
        // destroyed explicitly while the field still exists.
        field->destroyControls();
        delete field;
    }
}

wxWindow* FieldPage::fieldPanel() {
    return page();
}

void FieldPage::currentDialogPosition(int32_t& dialog, int32_t& subDialog) {
    dialog = 2;
    subDialog = -1;
}

void FieldPage::updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) {
    (void)dialog;
    (void)subDialog;
    (void)relayout;
    // Recorded before the callback runs, so the callback already finds its own request at the end
    // of the list.
    updates.push_back(parts);
    if (onUpdate) onUpdate();
}

DialogField* FieldPage::add(const FieldRecord& record, int x) {
    DialogField* field = DialogField::create(*this, record, x, row, nextId, static_cast<uint32_t>(fields.size()),
                                             true);
    // A record that yields no field leaves the list alone, and the caller gets the null.
    if (field != nullptr) fields.push_back(field);
    return field;
}

FieldRecord fieldRecord(uint32_t type, const char* label, const char* variable, const char* content,
                        const char* condition, const char* description, const char* enable, const char* tooltip,
                        const char* style) {
    FieldRecord record;
    record.set(label, variable, content, condition, description, enable, nullptr, tooltip, style);
    record.type = type;
    record.layout.height = -1;  // as the description gives a field without a height
    return record;
}

void typeInto(wxWindow& entry, const char* text) {
    auto& control = dynamic_cast<wxTextCtrl&>(entry);
    control.SetValue(wxString::FromUTF8(text));
    // SetValue() sends the change event but clears the modified flag, so the mark has to come
    // after it.
    control.MarkDirty();
}

void sendClick(wxWindow& control, const wxEventTypeTag<wxCommandEvent>& type) {
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    // The event is handled before this returns, so a test can check the effects on the next line.
    control.GetEventHandler()->ProcessEvent(event);
}

} // namespace guitest
