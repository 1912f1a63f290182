#include "controls/TextWithLinksField.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "controls/CustomStaticText.h"
#include "controls/TextButtons.h"
#include "controls/pixels/FieldRules.h"
#include "gui/ScaledFonts.h"

namespace {

wxSize measured(wxWindow* panel, const wxFont& font, const wxString& text) {
    wxClientDC dc(panel);
    dc.SetFont(font);
    return dc.GetTextExtent(text);
}

} // namespace

TextWithLinksField::TextWithLinksField(uint32_t index, const FieldRecord& record, uint32_t spacing)
    : DialogField(index, record, spacing) {}

template <typename Action>
void TextWithLinksField::forEachWindow(Action action) {
    for (wxWindow* piece : textPieces) {
        if (piece != nullptr) action(piece);
    }
    for (const Link& link : links) {
        if (link.control != nullptr) action(link.control);
    }
}

void TextWithLinksField::createControls(int x, int& y, int& nextId, bool shown) {
    setShownFlag(shown);
    const wxFont textFont = makeScaledFont(15, 2);
    const wxFont linkFont = makeScaledFont(15, 3);
    const std::vector<std::string> actions = splitFieldText(record.description, ';', true);
    const uint32_t normal[2] = {themeColour(6), themeColour(7)};
    const uint32_t active[2] = {themeColour(8), themeColour(9)};
    const std::vector<std::string> pieces = linkTextPieces(record.content);
    int column = x;
    rowAdvance = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty()) continue;
        const wxString text = wxString::FromUTF8(pieces[i].c_str());
        const bool isLink = i % 2 == 1;
        const wxSize size = measured(panel(), isLink ? linkFont : textFont, text);
        if (isLink) {
            Link link;
            link.id = nextId++;
            link.control = new wxSpecialLinkButton(panel(), link.id, text, wxPoint(column, y), size, normal, active,
                                                   0, 0, &linkFont);
            const size_t linkIndex = links.size();
            if (linkIndex < actions.size()) link.actions = trimmedText(actions[linkIndex]);
            if (!link.actions.empty()) routeEvent(wxEVT_BUTTON, link.id);
            link.control->Show(shown);
            links.push_back(link);
        } else {
            // The measured size holds: the piece must not grow over the next one when its font is set.
            wxStaticText* label = createStaticText(themeUsed(), panel(), nextId++, text, wxPoint(column, y), size,
                                                   wxST_NO_AUTORESIZE, themeColour(11));
            label->SetFont(textFont);
            label->Show(shown);
            textPieces.push_back(label);
        }
        column += size.x;
        rowAdvance = std::max(rowAdvance, static_cast<uint32_t>(size.y));
    }
    // Unlike the other kinds, the row is taken even while hidden.
    y += static_cast<int>(rowAdvance);
}

void TextWithLinksField::onControlEvent(int id) {
    for (const Link& link : links) {
        if (link.id == id && !link.actions.empty()) frame->performButtonActions(link.actions.c_str());
    }
}

int TextWithLinksField::layout(int& y) {
    int row = 0;
    if (!beginLayout(y, row)) return 0;
    forEachWindow([row](wxWindow* window) {
        window->Move(window->GetPosition().x, row);
        window->Show(true);
    });
    y += static_cast<int>(rowAdvance);
    return static_cast<int>(rowAdvance);
}

void TextWithLinksField::destroyControls() {
    for (wxWindow*& piece : textPieces) {
        if (piece != nullptr) piece->Destroy();
        piece = nullptr;
    }
    for (Link& link : links) {
        destroyLater(link.control);
        link.control = nullptr;
    }
}

void TextWithLinksField::setEnabled(bool enabled) {
    DialogField::setEnabled(enabled);
    forEachWindow([enabled](wxWindow* window) { window->Enable(enabled); });
}

void TextWithLinksField::setShown(bool shown) {
    setShownFlag(shown);
    forEachWindow([shown](wxWindow* window) { window->Show(shown); });
}

void TextWithLinksField::raiseControls() {
    if (isShown()) forEachWindow([](wxWindow* window) { window->Raise(); });
}
