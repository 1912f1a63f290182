#include "controls/DirectoryField.h"
#include "controls/FolderChooser.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/CustomStaticText.h"
#include "controls/TextButtons.h"
#include "controls/pixels/FieldGeometry.h"
#include "controls/pixels/FieldRules.h"
#include "core/SystemUtilsPaths.h"
#include "description/VariableRecord.h"
#include "gui/scale/DisplayScale.h"
#include "platform/Paths.h"

namespace {

constexpr size_t kPathRoom = 511;

} // namespace

std::string DirectoryField::normalised(std::string path) {
    if (path.size() > kPathRoom) path.resize(kPathRoom);
    path.push_back('\0');
    KUtils::normalizePath(path.data());
    return path.c_str();
}

DirectoryField::DirectoryField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : DialogField(index, record, spacing) {}

void DirectoryField::alignedColumn(int x, int buttonWidth, int& column, int& width) const {
    const int alignX = static_cast<int>(record.layout.extra);
    if (alignX == 0) return;
    column = alignX;
    width = x - buttonWidth - static_cast<int>(spacing) - alignX + record.layout.width;
}

wxWindow* DirectoryField::makeBrowseButton(const wxPoint& position, int width, int id) {
    if (themeUsed()) {
        const uint32_t normal[2] = {themeColour(6), themeColour(11)};
        const uint32_t active[2] = {themeColour(8), themeColour(9)};
        return new wxDialogButton(panel(), id, "...", position, wxSize(width, -1), normal, active, wxTAB_TRAVERSAL,
                                  0, nullptr);
    }
    return new wxButton(panel(), id, "...", position, wxSize(width, -1), 0, wxDefaultValidator, "button");
}

void DirectoryField::createControls(int x, int& y, int& nextId, bool shown) {
    setShownFlag(shown);
    const std::string value = normalised(variableText(kPathRoom));
    const int w = record.layout.width;
    const int gap = static_cast<int>(spacing);
    const int buttonWidth = scaleLength(30);
    int column = x + w / 3 + gap;
    int width = 2 * w / 3 - 2 * gap - buttonWidth;
    alignedColumn(x, buttonWidth, column, width);
    edit = new wxTextCtrl(panel(), nextId++, wxString::FromUTF8(value.c_str()), wxPoint(column, y),
                          wxSize(width, -1), 0, wxDefaultValidator, "text");
    edit->Bind(wxEVT_TEXT, &DirectoryField::onTextChanged, this);
    edit->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { onFocus(event, true); });
    edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { onFocus(event, false); });
    edit->Show(shown);
    label = createStaticText(themeUsed(), panel(), nextId++, wxString::FromUTF8(record.label), wxPoint(x, y),
                             wxSize(w / 3, -1), 0, themeColour(11));
    applyTooltip(label);
    label->Show(shown);
    const int buttonId = nextId++;
    browseButton = makeBrowseButton(wxPoint(x + w - buttonWidth, y), buttonWidth, buttonId);
    browseButton->Show(shown);
    colourNative(browseButton, colourPair(kFieldButtonColours)[0], colourPair(kFieldButtonColours)[1]);
    colourInput(edit, validate(), false);
    colourNative(label, kColourNotSet, labelColour());
    rowAdvance = static_cast<uint32_t>(std::max(edit->GetSize().y, label->GetSize().y)) + spacing * 3 / 2;
    if (shown) y += static_cast<int>(rowAdvance);
    routeEvent(wxEVT_BUTTON, buttonId);
}

void DirectoryField::onFocus(wxFocusEvent& event, bool gained) {
    focused = gained;
    frame->setEnterNavigates(gained);
    event.Skip();
}

bool DirectoryField::chooseDirectory(const std::string& start, std::string& chosen) {
    // The machine's own folders, in its paths: never the host's files behind its drives.
    FolderChooser chooser(panel(), start);
    if (chooser.ShowModal() != wxID_OK) return false;
    chosen = chooser.path();
    if (chosen.empty()) return false;
    if (chosen.size() >= kVariableValueSize) chosen.resize(kVariableValueSize - 1);
    return true;
}

void DirectoryField::onControlEvent(int id) {
    (void)id;
    if (edit == nullptr) return;
    frame->setLastPressedButton(browseButton);
    std::string chosen;
    if (!chooseDirectory(enteredPath(), chosen)) return;
    writeVariable(chosen.c_str());
    // As if typed: the change event runs the commit.
    edit->SetValue(wxString::FromUTF8(chosen.c_str()));
}

std::string DirectoryField::enteredPath() const {
    return edit != nullptr ? normalised(edit->GetValue().utf8_string()) : std::string();
}

void DirectoryField::onTextChanged(wxCommandEvent& event) {
    event.Skip();
    if (edit == nullptr) return;
    commitTypedText(enteredPath());
}

void DirectoryField::loadValue() {
    if (!isShown() || updating || edit == nullptr) return;
    char value[kVariableValueSize];
    if (readVariable(value, sizeof value)) edit->ChangeValue(wxString::FromUTF8(normalised(value).c_str()));
}

void DirectoryField::storeValue() {
    if (!isShown() || edit == nullptr || !edit->IsModified()) return;
    edit->DiscardEdits();
    writeVariable(enteredPath().c_str());
}

bool DirectoryField::validate() {
    if (!isShown() || !isEnabled() || edit == nullptr) return true;
    return !enteredPath().empty();
}

int DirectoryField::layout(int& y) {
    if (edit == nullptr) return 0;
    int row = 0;
    if (!beginLayout(y, row)) return 0;
    edit->Move(edit->GetPosition().x, row);
    browseButton->Move(browseButton->GetPosition().x, row);
    label->Move(label->GetPosition().x, row + labelDrop(edit->GetSize().y, frame->lineHeight()));
    setShown(true);
    colourInput(edit, validate(), false);
    edit->Refresh();
    y += static_cast<int>(rowAdvance);
    return static_cast<int>(rowAdvance);
}

void DirectoryField::destroyControls() {
    if (label != nullptr) label->Destroy();
    if (edit != nullptr) edit->Destroy();
    destroyLater(browseButton);
    label = nullptr;
    edit = nullptr;
    browseButton = nullptr;
}

void DirectoryField::setEnabled(bool enabled) {
    DialogField::setEnabled(enabled);
    enableWindows({label, edit, browseButton}, enabled);
}

void DirectoryField::setShown(bool shown) {
    setShownFlag(shown);
    showWindows({label, edit, browseButton}, shown);
}

void DirectoryField::raiseControls() {
    if (isShown()) raiseWindows({label, edit, browseButton});
}
