// Reads the wizard's dialogs from the installation description: the Dialogs list (UninstallDialogs in
// an uninstallation run) with each dialog's attributes, retained names, fields, static elements,
// buttons, triggers, tasks and sub-dialogs, the default layout of dialogs that declare no button, and
// the ExitConfirmation dialog.
//
//   DialogList dialogs{DialogRecord::kListStep};
//   ExitConfirmation exit;
//   if (readDialogs(context, uninstallMode, dialogs, exit) != 0) ...   // "ERROR: Getting dialogs info."
#pragma once

#include <cstdint>

#include "description/DialogRecord.h"

struct DescriptionContext;

// The exit-confirmation dialog of a description: present when the description has an ExitConfirmation
// element; its record holds that element's static elements and buttons only.
struct ExitConfirmation {
    bool present = false;
    DialogRecord record;
};

// Fills `record` afresh from the attributes of the element at `node`: Special flags, Condition,
// AutoCondition, InstallerAlias, w, h, colours, UseMainProgress, and NoCaption when the dialogs are
// frameless. An invalid node gives an empty 760 x 520 record.
void readDialogAttributes(const DescriptionContext& context, DialogRecord& record, int32_t node);

// The tasks of a dialog with sub-dialogs, from its TaskList child, else from its SubDialogs child.
// 0, or -1 (with an error line) when the dialog has no sub-dialogs or neither child exists.
int32_t readTaskList(const DescriptionContext& context, DialogRecord& record, bool& fromTaskList);

// The tasks and sub-dialogs of a dialog with sub-dialogs. A task of a TaskList whose sub-dialog is
// missing keeps its place: it gets an empty sub-dialog whose condition never holds and is shown
// inactive, so that task and sub-dialog indexes stay aligned. Returns the number of buttons read in the
// sub-dialogs, or -1.
int32_t readSubDialogs(const DescriptionContext& context, DialogRecord& record);

// Replaces `dialogs` by the dialog list of the run's mode and reads the exit confirmation. 0; -1 when
// the list element is missing (nothing read) or a dialog's sub-dialogs fail (that dialog is the last).
int32_t readDialogs(const DescriptionContext& context, bool uninstall, DialogList& dialogs, ExitConfirmation& exit);
