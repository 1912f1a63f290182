// What a dialog field needs of the wizard page that holds it: the panel its controls go on, the installer
// (variables, colours, the UI configuration), the page size and line height, the list that routes control
// events to fields, and the user interface's dialog position and update. The main frame implements it;
// the tests give a small page of their own.
//
//   class Page : public DialogFieldHost { ... };
//   DialogField* field = DialogField::create(page, record, x, y, nextId, 0, true);
#pragma once

#include <cstdint>
#include <vector>

#include <wx/event.h>
#include <wx/gdicmn.h>

class DialogField;
class InstallExchangeInfo;
class wxWindow;

// Control id -> field, for the controls whose clicks and changes a field handles. The controls send
// their events to the panel; the routes listen there once per event type and hand each event to the
// field of its id. The routes outlive the panel they listen on (the page owns both).
class FieldEventRoutes {
public:
    struct Route {
        int controlId;
        DialogField* field;
    };

    void add(int controlId, DialogField* field) { routes_.push_back({controlId, field}); }
    // Listens for the event type on the panel, once per panel and type.
    void listen(wxWindow* panel, const wxEventTypeTag<wxCommandEvent>& type);
    // Every entry of the field goes (its controls are being destroyed).
    void removeField(const DialogField* field);
    void clear() { routes_.clear(); }
    // The first field routed for the id, or null.
    DialogField* find(int controlId) const;
    // Calls onControlEvent of the first field routed for the id; false when there is none.
    bool dispatch(int controlId) const;
    size_t size() const { return routes_.size(); }
    // Exchanges the routes (not the listeners) with a parked list: a page put aside keeps its routes.
    void swapRoutes(std::vector<Route>& parked) { routes_.swap(parked); }

private:
    struct Listener {
        wxWindow* panel;
        wxEventType type;
    };
    std::vector<Route> routes_;
    std::vector<Listener> listeners_;
};

class DialogFieldHost {
public:
    virtual ~DialogFieldHost() = default;

    // The parent of every field control.
    virtual wxWindow* fieldPanel() = 0;
    // May be null: fields then neither read nor write.
    virtual InstallExchangeInfo* fieldInstaller() = 0;
    // The frame's client size, which the widths and the right and bottom placements count from.
    virtual wxSize pageSize() = 0;
    virtual int lineHeight() = 0;
    virtual FieldEventRoutes& fieldEventRoutes() = 0;
    virtual void setLastPressedButton(wxWindow* control) = 0;
    // The dialog manager's current position and the user interface's updateDialog.
    virtual void currentDialogPosition(int32_t& dialog, int32_t& subDialog) = 0;
    virtual void updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) = 0;
    // The dialog manager's performButtonActions, as for a dialog button with these actions.
    virtual void performButtonActions(const char* actions) = 0;
    // Whether Enter moves to the next page (edit boxes then pass it on).
    virtual bool enterNavigates() { return false; }
    // Set while an edit control of a field has the focus.
    virtual void setEnterNavigates(bool navigates) { (void)navigates; }
};
