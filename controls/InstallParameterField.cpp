/*
 * Shows a variable's value as read-only text beside its label, in a form that depends on subType.
 * createControls and loadValue both go through renderValue, which builds the text, sets the
 * tooltips and has fitValueText shorten the text to its column. fullText keeps the whole text for
 * the tooltip and for validate, while displayText holds what is on screen.
 */
#include "controls/InstallParameterField.h"

#include <wx/stattext.h>

#include "controls/pixels/FieldGeometry.h"
#include "controls/pixels/InstallParameterText.h"

InstallParameterField::InstallParameterField(uint32_t index, const FieldRecord& record, uint32_t spacing,
                                             uint32_t subType)
    : DialogField(index, record, spacing), subType(subType) {}


void InstallParameterField::createControls(int x, int& y, int& nextId, bool shown) {
    if (frame == nullptr) return;
    setShownFlag(shown);
    const FieldColumns columns = fieldColumns(record.layout.width, static_cast<int>(spacing));
    const int left = columns.left;
    const int right = columns.right;
    labelText = new wxStaticText(panel(), nextId++, wxString::FromUTF8(record.label), wxPoint(x, y),
                                 wxSize(left, -1));
    labelText->Show(shown);
    const std::string value = variableText(kParameterTextRoom);
    // Created without text, because renderValue sets tooltips on both controls and so needs them
    // to exist before it fills in the value.
    valueText = new wxStaticText(panel(), nextId++, wxString(), wxPoint(x + left + static_cast<int>(spacing), y),
                                 wxSize(right, -1), wxST_NO_AUTORESIZE);
    renderValue(value);
    valueText->Show(shown);
    // An option's own tip takes precedence here over the full text, which renderValue sets last
    // when the value was shortened.
    if (!valueTooltip.empty()) {
        setExpandedTooltip(valueText, valueTooltip);
    } else if (truncated) {
        setExpandedTooltip(valueText, fullText);
    }
    colourTexts(false);
    // Stored even when the field starts hidden, since layout advances by it later.
    rowAdvance = static_cast<uint32_t>(labelText->GetSize().y) + spacing;
    if (shown) y += static_cast<int>(rowAdvance);
}

void InstallParameterField::renderValue(const std::string& value) {
    fullText = renderInstallParameter(subType, value.c_str(), record.description);
    const std::string tooltip = PString::text(record.tooltip) != nullptr ? PString::text(record.tooltip) : "";
    valueTooltip.clear();
    if (subType == kFieldRadioButtons) {
        // For radio buttons the one tooltip text yields up to two tips, one for the label and one
        // for the option that the value selects.
        const ParameterTips tips = radioParameterTips(tooltip.c_str(), record.description, value.c_str());
        if (tips.hasLabelTip) setExpandedTooltip(labelText, tips.labelTip);
        if (tips.hasOptionTip) {
            valueTooltip = tips.optionTip;
            setExpandedTooltip(valueText, valueTooltip);
        }
    } else if (subType == kFieldInfo) {
        setExpandedTooltip(labelText, tooltip);
    } else if (subType != kFieldUnknown) {
        // Without a tooltip of its own, the label shows the record's description.
        setExpandedTooltip(labelText, !tooltip.empty() ? tooltip : std::string(record.description));
    }
    // Must come before SetLabel, because it sets displayText.
    truncated = fitValueText();
    if (valueText == nullptr) return;
    valueText->SetLabel(wxString::FromUTF8(displayText.c_str()));
    if (truncated) setExpandedTooltip(valueText, fullText);
}

// Returns true only if the text was shortened. With a width of 500 and a spacing of 10 the limit
// is 300 - 5 = 295. Paths and words are shortened in different ways; an overlong text of another
// kind stays whole and returns false, so it gets no tooltip with the full text.
bool InstallParameterField::fitValueText() {
    displayText = fullText;
    const int limit = 3 * record.layout.width / 5 - static_cast<int>(spacing) / 2;
    const TextWidth width = panelTextWidth();
    if (width(fullText) <= limit) return false;
    if (subType == kFieldDirectory) {
        displayText = shortenPath(fullText, limit, width);
        return true;
    }
    if (subType == kFieldRadioButtons || subType == kFieldEditBox) {
        displayText = shortenWords(fullText, limit, width);
        return true;
    }
    return false;
}

void InstallParameterField::colourTexts(bool layoutTime) {
    if (!themeUsed()) return;
    const uint32_t invalid = record.layout.colours[kFieldInvalidColours].foreground;
    // At creation the label colour leads; at layout the invalid colour does.
    if (layoutTime ? invalid == kColourNotSet : labelColour() == kColourNotSet) return;
    // The invalid colour is used only while validate fails; a field that has become valid again
    // goes back to the label colour.
    const uint32_t colour = invalid != kColourNotSet && !validate() ? invalid : labelColour();
    if (colour == kColourNotSet) return;
    labelText->SetForegroundColour(nativeColour(colour));
    valueText->SetForegroundColour(nativeColour(colour));
}

// Only a shown, enabled directory can be invalid, and only when its text is empty. The test uses
// fullText, so shortening has no effect on it.
bool InstallParameterField::validate() {
    return !(isShown() && isEnabled() && subType == kFieldDirectory && fullText.empty());
}

// Renews the text and tooltips only; the colours wait for the next layout.
void InstallParameterField::loadValue() {
    if (!isShown() || installer() == nullptr || valueText == nullptr) return;
    renderValue(variableText(kParameterTextRoom));
}

int InstallParameterField::layout(int& y) {
    if (labelText == nullptr) return 0;
    int row = 0;
    if (!beginLayout(y, row)) return 0;
    labelText->Move(labelText->GetPosition().x, row);
    valueText->Move(valueText->GetPosition().x, row);
    // The shown flag must be set before colourTexts, which asks validate: a hidden field counts as
    // valid and would not get the invalid colour.
    setShown(true);
    colourTexts(true);
    y += static_cast<int>(rowAdvance);
    return static_cast<int>(rowAdvance);
}

// With the pointers cleared, loadValue and layout return early until createControls runs again.
void InstallParameterField::destroyControls() {
    if (labelText != nullptr) labelText->Destroy();
    if (valueText != nullptr) valueText->Destroy();
    labelText = nullptr;
    valueText = nullptr;
}

void InstallParameterField::setEnabled(bool enabled) {
    DialogField::setEnabled(enabled);
    enableWindows({labelText, valueText}, enabled);
}

// Changes the flag and both windows together, so that isShown agrees with what is on screen.
void InstallParameterField::setShown(bool shown) {
    setShownFlag(shown);
    showWindows({labelText, valueText}, shown);
}

void InstallParameterField::raiseControls() {
    if (isShown()) raiseWindows({labelText, valueText});
}
