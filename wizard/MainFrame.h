// MainFrame: the wizard window. One frame shows one page at a time: the buttons and controls of the
// current dialog and of its current sub-dialog, built from the installation description by the graphical
// interface (WxGUI) into the frame's page lists. The frame turns button presses into button actions and
// dialog shifts, shows progress, status and running text posted from the installation's worker thread,
// asks before it is closed and destroys itself on the first idle event after the dialog manager asked to
// end, which ends the event loop.
//
//   MainFrame* frame = new MainFrame(gui, "Setup", wxSize(760, 560), style);
//   gui.showDialog(0);   // fills dialogButtons and dialogControls
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "controls/DialogFieldHost.h"

class WxGUI;
class wxImageList;
class ProgressBarInterface;
struct ButtonRecord;
struct StaticElementRecord;

// The toolkit colour of a 0xAABBGGRR value of the description (alpha ignored).
inline wxColour colourOf(uint32_t value) { return wxColour(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff); }

// One button of a page.
struct PageButton {
    static constexpr uint32_t kMoves = 1;       // moves by `shift` dialogs
    static constexpr uint32_t kHasActions = 2;
    static constexpr uint32_t kLink = 4;
    static constexpr uint32_t kFollowsNavigation = 8;
    static constexpr uint32_t kDefault = 16;

    uint32_t id = 0;
    wxWindow* window = nullptr;
    uint32_t flags = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t horizontalAnchor = 0;
    int32_t verticalAnchor = 0;
    std::string label;
    std::string showCondition;
    std::string enableCondition;
    std::string actions;
    int32_t shift = 0;
};

// One static control of a page.
struct PageControl {
    wxBitmap picture;  // Image and SlideShow: made into a window when the control is first shown
    uint32_t windowId = 0;
    uint32_t kind = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    wxWindow* window = nullptr;
    std::string name;
    std::string condition;
    uint32_t hAnchor = 0, vAnchor = 0;
};

// One entry of a page's task list.
struct TaskItem {
    std::string name;
    std::string text;
    int32_t state = 0;
};

// The lists of one page, parked while the exit confirmation page is shown.
struct PageLists {
    std::vector<DialogField*> dialogFields, subDialogFields;
    std::vector<FieldEventRoutes::Route> fieldRoutes;
    std::vector<PageControl> dialogControls, subDialogControls;
    std::vector<PageButton> dialogButtons, subDialogButtons;
};

class MainFrame : public wxFrame, public DialogFieldHost {
public:
    MainFrame(WxGUI& gui, const wxString& title, const wxSize& size, long style);
    ~MainFrame() override;

    // ---- Buttons (PageButtons.cpp)
    PageButton* findButton(uint32_t id);
    void createButton(PageButton& out, const ButtonRecord& record, int32_t& idCounter);
    void buildButtonAccelerators();
    void refocus(bool force);
    // Puts the page's windows into reading order for Tab: fields and documents first, then the buttons,
    // each by row and column.
    void orderTabs();
    // Tab and Shift+Tab: the next or previous window of the reading order that takes the focus, round
    // from the last to the first.
    void moveFocus(bool forward);

    // ---- Task list (TaskList.cpp)
    // The five task-state icons from the package; none at all when one of them is missing.
    void loadTaskIcons();
    // The icons flattened onto the background at the size (description units; 0 or less: the icons'
    // own), for the list to own; null without icons.
    wxImageList* makeTaskImageList(const wxColour& background, int32_t width, int32_t height);
    // The task list control of a page, filled from taskItems.
    wxWindow* createTaskList(const StaticElementRecord& record, int id, const wxPoint& position, const wxSize& size);

    // ---- Text controls (DocumentControls.cpp); each returns its window, hidden, or null
    wxWindow* createTextPanel(const StaticElementRecord& record, int id, const wxPoint& position, const wxSize& size);
    wxWindow* createPlainEditText(const StaticElementRecord& record, int id, const wxPoint& position, const wxSize& size);
    wxWindow* createRichEditText(const StaticElementRecord& record, int id, const wxPoint& position, const wxSize& size);
    wxWindow* createHtmlEditText(const StaticElementRecord& record, int id, const wxPoint& position, const wxSize& size);

    // ---- Controls (PageControls.cpp)
    void createControl(PageControl& out, const StaticElementRecord& record, int32_t& idCounter);
    void createPictureControl(PageControl& control);
    void placeControl(PageControl& control, const StaticElementRecord& record);

    // The client size of the page.
    wxSize getPageSize() const;
    // Hides and destroys the windows of the list and empties it.
    static void destroyControls(std::vector<PageControl>& controls);
    static void destroyButtons(std::vector<PageButton>& buttons);
    // Moves the page lists to parkedPage and hides their windows; parkPage again replaces nothing.
    void parkPage();
    void enableDragging(wxWindow* window);
    // A window that must not keep the focus (a text's panel) hands it on in the direction of the last
    // keyboard navigation.
    void passFocusOn(wxWindow* window);
    // Destroys the fields' controls, deletes them and empties the list.
    void destroyFields(std::vector<DialogField*>& fields);
    // Places the fields of one list again from the top of the page, each by its condition: a field that
    // became visible takes its row and pushes the ones below it down.
    void layoutFields(std::vector<DialogField*>& fields);

    // ---- What the fields need of their page
    wxWindow* fieldPanel() override { return panel; }
    InstallExchangeInfo* fieldInstaller() override;
    wxSize pageSize() override { return getPageSize(); }
    int lineHeight() override { return lineHeight_; }
    FieldEventRoutes& fieldEventRoutes() override { return fieldRoutes; }
    void setLastPressedButton(wxWindow* control) override { lastPressedButton = control; }
    void currentDialogPosition(int32_t& dialog, int32_t& subDialog) override;
    void updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) override;
    void performButtonActions(const char* actions) override;
    bool enterNavigates() override { return enterMovesFocus; }
    void setEnterNavigates(bool navigates) override { enterMovesFocus = navigates; }

    WxGUI& gui;
    wxPanel* panel = nullptr;
    std::vector<PageButton> dialogButtons, subDialogButtons, exitButtons;
    std::vector<PageControl> dialogControls, subDialogControls, keptControls, exitControls;
    std::vector<DialogField*> dialogFields, subDialogFields;  // owned
    FieldEventRoutes fieldRoutes;
    // Where the sub-dialog's field controls are numbered from: after the dialog's own, so that the
    // dispatcher tells the two lists' controls apart by their ids.
    int subDialogFieldIds = 200;
    PageLists parkedPage;
    std::vector<TaskItem> taskItems;
    // By task state: not started, current, finished, failed, inactive.
    std::unique_ptr<std::array<wxImage, 5>> taskIcons;
    ProgressBarInterface* overallProgressBar = nullptr;
    uint32_t defaultButtonId = 100;
    bool altState = false;
    bool enterMovesFocus = false;
    wxWindow* lastPressedButton = nullptr;
    bool navigationEnabled = true;
    // The direction of the last keyboard navigation (Tab forward, Shift+Tab back).
    bool navigationForward = true;
    // Refreshes the page's control conditions when no idle events come (a page waiting for a step).
    wxTimer timer;

private:
    void onButton(wxCommandEvent& event);
    void onAltToggle(wxCommandEvent& event);
    void onFirstShow(wxCommandEvent& event);
    void onStepForward(wxCommandEvent& event);
    void onInstallerCommand(wxCommandEvent& event);
    void onIdle(wxIdleEvent& event);
    void onTimer(wxTimerEvent& event);
    void onActivate(wxActivateEvent& event);
    void onNavigationKey(wxNavigationKeyEvent& event);
    void onClose(wxCloseEvent& event);
    void pressButton(uint32_t id);
    // The keys every page answers, whatever has the focus: Enter, Escape and the labels' Alt mnemonics.
    void onCharHook(wxKeyEvent& event);
    PageButton* buttonOfWindow(const wxWindow* window);
    std::vector<wxWindow*> tabOrder();
    PageButton* cancelButton();
    PageButton* mnemonicButton(int key);
    void onDragStart(wxMouseEvent& event);
    void onDragMove(wxMouseEvent& event);
    void onDragEnd(wxMouseEvent& event);

    struct DocumentSource;
    bool readDocument(const StaticElementRecord& record, DocumentSource& source);

    int lineHeight_ = 0;
    wxPoint dragOrigin_;
    bool dragging_ = false;
    bool closing_ = false;
};
