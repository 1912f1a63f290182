// RadioButtonsField: a labelled group of up to 20 options bound to a variable holding the decimal index
// of the selected option. Options come from the Content (";"-separated, [NAME] references expanded), their
// tooltips from the Description, their enabling from the Enable text (one condition per option,
// separated by "|"). Style "horizontal" puts the options in one row, "allow_empty" lets no option be
// selected. A click commits at once and lets the page update what mentions the variable.
//
//   DialogField* field = DialogField::create(page, radioRecord, x, y, nextId, 0, true);
#pragma once

#include <string>
#include <vector>

#include "controls/DialogField.h"

class wxSettableControl;
class wxStaticText;

class RadioButtonsField : public DialogField {
public:
    static constexpr int kMaxOptions = 20;

    RadioButtonsField(uint32_t index, const FieldRecord& record, uint32_t spacing);

    void onControlEvent(int id) override;
    void createControls(int x, int& y, int& nextId, bool shown) override;
    void destroyControls() override;
    void setEnabled(bool enabled) override;
    void raiseControls() override;
    void loadValue() override;
    void storeValue() override;
    int layout(int& y) override;
    void setShown(bool shown) override;

    // Applies the per-option Enable conditions; the label is enabled when any option is.
    void updateOptionStates();
    // The index of the selected option, or -1.
    int selectedOption() const;

    wxStaticText* groupLabel = nullptr;
    wxSettableControl* options[kMaxOptions] = {};
    bool hasOptionTooltips = false;
    bool optionEnabled[kMaxOptions] = {};
    int optionCount = 0;
    bool horizontal = false;
    bool allowEmpty = false;

private:
    bool drawnOptions() const;
    std::vector<std::string> optionTexts(const char* list, bool keepEmpty) const;
    wxSettableControl* makeOption(int i, const std::string& text, const wxPoint& position, int id);
    void selectInitialOption();
    void selectOnly(int option);
};
