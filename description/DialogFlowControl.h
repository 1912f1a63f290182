// DialogFlowControl: the two operations of the dialog flow that triggers use: performing a named
// interface action and telling the current position. Application control's interfaces implement it
// beside InstallerUI (forwarding to their dialog manager); the installer layer finds it behind an
// interface with dialogFlowOf.
//
//   if (DialogFlowControl* flow = dialogFlowOf(ui))
//       flow->performUIAction("update");
#pragma once

#include <cstdint>

class InstallerUI;

class DialogFlowControl {
public:
    virtual ~DialogFlowControl() = default;

    // Performs the interface action named by the text (hide, show, iconize, maximize, update).
    virtual void performUIAction(const char* action) = 0;
    // The dialog flow's current position: dialog index and sub-dialog index (-1: the dialog itself).
    virtual void getCurrentDialogPosition(int32_t& dialog, int32_t& subDialog) = 0;
};

// The dialog flow behind an interface; null for a null interface or one that offers none.
DialogFlowControl* dialogFlowOf(InstallerUI* ui);
