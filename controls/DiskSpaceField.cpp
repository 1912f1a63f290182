#include "controls/DiskSpaceField.h"

#include <wx/stattext.h>

#include "controls/pixels/FieldGeometry.h"
#include "controls/pixels/FieldRules.h"
#include "description/DiskSpaceEvaluator.h"
#include "description/InstallExchangeInfo.h"

DiskSpaceField::DiskSpaceField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : DialogField(index, record, spacing), destinations(splitFieldText(record.content, ';', false)) {}

void DiskSpaceField::evaluate() {
    results.clear();
    InstallExchangeInfo* info = installer();
    DiskSpaceEvaluator* evaluator = info != nullptr ? info->getDiskSpaceEvaluator() : nullptr;
    if (evaluator == nullptr) return;
    PStringArray names(100);
    for (const std::string& name : destinations) {
        if (!names.setCount(names.count + 1)) return;
        PString::fromText(names[names.count - 1], name.c_str());
    }
    DiskSpaceResultList evaluated(100);
    KUtils::ErrorRecord* error = nullptr;
    // A failure empties the results: the page shows no rows and no message.
    evaluator->evaluateDiskSpace(error, names, evaluated);
    KUtils::releaseError(error);
    for (const DiskSpaceResult& result : evaluated) {
        const char* directory = PString::text(result.directory);
        results.push_back({directory != nullptr ? directory : "", result.required, result.free});
    }
}

void DiskSpaceField::updateRow(size_t i) {
    if (i >= results.size() || i >= rows.size()) return;
    Row& row = rows[i];
    row.directory = results[i].directory;
    row.label = row.directory;
    const FieldColumns columns = fieldColumns(record.layout.width, static_cast<int>(spacing));
    const TextWidth width = panelTextWidth();
    row.truncated = width(row.directory) >= columns.left;
    if (row.truncated) row.label = shortenPath(row.directory, columns.left, width);
    row.value = diskSpaceText(results[i].free, results[i].required);
    row.labelText->SetLabel(wxString::FromUTF8(row.label.c_str()));
    if (row.truncated) row.labelText->SetToolTip(wxString::FromUTF8(row.directory.c_str()));
    row.valueText->SetLabel(wxString::FromUTF8(row.value.c_str()));
}

void DiskSpaceField::createControls(int x, int& y, int& nextId, bool shown) {
    if (frame == nullptr) return;
    const int gap = static_cast<int>(spacing);
    const FieldColumns columns = fieldColumns(record.layout.width, gap);
    for (size_t i = 0; i < destinations.size(); ++i) {
        Row row;
        row.labelText = new wxStaticText(panel(), nextId++, wxString(), wxPoint(x, y), wxSize(columns.left, -1),
                                         wxST_NO_AUTORESIZE);
        row.valueText = new wxStaticText(panel(), nextId++, wxString(), wxPoint(x + columns.left + gap, y),
                                         wxSize(columns.right, -1), wxST_NO_AUTORESIZE);
        row.labelText->Hide();
        row.valueText->Hide();
        // Every row is one text high, also one that gets its result only at a later layout.
        rowAdvance = static_cast<uint32_t>(row.labelText->GetSize().y + gap);
        rows.push_back(row);
    }
    evaluate();
    setShownFlag(shown);
    const bool coloured = themeUsed() && labelColour() != kColourNotSet;
    for (size_t i = 0; i < rowsWithResults(); ++i) {
        Row& row = rows[i];
        row.rowShown = shown;
        updateRow(i);
        for (wxStaticText* text : {row.labelText, row.valueText}) {
            text->Move(text->GetPosition().x, y);
            text->Show(shown);
            if (coloured) text->SetForegroundColour(nativeColour(labelColour()));
        }
        if (shown) y += static_cast<int>(rowAdvance);
    }
}

int DiskSpaceField::layout(int& y) {
    const bool shown = conditionHolds(record.condition);
    setShownFlag(shown);
    evaluate();
    const int start = y;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        row.rowShown = shown && i < results.size();
        if (row.rowShown) {
            updateRow(i);
            row.labelText->Move(row.labelText->GetPosition().x, y);
            row.valueText->Move(row.valueText->GetPosition().x, y);
            y += static_cast<int>(rowAdvance);
        }
        showWindows({row.labelText, row.valueText}, row.rowShown);
    }
    return y - start;
}

void DiskSpaceField::loadValue() {
    if (installer() == nullptr) return;
    for (size_t i = 0; i < rowsWithResults(); ++i) {
        if (rows[i].rowShown) updateRow(i);
    }
}

void DiskSpaceField::destroyControls() {
    for (Row& row : rows) {
        if (row.labelText != nullptr) row.labelText->Destroy();
        if (row.valueText != nullptr) row.valueText->Destroy();
    }
    rows.clear();
}

void DiskSpaceField::setEnabled(bool enabled) {
    DialogField::setEnabled(enabled);
    for (size_t i = 0; i < rowsWithResults(); ++i) enableWindows({rows[i].labelText, rows[i].valueText}, enabled);
}

void DiskSpaceField::raiseControls() {
    if (!isShown()) return;
    for (size_t i = 0; i < rowsWithResults(); ++i) raiseWindows({rows[i].labelText, rows[i].valueText});
}

void DiskSpaceField::setShown(bool shown) {
    setShownFlag(shown);
    for (Row& row : rows) {
        row.rowShown = shown;
        showWindows({row.labelText, row.valueText}, shown);
    }
}
