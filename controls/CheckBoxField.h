// CheckBoxField: a check box bound to a variable holding "1" (ticked) or "0". A click commits the new
// value at once and lets the page update what mentions the variable; the drawn box is used when the UI
// configuration asks for it, else the native one.
//
//   DialogField* field = DialogField::create(page, checkBoxRecord, x, y, nextId, 0, true);
#pragma once

#include "controls/DialogField.h"

class wxSettableControl;

class CheckBoxField : public DialogField {
public:
    CheckBoxField(uint32_t index, const FieldRecord& record, uint32_t spacing);

    void onControlEvent(int id) override;
    void createControls(int x, int& y, int& nextId, bool shown) override;
    void destroyControls() override;
    void loadValue() override;
    void storeValue() override;
    int layout(int& y) override;
    void setShown(bool shown) override;

    wxSettableControl* checkBox = nullptr;

private:
    wxWindow* makeCheckBox(int x, int y, int id);
};
