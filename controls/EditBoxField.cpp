/*
 * Puts a label and a one-line text control on a row and keeps the text in step with a variable.
 * Typing goes through onTextChanged to commitTypedText, loadValue brings the variable back into
 * the control, and storeValue writes the final text. The controls exist only between
 * createControls and destroyControls, so methods that read the text check edit for null first.
 */
#include "controls/EditBoxField.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/CustomStaticText.h"
#include "controls/pixels/FieldGeometry.h"
#include "controls/pixels/FieldRules.h"
#include "description/VariableRecord.h"

EditBoxField::EditBoxField(uint32_t index, const FieldRecord& record, uint32_t spacing, bool trimValue)
    : DialogField(index, record, spacing), trimValue(trimValue) {}

PasswordField::PasswordField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : EditBoxField(index, record, spacing, false) {}

long PasswordField::editStyle() const {
    return wxTE_PASSWORD;
}

// Splits the row two to three. With a width of 500 and a spacing of 10, the label gets 200, the
// entry starts at x + 210 and is 300 - 20 = 280 wide, ending 10 short of the row's end.
void EditBoxField::editColumn(int x, int& column, int& width, int& labelWidth) const {
    const int w = record.layout.width;
    labelWidth = 2 * w / 5;
    column = x + labelWidth + static_cast<int>(spacing);
    width = 3 * w / 5 - 2 * static_cast<int>(spacing);
}

// The first value is given to the constructor before the events are bound, so it does not reach
// onTextChanged as if it had been typed.
wxTextCtrl* EditBoxField::makeEdit(const wxPoint& position, int width, int id, const wxString& value) {
    auto* control = new wxTextCtrl(panel(), id, value, position, wxSize(width, -1), editStyle(), wxDefaultValidator,
                                   "text");
    edit = control;
    bindEditEvents();
    return control;
}

void EditBoxField::bindEditEvents() {
    edit->Bind(wxEVT_TEXT, &EditBoxField::onTextChanged, this);
    edit->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { onFocus(event, true); });
    edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { onFocus(event, false); });
}

void EditBoxField::onFocus(wxFocusEvent& event, bool gained) {
    frame->setEnterNavigates(gained);
    // Skipping lets the native control do its own focus handling, which wxWidgets expects for
    // focus events.
    event.Skip();
}

// The entry is made before the label because its height decides how far the label drops, so it
// also takes the lower id.
void EditBoxField::createControls(int x, int& y, int& nextId, bool shown) {
    setShownFlag(shown);
    const std::string value = variableText(511);
    int column = 0, width = 0, labelWidth = 0;
    editColumn(x, column, width, labelWidth);
    makeEdit(wxPoint(column, y), width, nextId++, wxString::FromUTF8(value.c_str()));
    edit->Show(shown);
    const int editHeight = edit->GetSize().y;
    label = createStaticText(themeUsed(), panel(), nextId++, wxString::FromUTF8(record.label),
                             wxPoint(x, y + labelDrop(editHeight, frame->lineHeight())), wxSize(labelWidth, -1), 0,
                             themeColour(11));
    applyTooltip(label);
    label->Show(shown);
    colourInput(edit, validate(), false);
    colourNative(label, kColourNotSet, labelColour());
    // The taller control plus one and a half spacings: heights 24 and 16 with a spacing of 10 give
    // 24 + 15 = 39. It is kept even for a hidden field, which does not move y now but needs the
    // value in layout.
    rowAdvance = static_cast<uint32_t>(std::max(editHeight, label->GetSize().y)) + spacing * 3 / 2;
    if (shown) y += static_cast<int>(rowAdvance);
}

void EditBoxField::onTextChanged(wxCommandEvent& event) {
    event.Skip();
    if (edit == nullptr) return;
    commitTypedText(edit->GetValue().utf8_string());
}

// ChangeValue raises no wxEVT_TEXT, so a loaded value is not committed again as typed text.
void EditBoxField::loadValue() {
    if (!isShown() || updating || edit == nullptr) return;
    char value[kVariableValueSize];
    if (readVariable(value, sizeof value)) edit->ChangeValue(wxString::FromUTF8(value));
}

// Writes only after an edit by the user. DiscardEdits clears the modified mark, so a second call
// writes nothing until the text is edited again.
void EditBoxField::storeValue() {
    if (!isShown() || edit == nullptr || !edit->IsModified()) return;
    edit->DiscardEdits();
    const std::string text = edit->GetValue().utf8_string();
    writeVariable((trimValue ? trimmedText(text) : text).c_str());
}

// A hidden or disabled entry counts as valid, so it cannot make the page invalid.
bool EditBoxField::validate() {
    if (!isShown() || !isEnabled() || edit == nullptr) return true;
    return isRequiredTextValid(edit->GetValue().utf8_string(), trimValue);
}

// Changes only the vertical positions, with the same label drop as in createControls.
void EditBoxField::alignRow(int y) {
    if (edit == nullptr) return;
    edit->Move(edit->GetPosition().x, y);
    label->Move(label->GetPosition().x, y + labelDrop(edit->GetSize().y, frame->lineHeight()));
    edit->Show(true);
    label->Show(true);
}

// Returns the height used, or 0 when there are no controls or beginLayout declines; y moves by the
// same amount.
int EditBoxField::layout(int& y) {
    if (edit == nullptr) return 0;
    int row = 0;
    if (!beginLayout(y, row)) return 0;
    alignRow(row);
    colourInput(edit, validate(), false);
    edit->Refresh();
    y += static_cast<int>(rowAdvance);
    return static_cast<int>(rowAdvance);
}

// Clearing the pointers makes a repeated call harmless and stops later loads and stores at their
// null checks.
void EditBoxField::destroyControls() {
    if (label != nullptr) label->Destroy();
    if (edit != nullptr) edit->Destroy();
    label = nullptr;
    edit = nullptr;
}

void EditBoxField::setEnabled(bool enabled) {
    DialogField::setEnabled(enabled);
    enableWindows({label, edit}, enabled);
}

void EditBoxField::setShown(bool shown) {
    setShownFlag(shown);
    showWindows({label, edit}, shown);
}

void EditBoxField::raiseControls() {
    if (isShown()) raiseWindows({label, edit});
}
