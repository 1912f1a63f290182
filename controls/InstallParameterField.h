// InstallParameterField: one installation parameter shown read-only on a summary page, its Label in the
// left column and its variable's value in the right, rendered the way the parameter was entered (the
// Content names the kind: CheckBox, RadioButtons, Directory, EditBox, Info). Long paths and texts are
// shortened to the column, the full text in the tooltip. It never writes its variable; an empty directory
// makes it invalid while shown and enabled.
//
//   DialogField* field = DialogField::create(page, parameterRecord, x, y, nextId, 0, true);
#pragma once

#include <string>

#include "controls/DialogField.h"

class wxStaticText;

class InstallParameterField : public DialogField {
public:
    InstallParameterField(uint32_t index, const FieldRecord& record, uint32_t spacing, uint32_t subType);

    void createControls(int x, int& y, int& nextId, bool shown) override;
    void destroyControls() override;
    void setEnabled(bool enabled) override;
    void raiseControls() override;
    void loadValue() override;
    void storeValue() override {}
    int layout(int& y) override;
    bool validate() override;
    void setShown(bool shown) override;

    wxStaticText* labelText = nullptr;
    wxStaticText* valueText = nullptr;
    std::string fullText;
    std::string displayText;
    std::string valueTooltip;
    bool truncated = false;
    uint32_t subType;

private:
    void renderValue(const std::string& value);
    bool fitValueText();
    // The theme colours of both texts: LabelColour, or InvalidFgColour while invalid.
    void colourTexts(bool layoutTime);
};
