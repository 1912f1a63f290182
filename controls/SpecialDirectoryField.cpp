/*
 * Lays out a directory row of label, entry and browse button, and gives it the hover and focus
 * colours of OwnLookInput. Creation order matters: the entry is sized first, the button copies its
 * height, and only then are the bottoms aligned and the colours applied. Focus events go to the
 * look and then on to DirectoryField, which also handles text changes.
 */
#include "controls/SpecialDirectoryField.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "controls/CustomStaticText.h"
#include "controls/TextButtons.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"

SpecialDirectoryField::SpecialDirectoryField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : DirectoryField(index, record, spacing) {}

void SpecialDirectoryField::createControls(int x, int& y, int& nextId, bool shown) {
    setShownFlag(shown);
    const std::string value = normalised(variableText(511));
    const int w = record.layout.width;
    const int gap = static_cast<int>(spacing);
    const int buttonWidth = scaleLength(38);
    int column = x + w / 3 + gap;
    // Before alignedColumn: with x = 20, w = 600, spacing 10 and a 38 px button, the entry starts
    // at 230 and is 342 wide. It ends at 572, one spacing before the button at 582.
    int width = w - 2 * gap - buttonWidth - w / 3;
    alignedColumn(x, buttonWidth, column, width);
    edit = new wxTextCtrl(panel(), nextId++, wxString::FromUTF8(value.c_str()), wxPoint(column, y),
                          wxSize(width, -1), 0, wxDefaultValidator, "text");
    edit->SetFont(makeScaledFont(13, 1));
    // The best height depends on the font, so it is taken again after the font is set.
    edit->SetSize(width, edit->GetBestSize().y);
    // Bound after construction, so the initial text cannot trigger the handler.
    edit->Bind(wxEVT_TEXT, &DirectoryField::onTextChanged, static_cast<DirectoryField*>(this));
    edit->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { onFocus(event, true); });
    edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { onFocus(event, false); });
    edit->Show(shown);
    label = createStaticText(themeUsed(), panel(), nextId++, wxString::FromUTF8(record.label), wxPoint(x, y),
                             wxSize(w / 3, -1), 0, themeColour(11));
    label->SetFont(makeScaledFont(15, 2));
    label->SetSize(w / 3, label->GetBestSize().y);
    applyTooltip(label);
    label->Show(shown);
    const int buttonId = nextId++;
    const uint32_t faces[2] = {themeColour(20), themeColour(21)};
    const uint32_t pressed[2] = {themeColour(22), themeColour(23)};
    browseButton = new wxBrowseButton(panel(), buttonId, "...", wxPoint(x + w - buttonWidth, y),
                                      wxSize(buttonWidth, edit->GetSize().y), faces, pressed, wxTAB_TRAVERSAL, 0);
    browseButton->Show(shown);
    // Colours and windows must be in place before colourOwnLook, whose final reset would otherwise
    // paint nothing.
    look.takeThemeColours(installer());
    look.attach(label, edit);
    look.alignBottoms(y, browseButton);
    colourOwnLook();
    // The taller part plus one and a half spacings in whole numbers: 28 with spacing 7 gives 28 +
    // 10 = 38.
    rowAdvance = static_cast<uint32_t>(std::max(edit->GetSize().y, label->GetSize().y)) + spacing * 3 / 2;
    if (shown) y += static_cast<int>(rowAdvance);
    routeEvent(wxEVT_BUTTON, buttonId);
}

void SpecialDirectoryField::colourOwnLook() {
    // The record's colours regardless of the theme; the own look's normal colours then win until the
    // pointer or the focus moves.
    const ColourPair& button = record.layout.colours[kFieldButtonColours];
    if (button.background != kColourNotSet) browseButton->SetBackgroundColour(nativeColour(button.background));
    if (button.foreground != kColourNotSet) browseButton->SetForegroundColour(nativeColour(button.foreground));
    colourInput(edit, validate(), true);
    if (labelColour() != kColourNotSet) label->SetForegroundColour(nativeColour(labelColour()));
    // Last, so the theme's normal colours cover those set above. Where the theme has none, the
    // reset skips that colour and the record's stays.
    look.reset();
}

int SpecialDirectoryField::layout(int& y) {
    if (edit == nullptr) return 0;
    int row = 0;
    if (!beginLayout(y, row)) return 0;
    look.alignBottoms(row, browseButton);
    setShown(true);
    // Colours the entry by its current validity; the look's own background returns with the next
    // pointer or focus change.
    colourInput(edit, validate(), true);
    edit->Refresh();
    y += static_cast<int>(rowAdvance);
    return static_cast<int>(rowAdvance);
}

void SpecialDirectoryField::onFocus(wxFocusEvent& event, bool gained) {
    look.onFocus(gained);
    // The event is not skipped here but handed on for DirectoryField to deal with.
    DirectoryField::onFocus(event, gained);
}
