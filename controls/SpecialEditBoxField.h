// SpecialEditBoxField: the edit box in the program's own look, made instead of EditBoxField when the UI
// configuration asks for it: a light 15-pixel label as wide as its text, a 13-pixel entry in the rest of
// the row, both on one bottom line, and theme colours that follow the pointer and the focus.
#pragma once

#include "controls/EditBoxField.h"
#include "controls/OwnLookInput.h"

class SpecialEditBoxField : public EditBoxField {
public:
    SpecialEditBoxField(uint32_t index, const FieldRecord& record, uint32_t spacing);

    void createControls(int x, int& y, int& nextId, bool shown) override;
    void alignRow(int y) override;

    OwnLookInput look;

protected:
    void onFocus(wxFocusEvent& event, bool gained) override;
};
