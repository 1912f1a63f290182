/*
 * Builds a group of radio options and maps between the selected option's index and the variable's
 * text. Creation splits and expands the texts, makes a control per option with consecutive ids,
 * applies the enabling conditions and then picks the starting selection. A click comes back as a
 * control id, is turned into an index and committed. The arrays options and optionEnabled run in
 * parallel up to optionCount, and most methods rely on that. Drawn options need their exclusive
 * selection enforced here, whereas native ones are also grouped by wxWidgets.
 */
#include "controls/RadioButtonsField.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "controls/CustomStaticText.h"
#include "controls/DrawnChoiceControls.h"
#include "controls/NativeChoiceControls.h"
#include "controls/pixels/FieldRules.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "description/InstallExchangeInfo.h"
#include "description/UiConfiguration.h"
#include "description/VariableManager.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"

namespace {

std::string indexText(int option) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", option);
    return text;
}

} // namespace

RadioButtonsField::RadioButtonsField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : DialogField(index, record, spacing) {
    const char* style = PString::text(record.style);
    for (const std::string& part : splitFieldText(style, ';', false)) {
        // The last matching part wins, so "horizontal;vertical" ends up vertical; unknown parts
        // are ignored.
        if (part == "horizontal") horizontal = true;
        else if (part == "vertical") horizontal = false;
        else if (part == "allow_empty") allowEmpty = true;
    }
}

// Consulted both when options are made and when one is clicked, so the answer must stay the same
// for the life of the controls.
bool RadioButtonsField::drawnOptions() const {
    const UIConfiguration* configuration = uiConfiguration();
    return configuration != nullptr && configuration->radioButtonVersion == 1;
}

std::vector<std::string> RadioButtonsField::optionTexts(const char* list, bool keepEmpty) const {
    std::vector<std::string> texts;
    VariableManager* manager = variables();
    // The caller decides about empty parts: for tooltips they are kept, so that in "a;;c" the
    // third tip still belongs to the third option.
    for (const std::string& part : splitFieldText(list, ';', keepEmpty)) {
        PString* expanded = nullptr;
        // Without a manager, or when nothing comes back, the unexpanded part is used.
        if (manager != nullptr) manager->expand(part.c_str(), expanded, false);
        std::string text = expanded != nullptr ? PString::text(expanded) : part;
        PString::release(expanded);
        text.push_back('\0');
        KUtils::normalizePath(text.data());
        // Copies up to the first zero only, so a text that became shorter in place leaves no tail
        // behind.
        texts.emplace_back(text.c_str());
    }
    return texts;
}

wxSettableControl* RadioButtonsField::makeOption(int i, const std::string& text, const wxPoint& position, int id) {
    const wxString label = wxString::FromUTF8(text.c_str());
    // The group flag on the first option starts a new native group that the following ones join,
    // which separates this field's radios from others on the page.
    const long group = i == 0 ? wxRB_GROUP : 0;
    if (drawnOptions()) {
        const wxFont font = makeScaledFont(record.layout.fontSize == -1 ? 15 : record.layout.fontSize,
                                           record.layout.fontWeight == 0 ? 1 : record.layout.fontWeight);
        wxSize size(record.layout.width, record.layout.height);
        // No height given (-1 from the description, or none at all): the size follows the text.
        if (record.layout.width == -1 || record.layout.height < 1) {
            wxClientDC dc(panel());
            dc.SetFont(font);
            const wxSize extent = dc.GetTextExtent(label);
            // The bit-or makes the height odd, 38 becoming 39. At a scale of 1, a text of 80 x 20
            // gives a height of 37 and a width of 80 + 41 = 121.
            const int height = std::max(extent.y, scaleLength(37)) | 1;
            size = wxSize(extent.x + scaleLength(height + 4), height);
        }
        const uint32_t* buttons = colourPair(kFieldButtonColours);
        return new wxSpecialRadioButton(panel(), id, label, position, size, colourPair(kFieldLabelColours),
                                        colourPair(kFieldInputColours), group, 0, &font, buttons[1], buttons[0], 17,
                                        11, 6);
    }
    const wxPoint indented(position.x + static_cast<int>(spacing), position.y);
    if (themeUsed()) {
        // The panel is passed both as event target and as parent, so a click on the coloured label
        // reaches the same handler as a click on the radio.
        return new wxCustomRadioButton(panel(), panel(), id, label, indented, wxDefaultSize, group,
                                       nativeColour(labelColour()), themeColour(11));
    }
    return new wxNativeRadioButton(panel(), id, label, indented, wxDefaultSize, group);
}

void RadioButtonsField::createControls(int x, int& y, int& nextId, bool shown) {
    setShownFlag(shown);
    const std::vector<std::string> texts = optionTexts(record.content, false);
    // Options beyond kMaxOptions are dropped, as the member arrays have a fixed size.
    optionCount = std::min(static_cast<int>(texts.size()), kMaxOptions);
    std::vector<std::string> tips;
    if (record.description[0] != '\0') {
        tips = optionTexts(record.description, true);
        hasOptionTooltips = true;
    }
    // The label takes the first id and the options the ones after it. Ids are used up for a hidden
    // field too.
    groupLabel = createStaticText(themeUsed(), panel(), nextId++, wxString::FromUTF8(record.label),
                                  wxPoint(x, y + static_cast<int>(spacing)), wxDefaultSize, 0, themeColour(11));
    groupLabel->Show(shown);
    if (const char* tip = PString::text(record.tooltip); tip != nullptr && *tip != '\0')
        groupLabel->SetToolTip(wxString::FromUTF8(tip));
    colourNative(groupLabel, kColourNotSet, labelColour());

    const wxPoint labelAt = groupLabel->GetPosition();
    int row = labelAt.y + groupLabel->GetSize().y + static_cast<int>(spacing);
    int bottom = labelAt.y + groupLabel->GetSize().y;
    for (int i = 0; i < optionCount; ++i) {
        const int width = record.layout.width;
        // In a row the options share the right two thirds: with x = 10, a width of 600 and three
        // options they start at 210, 343 and 476. The division is reached only inside the loop, so
        // optionCount is at least 1.
        const wxPoint at = horizontal ? wxPoint(x + width / 3 + i * ((2 * width / 3) / optionCount), labelAt.y)
                                      : wxPoint(x, row);
        options[i] = makeOption(i, texts[static_cast<size_t>(i)], at, nextId);
        wxWindow* window = options[i]->GetControl();
        window->Show(shown);
        colourNative(window, backgroundColour(), labelColour());
        if (hasOptionTooltips && static_cast<size_t>(i) < tips.size() && !tips[static_cast<size_t>(i)].empty())
            window->SetToolTip(wxString::FromUTF8(tips[static_cast<size_t>(i)].c_str()));
        // Must come before nextId moves on, because the route is for the option just made.
        routeEvent(wxEVT_RADIOBUTTON, nextId);
        optionEnabled[i] = true;
        ++nextId;
        if (!horizontal) {
            bottom = window->GetPosition().y + window->GetSize().y;
            row = bottom + static_cast<int>(spacing);
        }
    }
    // Conditions first: the initial selection skips disabled options.
    updateOptionStates();
    selectInitialOption();
    // With y = 100, spacing 10 and all heights 20, the label sits at 110 and two stacked options
    // at 140 and 170, so the advance is 190 + 10 - 100 = 100. In a row, bottom stays at the
    // label's end and the advance is 40. A hidden field records it for layout but leaves y alone.
    rowAdvance = static_cast<uint32_t>(bottom + static_cast<int>(spacing) - y);
    if (shown) y += static_cast<int>(rowAdvance);
}

// Tries the stored index first, then no selection if that is allowed, then the first enabled
// option. The last case only marks the option on screen; its index reaches the variable through
// storeValue or a click.
void RadioButtonsField::selectInitialOption() {
    char value[16];
    const bool found = readVariable(value, sizeof value);
    char* end = nullptr;
    const long option = std::strtol(value, &end, 10);
    // The end pointer test rejects text without a leading number, which strtol would report as 0,
    // a valid option.
    if (found && end != value && option >= 0 && option < optionCount && optionEnabled[option]) {
        selectOnly(static_cast<int>(option));
        return;
    }
    if (allowEmpty) {
        selectOnly(-1);
        return;
    }
    for (int i = 0; i < optionCount; ++i) {
        if (!optionEnabled[i]) continue;
        selectOnly(i);
        break;
    }
    // No option has id 0: this empties the variable when it holds something.
    onControlEvent(0);
}

// Clears the others before setting the chosen one; -1 leaves nothing selected.
void RadioButtonsField::selectOnly(int option) {
    for (int i = 0; i < optionCount; ++i) {
        if (i != option) options[i]->SetValue(false);
    }
    if (option >= 0) options[option]->SetValue(true);
}

void RadioButtonsField::updateOptionStates() {
    if (record.enable[0] == '\0') return;
    const std::vector<std::string> parts = splitFieldText(record.enable, '|', false);
    bool any = false;
    for (int i = 0; i < optionCount; ++i) {
        const size_t part = static_cast<size_t>(i);
        // Options without a condition of their own keep their state: with two conditions and three
        // options, the third stays enabled as created.
        if (part < parts.size()) optionEnabled[i] = conditionHolds(parts[part].c_str());
        options[i]->GetControl()->Enable(optionEnabled[i]);
        any = any || optionEnabled[i];
    }
    if (groupLabel != nullptr) groupLabel->Enable(any);
}

int RadioButtonsField::selectedOption() const {
    // Searches from the end, so the highest index would win if several controls reported being
    // selected.
    for (int i = optionCount - 1; i >= 0; --i) {
        if (options[i] != nullptr && options[i]->GetValue()) return i;
    }
    return -1;
}

void RadioButtonsField::onControlEvent(int id) {
    int found = -1;
    for (int i = optionCount - 1; i >= 0; --i) {
        if (options[i] != nullptr && options[i]->GetControl()->GetId() == id) {
            found = i;
            break;
        }
    }
    // The drawn buttons do not group by themselves.
    if (found >= 0 && drawnOptions()) selectOnly(found);
    // An id that matches no option leaves the variable alone when an empty choice is allowed;
    // otherwise an empty text is committed.
    if (found < 0 && allowEmpty) return;
    // The temporary string from indexText lives until the call returns, so the pointer is valid
    // only during commitChoice.
    commitChoice(found >= 0 ? indexText(found).c_str() : "", found >= 0 ? options[found]->GetControl() : nullptr);
}

void RadioButtonsField::storeValue() {
    if (!isShown()) return;
    const int option = selectedOption();
    // With nothing selected the variable keeps its old content instead of being emptied.
    if (option >= 0) writeVariable(indexText(option).c_str());
}

void RadioButtonsField::loadValue() {
    if (!isShown()) return;
    // Refreshed first, because the search below depends on the current conditions.
    updateOptionStates();
    int32_t option = 0;
    // Text that is no valid index leaves the selection on screen untouched. With no options this
    // also returns before the modulo by optionCount.
    if (!KUtils::parseInt(option, variableText(15).c_str()) || option < 0 || option >= optionCount) return;
    // A disabled option gives way to the next enabled one, cyclically; the variable stays as it is.
    for (int step = 0; step < optionCount; ++step) {
        // With four options, a stored 3 and options 3 and 0 disabled, the candidates are 3, 0, 1,
        // and option 1 is selected. If all are disabled, nothing changes.
        const int candidate = (option + step) % optionCount;
        if (optionEnabled[candidate]) {
            selectOnly(candidate);
            return;
        }
    }
}

int RadioButtonsField::layout(int& y) {
    if (groupLabel == nullptr) return 0;
    int row = 0;
    if (!beginLayout(y, row)) return 0;
    groupLabel->Move(groupLabel->GetPosition().x, row);
    groupLabel->Show(true);
    // Repeats the vertical steps of createControls, since the advance added below is the one
    // measured there. Only rows are recomputed; the x positions stay.
    int next = row + static_cast<int>(spacing) + groupLabel->GetSize().y;
    for (int i = 0; i < optionCount; ++i) {
        wxWindow* window = options[i]->GetControl();
        window->Move(window->GetPosition().x, horizontal ? row : next);
        window->Show(true);
        if (!horizontal) next += static_cast<int>(spacing) + window->GetSize().y;
    }
    y += static_cast<int>(rowAdvance);
    return static_cast<int>(rowAdvance);
}

void RadioButtonsField::destroyControls() {
    if (groupLabel != nullptr) groupLabel->Destroy();
    groupLabel = nullptr;
    // The pointers are cleared as they go, so a second call finds nothing to destroy.
    for (int i = 0; i < optionCount; ++i) {
        if (options[i] != nullptr) destroyLater(options[i]->GetControl());
        options[i] = nullptr;
    }
}

void RadioButtonsField::setEnabled(bool enabled) {
    DialogField::setEnabled(enabled);
    if (groupLabel != nullptr) groupLabel->Enable(enabled);
    // An option switched off by its condition stays off when the whole field is enabled again.
    for (int i = 0; i < optionCount; ++i) options[i]->GetControl()->Enable(enabled && optionEnabled[i]);
}

void RadioButtonsField::setShown(bool shown) {
    // Changes visibility only; positions and the running y are the business of layout.
    setShownFlag(shown);
    if (groupLabel != nullptr) groupLabel->Show(shown);
    for (int i = 0; i < optionCount; ++i) {
        if (options[i] != nullptr) options[i]->GetControl()->Show(shown);
    }
}

void RadioButtonsField::raiseControls() {
    if (!isShown() || groupLabel == nullptr) return;
    groupLabel->Raise();
    for (int i = 0; i < optionCount; ++i) options[i]->GetControl()->Raise();
}
