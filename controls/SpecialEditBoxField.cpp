#include "controls/SpecialEditBoxField.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/CustomStaticText.h"
#include "description/InstallExchangeInfo.h"
#include "gui/ScaledFonts.h"

SpecialEditBoxField::SpecialEditBoxField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : EditBoxField(index, record, spacing, true) {}

void SpecialEditBoxField::createControls(int x, int& y, int& nextId, bool shown) {
    setShownFlag(shown);
    const wxFont labelFont = makeScaledFont(15, 2);
    const wxFont editFont = makeScaledFont(13, 1);
    const wxString labelText = wxString::FromUTF8(record.label);
    wxClientDC dc(panel());
    dc.SetFont(labelFont);
    const int textWidth = dc.GetTextExtent(labelText).x;
    const int gap = static_cast<int>(spacing);
    const int w = record.layout.width;
    int column = x + textWidth + gap;
    int width = w - gap - textWidth;
    if (const int alignX = static_cast<int>(record.layout.extra); alignX != 0) {
        column = alignX;
        width = x - gap - alignX + w;
    }
    makeEdit(wxPoint(column, y), width, nextId++, wxString::FromUTF8(variableText(511).c_str()));
    edit->SetFont(editFont);
    edit->SetSize(width, edit->GetBestSize().y);
    edit->Show(shown);
    label = createStaticText(themeUsed(), panel(), nextId++, labelText, wxPoint(x, y), wxDefaultSize, 0,
                             themeColour(11));
    label->SetFont(labelFont);
    label->SetSize(label->GetBestSize());
    applyTooltip(label);
    label->Show(shown);
    look.takeThemeColours(installer());
    look.attach(label, edit);
    look.alignBottoms(y);
    // The record's colours first, regardless of the theme; the own look's normal colours then win until
    // the pointer or the focus moves.
    colourInput(edit, validate(), true);
    if (labelColour() != kColourNotSet) label->SetForegroundColour(nativeColour(labelColour()));
    look.reset();
    rowAdvance = static_cast<uint32_t>(std::max(edit->GetSize().y, label->GetSize().y)) + spacing * 3 / 2;
    if (shown) y += static_cast<int>(rowAdvance);
}

void SpecialEditBoxField::alignRow(int y) {
    if (edit == nullptr) return;
    look.alignBottoms(y);
    edit->Show(true);
    label->Show(true);
}

void SpecialEditBoxField::onFocus(wxFocusEvent& event, bool gained) {
    look.onFocus(gained);
    EditBoxField::onFocus(event, gained);
}
