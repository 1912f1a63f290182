// EditBoxField: a label and a one-line text entry bound to a variable. Every keystroke commits the raw
// text; storeValue writes it trimmed when the page is left. PasswordField hides its characters and keeps
// the text as typed. A shown, enabled entry is valid when its (trimmed) text is not empty.
// SpecialEditBoxField is the program's own look: its fonts, bottom-aligned label and theme colours that
// follow hover and focus.
//
//   DialogField* field = DialogField::create(page, editRecord, x, y, nextId, 0, true);
#pragma once

#include "controls/DialogField.h"

class wxFocusEvent;
class wxMouseEvent;
class wxStaticText;
class wxTextCtrl;

class EditBoxField : public DialogField {
public:
    EditBoxField(uint32_t index, const FieldRecord& record, uint32_t spacing, bool trimValue);

    void createControls(int x, int& y, int& nextId, bool shown) override;
    void destroyControls() override;
    void setEnabled(bool enabled) override;
    void raiseControls() override;
    void loadValue() override;
    void storeValue() override;
    int layout(int& y) override;
    bool validate() override;
    void setShown(bool shown) override;
    void alignRow(int y) override;

    void onTextChanged(wxCommandEvent& event);

    wxStaticText* label = nullptr;
    wxTextCtrl* edit = nullptr;
    bool trimValue;

protected:
    // The text control's style: 0 here, the password style for passwords.
    virtual long editStyle() const { return 0; }
    // The entry's column and width on a row at x (the label's width goes to labelWidth).
    virtual void editColumn(int x, int& column, int& width, int& labelWidth) const;
    virtual void onFocus(wxFocusEvent& event, bool gained);
    void bindEditEvents();
    wxTextCtrl* makeEdit(const wxPoint& position, int width, int id, const wxString& value);
};

class PasswordField : public EditBoxField {
public:
    PasswordField(uint32_t index, const FieldRecord& record, uint32_t spacing);

protected:
    long editStyle() const override;
};
