#include "controls/CheckBoxField.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>

#include "controls/DrawnChoiceControls.h"
#include "controls/NativeChoiceControls.h"
#include "description/UiConfiguration.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"

namespace {

const char* boxValue(bool ticked) {
    return ticked ? "1" : "0";
}

} // namespace

CheckBoxField::CheckBoxField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : DialogField(index, record, spacing) {}

wxWindow* CheckBoxField::makeCheckBox(int x, int y, int id) {
    const wxString label = wxString::FromUTF8(record.label);
    wxSize size = wxDefaultSize;
    if (record.layout.width >= 1) size.x = record.layout.width;
    if (record.layout.height > 0) size.y = record.layout.height;
    const UIConfiguration* configuration = uiConfiguration();
    if (configuration != nullptr && configuration->checkBoxVersion == 1) {
        const wxFont font = makeScaledFont(record.layout.fontSize == -1 ? 15 : record.layout.fontSize,
                                           record.layout.fontWeight == 0 ? 1 : record.layout.fontWeight);
        wxClientDC dc(panel());
        dc.SetFont(font);
        const wxSize text = dc.GetTextExtent(label);
        const int height = std::max(scaleLength(36), text.y + 2);
        const uint32_t* buttons = colourPair(kFieldButtonColours);
        auto* box = new wxSpecialCheckBox(panel(), id, label, wxPoint(x, y),
                                          wxSize(scaleLength(6) + height + text.x, height),
                                          colourPair(kFieldLabelColours), colourPair(kFieldInputColours),
                                          wxTAB_TRAVERSAL, 0, &font, buttons[1], buttons[0]);
        checkBox = box;
        return box;
    }
    auto* box = new wxNativeCheckBox(panel(), id, label, wxPoint(x, y), size, 0);
    box->SetName("check");
    checkBox = box;
    return box;
}

void CheckBoxField::createControls(int x, int& y, int& nextId, bool shown) {
    setShownFlag(shown);
    wxWindow* box = makeCheckBox(x, y, nextId);
    applyTooltip(box);
    box->Show(shown);
    colourNative(box, backgroundColour(), labelColour());
    mainControl = box;
    const std::string value = variableText(4);
    if (!value.empty() && value[0] == '1') checkBox->SetValue(true);
    rowAdvance = static_cast<uint32_t>(box->GetSize().y) + spacing * 3 / 2;
    if (shown) y += static_cast<int>(rowAdvance);
    routeEvent(wxEVT_CHECKBOX, nextId);
    ++nextId;
}

void CheckBoxField::destroyControls() {
    checkBox = nullptr;
    DialogField::destroyControls();
}

void CheckBoxField::onControlEvent(int id) {
    (void)id;
    if (checkBox == nullptr) return;
    commitChoice(boxValue(checkBox->GetValue()), mainControl);
}

void CheckBoxField::loadValue() {
    if (!isShown() || checkBox == nullptr) return;
    // An unreadable or empty variable shows ticked: only an explicit "0" clears the box.
    checkBox->SetValue(variableText(15) != "0");
}

void CheckBoxField::storeValue() {
    if (!isShown() || checkBox == nullptr) return;
    writeVariable(boxValue(checkBox->GetValue()));
}

int CheckBoxField::layout(int& y) {
    if (mainControl == nullptr) return 0;
    int row = 0;
    if (!beginLayout(y, row)) return 0;
    mainControl->Move(mainControl->GetPosition().x, row);
    mainControl->Show(true);
    y += static_cast<int>(rowAdvance);
    return static_cast<int>(rowAdvance);
}

void CheckBoxField::setShown(bool shown) {
    setShownFlag(shown);
    if (mainControl != nullptr) mainControl->Show(shown);
}
