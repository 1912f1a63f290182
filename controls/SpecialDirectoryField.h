// SpecialDirectoryField: the directory field in the program's own look, made instead of DirectoryField
// when the UI configuration asks for it: a light 15-pixel label, a 13-pixel entry and the drawn browse
// button, label and entry on one bottom line, and theme colours that follow the pointer and the focus.
#pragma once

#include "controls/DirectoryField.h"
#include "controls/OwnLookInput.h"

class SpecialDirectoryField : public DirectoryField {
public:
    SpecialDirectoryField(uint32_t index, const FieldRecord& record, uint32_t spacing);

    void createControls(int x, int& y, int& nextId, bool shown) override;
    int layout(int& y) override;

    OwnLookInput look;

protected:
    void onFocus(wxFocusEvent& event, bool gained) override;

private:
    void colourOwnLook();
};
