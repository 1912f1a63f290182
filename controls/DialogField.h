// DialogField: one input of a wizard page bound to one installer variable, made from the description's
// field record by DialogField::create, which picks the kind by the record's type code, creates its
// controls on the page's panel and returns it (null for a code it does not know). The page then drives
// it: layout when conditions change, loadValue and storeValue, validate, setEnabled, and finally
// destroyControls before deleting it. A hidden field neither reads nor writes its variable.
//
//   DialogField* field = DialogField::create(page, record, x, y, nextId, index, shown);
//   if (field) { field->loadValue(); ... field->storeValue(); field->destroyControls(); delete field; }
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include <wx/colour.h>
#include <wx/event.h>

#include "controls/DialogFieldHost.h"
#include "controls/pixels/ColumnTextFitting.h"
#include "description/FieldRecord.h"

class InstallExchangeInfo;
class VariableManager;
struct UIConfiguration;
class wxWindow;

class DialogField : public wxEvtHandler {
public:
    static constexpr uint8_t kShown = 1;
    static constexpr uint8_t kEnabled = 2;

    DialogField(uint32_t index, const FieldRecord& record, uint32_t spacing);
    ~DialogField() override;

    // The factory: the record's width rewritten to the page, the kind chosen by its type code and the
    // UI configuration, the controls made at (x, y) (y advanced when shown), Enable applied except for
    // radio buttons. Null for an unknown code.
    static DialogField* create(DialogFieldHost& host, FieldRecord record, int x, int& y, int& nextId,
                               uint32_t index, bool shown);

    virtual void onControlEvent(int id);
    virtual void createControls(int x, int& y, int& nextId, bool shown) = 0;
    virtual void destroyControls();
    virtual void setEnabled(bool enabled);
    virtual void raiseControls();
    virtual void loadValue() = 0;
    virtual void storeValue() = 0;
    // Evaluates the Condition: false hides the field and returns 0; true places and shows it, adds its
    // rowAdvance to y and returns it.
    virtual int layout(int& y) = 0;
    virtual bool validate() { return true; }
    virtual void setShown(bool shown) = 0;
    // Edit-box kinds line their label up with a row; others do nothing.
    virtual void alignRow(int y) { (void)y; }

    bool isShown() const { return (flags & kShown) != 0; }
    bool isEnabled() const { return (flags & kEnabled) != 0; }
    const FieldRecord& fieldRecord() const { return record; }
    wxWindow* control() const { return mainControl; }
    uint32_t fieldIndex() const { return index; }
    uint32_t advance() const { return rowAdvance; }

    uint32_t spacing;
    uint32_t index;
    uint8_t flags = kEnabled;
    wxWindow* mainControl = nullptr;
    uint32_t rowAdvance = 0;
    DialogFieldHost* frame = nullptr;

protected:
    FieldRecord record;
    bool updating = false;

    void setShownFlag(bool shown);
    InstallExchangeInfo* installer() const;
    VariableManager* variables() const;
    const UIConfiguration* uiConfiguration() const;
    bool themeUsed() const;
    uint32_t themeColour(int32_t index) const;
    wxWindow* panel() const { return frame->fieldPanel(); }
    // True when the condition holds (an empty one does); without variables it holds too.
    bool conditionHolds(const char* condition) const;
    // Reads the bound variable into `out` (at most size - 1 characters); false when it cannot be read.
    bool readVariable(char* out, size_t size) const;
    std::string variableText(size_t room) const;
    void writeVariable(const char* value) const;
    // The click rule of the choice kinds: when the variable exists and differs, set it and let the page
    // update what mentions it (`pressed` becomes the frame's last pressed button).
    void commitChoice(const char* value, wxWindow* pressed);
    // The commit of typed text: the variable set to it at once (created when missing) and the page told
    // what mentions it, its fields too when the value turned empty or stopped being empty. `updating`
    // is set meanwhile, so that the page's reload leaves the text being typed alone.
    void commitTypedText(const std::string& text);
    // The input colours on an edit control, or the invalid ones when `valid` is false; only those set,
    // and only with the theme in use unless `always`.
    void colourInput(wxWindow* edit, bool valid, bool always) const;
    // The start of every kind's layout: a false Condition hides the field (false back); else the field is
    // marked shown and `row` is y, or the record's own row when it gives one.
    bool beginLayout(int y, int& row);
    // Text widths in the panel's font, for fitting texts to columns.
    TextWidth panelTextWidth() const;
    // The text with its variable references expanded as a window's tooltip; nothing when that is empty.
    void setExpandedTooltip(wxWindow* window, const std::string& text) const;
    // The record's explicit placement of the row: the column and row where the record gives them.
    void placeFromRecord(int& column, int& row) const;
    // Tooltip, else Description, else none.
    void applyTooltip(wxWindow* window) const;
    // Binds the control's event on the panel to the page's routing and records the route.
    void routeEvent(const wxEventTypeTag<wxCommandEvent>& type, int controlId);
    // What the kinds with several windows do to all of them (null windows skipped).
    static void showWindows(std::initializer_list<wxWindow*> windows, bool shown);
    static void enableWindows(std::initializer_list<wxWindow*> windows, bool enabled);
    static void raiseWindows(std::initializer_list<wxWindow*> windows);
    // Hides the window and leaves its destruction to the toolkit's next idle time (buttons whose own
    // click may still be running).
    static void destroyLater(wxWindow* window);
    // A record colour as a native colour, fully opaque; invalid when it is not set.
    static wxColour nativeColour(uint32_t value);
    // Sets the pair's colours on a native control when the theme is used and the colour is set.
    void colourNative(wxWindow* window, uint32_t background, uint32_t foreground) const;
    // The i-th colour pair of the record as the two adjacent values the own controls take.
    const uint32_t* colourPair(int pair) const;
    // The record's background colour: the first colour of the label pair.
    uint32_t backgroundColour() const { return record.layout.colours[kFieldLabelColours].background; }
    uint32_t labelColour() const { return record.layout.colours[kFieldLabelColours].foreground; }
};
