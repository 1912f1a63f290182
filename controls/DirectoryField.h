// DirectoryField: a label, an entry and a browse button "..." on one row, bound to a variable that holds
// a normalised Windows path (single backslashes). Every keystroke commits the path; the browse button
// opens the toolkit's directory chooser on the entry's path and commits the chosen one. A shown, enabled
// field is valid when its path is not empty.
//
//   DialogField* field = DialogField::create(page, directoryRecord, x, y, nextId, 0, true);
#pragma once

#include <string>

#include "controls/DialogField.h"

class wxFocusEvent;
class wxStaticText;
class wxTextCtrl;

class DirectoryField : public DialogField {
public:
    DirectoryField(uint32_t index, const FieldRecord& record, uint32_t spacing);

    void onControlEvent(int id) override;
    void createControls(int x, int& y, int& nextId, bool shown) override;
    void destroyControls() override;
    void setEnabled(bool enabled) override;
    void raiseControls() override;
    void loadValue() override;
    void storeValue() override;
    int layout(int& y) override;
    bool validate() override;
    void setShown(bool shown) override;

    void onTextChanged(wxCommandEvent& event);
    // The entry's text, normalised (at most 511 bytes).
    std::string enteredPath() const;

    wxStaticText* label = nullptr;
    wxTextCtrl* edit = nullptr;
    wxWindow* browseButton = nullptr;
    bool hovered = false;
    bool focused = false;

protected:
    // Cut to 511 bytes and normalised: the form the variable holds.
    static std::string normalised(std::string path);
    virtual void onFocus(wxFocusEvent& event, bool gained);
    // AlignPositionX, when given, starts the entry there and ends it before the button.
    void alignedColumn(int x, int buttonWidth, int& column, int& width) const;
    // The directory chooser: true with the chosen Windows path when the person confirms it.
    virtual bool chooseDirectory(const std::string& start, std::string& chosen);

private:
    wxWindow* makeBrowseButton(const wxPoint& position, int width, int id);
};
