// The dialog flow of the DialogManager: leaving a page (its kept controls, its field values, its leave
// triggers), entering the next one (enter triggers, the page, the special steps), passing dialogs whose
// conditions do not hold in both directions, stopping on dialogs whose checks fail, the task list of
// sub-dialogs, and the end of the wizard.
#include "app/DialogManager.h"

#include "app/GenericUI.h"
#include "description/DescriptionAttributes.h"
#include "description/DialogRecord.h"
#include "description/DlgCondition.h"
#include "description/Installer.h"
#include "description/TriggerRecord.h"

namespace {

bool hasFlag(const DialogRecord* record, uint32_t flag) {
    return record && (record->flags & flag) != 0;
}

const char* textOr(const char* text, const char* fallback) {
    return text && *text ? text : fallback;
}

} // namespace

bool DialogManager::conditionTextHolds(const char* condition) const {
    return !condition || !*condition || !variables_ || variables_->evaluateCondition(condition) != 0;
}

bool DialogManager::conditionHolds(DialogRecord& record) {
    // A check object tells whether what the dialog waits for is still there.
    return !record.conditionObject || !record.conditionObject->isMet(*installer_);
}

void DialogManager::setDialogConditionVariable(const char* value) {
    const char* name = installer_->getControlVariableName(8);
    if (variables_ && name && *name)
        variables_->setValue(name, value);
}

void DialogManager::runDialogTriggers(uint32_t kind, DialogPosition position) {
    if (const DialogRecord* record = recordAt(position))
        installer_->executeTrigger(kind, record->triggers, userInterface_);
}

void DialogManager::keepRetainedControls() {
    const DialogRecord* current = recordAt(position_);
    if (!current)
        return;
    for (int32_t i = 0; i < current->retainedNames.count; ++i)
        userInterface_->keepControl(PString::text(current->retainedNames[i]));
}

void DialogManager::runLeaveTriggersOnce() {
    if (!leaveTriggersDone_)
        runDialogTriggers(kTriggerOnEnd, position_);
    leaveTriggersDone_ = 0;
}

int32_t DialogManager::showFirstDialog() {
    position_ = {0, -1};
    const int32_t result = setDialog(0);
    if (!hasFlag(recordAt({0, -1}), kDialogHasSubDialogs))
        return result;
    position_ = {0, 0};
    return enterSubDialog({0, 0});
}

int32_t DialogManager::shiftDialog(int32_t n) {
    if (n > 0)
        return nextDialog(n);
    if (n < 0)
        return previousDialog(-n);
    return 0;
}

int32_t DialogManager::setDialog(int32_t index) {
    if (index < 0 || index >= installer_->getDialogCount())
        return -1;
    keepRetainedControls();
    userInterface_->endDialog(position_.dialog);
    userInterface_->resetPageState();
    userInterface_->destroyDialogControls();
    runLeaveTriggersOnce();
    position_ = {index, -1};
    runDialogTriggers(kTriggerOnStart, position_);
    userInterface_->beginDialog(index);
    userInterface_->showDialog(index);
    return applyDialog(position_, *recordAt(position_));
}

int32_t DialogManager::enterSubDialog(DialogPosition position) {
    if (position.dialog < 0 || position.dialog >= installer_->getDialogCount() || position.subDialog < 0 ||
        !recordAt(position))
        return -1;
    keepRetainedControls();
    userInterface_->endSubDialog(position_.dialog, position_.subDialog);
    userInterface_->destroyDialogControls();
    runLeaveTriggersOnce();
    position_ = position;
    runDialogTriggers(kTriggerOnStart, position_);
    DialogRecord* dialog = recordAt({position.dialog, -1});
    if (position.subDialog < dialog->tasks.count) {
        TaskRecord& task = dialog->tasks[position.subDialog];
        task.state = kTaskCurrent;
        userInterface_->setTaskState(task.name, task.currentLabel, kTaskCurrent);
    }
    userInterface_->beginSubDialog(position.dialog, position.subDialog);
    userInterface_->showSubDialog(position.dialog, position.subDialog);
    return applyDialog(position, *recordAt(position));
}

int32_t DialogManager::applyDialog(DialogPosition position, DialogRecord& record) {
    log("Setting dialog \"%s\" (%d, %d)", record.name, position.dialog, position.subDialog);
    setDialogConditionVariable("0");
    bool pageShown = false;
    if (record.flags & kDialogBusy) {
        installer_->setInstallerState(InstallerState::Busy);
        userInterface_->updateNavigation(position.dialog, position.subDialog);
        userInterface_->setControlsEnabled(position.dialog, position.subDialog, 1);
        runDialogTriggers(kTriggerOnDlgEval, position);
        pageShown = true;
    }
    if (record.useMainProgress) {
        if (!taskListActive_) {
            taskListActive_ = 1;
            int32_t count = 1;
            for (int32_t sub = position.subDialog + 1;; ++sub) {
                const DialogRecord* following = recordAt({position.dialog, sub});
                if (!following)
                    break;
                if (following->useMainProgress && conditionTextHolds(following->condition))
                    ++count;
            }
            userInterface_->setTaskCount(count);
        }
        userInterface_->startTask();
    }
    int32_t result = 0;
    const bool special = runSpecialDialog(position, record);
    if (!special) {
        runNamedSpecialDialog(position, record, result, pageShown);
    } else if ((record.flags & kDialogAutoNext) && (record.flags & kDialogBusy) && userInterface_->isGraphical()) {
        log("WARNING: The dialog \"%s\" has 'Busy' and 'AutoNext' flag and is an installation dialog - this may "
            "lead to UI problems.",
            record.name);
    }
    if (special && userInterface_->isAsynchronous())
        return result;
    if (!(record.flags & kDialogAutoNext))
        return result;
    const char* autoCondition = PString::text(record.autoCondition);
    if (!autoCondition || !*autoCondition)
        return 1;
    return variables_ && variables_->evaluateCondition(autoCondition) != 0 ? 1 : 0;
}

bool DialogManager::leavesFinishPage() {
    const DialogRecord* dialog = recordAt({position_.dialog, -1});
    const bool finishing = hasFlag(dialog, kDialogFinish) ||
                           (hasFlag(dialog, kDialogHasSubDialogs) && position_.subDialog >= 0 &&
                            hasFlag(recordAt(position_), kDialogFinish));
    if (finishing)
        aborted_ = 1;
    return finishing;
}

int32_t DialogManager::nextDialog(int32_t n) {
    if (leavesFinishPage())
        return 0;
    DialogRecord* dialog = recordAt({position_.dialog, -1});
    if (dialog && !conditionHolds(*dialog) && !(dialog->flags & kDialogWeakCondition)) {
        setDialog(position_.dialog);
        if (DialogRecord* again = recordAt({position_.dialog, -1}); again && !conditionHolds(*again))
            return -1;
    }
    if (position_.subDialog >= 0) {
        DialogRecord* sub = recordAt(position_);
        if (sub && !conditionHolds(*sub) && !(sub->flags & kDialogWeakCondition)) {
            enterSubDialog(position_);
            if (DialogRecord* again = recordAt(position_); again && !conditionHolds(*again))
                return -1;
        }
    }
    if (n < 1)
        return 0;
    return walkForward(n);
}

void DialogManager::markLeftSubDialog(int32_t index) {
    DialogRecord* dialog = recordAt({position_.dialog, -1});
    if (!errorCode_.load()) {
        setSubDialogState(position_, index, kTaskDone);
        return;
    }
    if (!dialog || index < 0 || index >= dialog->tasks.count)
        return;
    TaskRecord& task = dialog->tasks[index];
    task.state = kTaskFailed;
    userInterface_->setTaskState(task.name, textOr(task.finishLabel, task.currentLabel), kTaskFailed);
}

int32_t DialogManager::walkForward(int32_t n) {
    DialogPosition next = position_;
    int32_t remaining = n;
    const int32_t dialogCount = installer_->getDialogCount();
    for (;;) {
        // A run that is to end (a cancel, carried out after its step) is not walked any further.
        if (aborted_ || exitRequested_.load())
            return 0;
        const DialogRecord* target = next.dialog < dialogCount ? recordAt({next.dialog, -1}) : nullptr;
        if (!target || (target->hasSubDialogs() && next.subDialog >= target->subDialogs.count))
            break;
        if (leavesFinishPage())
            return 0;
        if (!leaveTriggersDone_) {
            runDialogTriggers(kTriggerOnEnd, position_);
            leaveTriggersDone_ = 1;
        }
        if (target->hasSubDialogs() && next.subDialog < target->subDialogs.count - 1) {
            ++next.subDialog;
            if (!conditionTextHolds(recordAt(next)->condition))
                continue;
            markLeftSubDialog(position_.subDialog);
            remaining += enterSubDialog(next);
        } else {
            ++next.dialog;
            if (next.dialog >= dialogCount)
                continue;
            next.subDialog = 0;
            const DialogRecord* reached = recordAt({next.dialog, -1});
            if (!conditionTextHolds(reached->condition))
                continue;
            remaining += setDialog(next.dialog);
            if (reached->hasSubDialogs())
                remaining += enterSubDialog(next);
        }
        // A page whose check holds is passed over; one whose check fails keeps the flow.
        for (DialogRecord* reached : {recordAt({position_.dialog, -1}),
                                      position_.subDialog >= 0 ? recordAt(position_) : nullptr}) {
            if (!reached || !reached->conditionObject)
                continue;
            if (!conditionHolds(*reached))
                return 0;
            ++remaining;
        }
        if (--remaining < 1)
            return 0;
    }
    log("ERROR: Bad dialog next shifting. Current dialogs: (%d, %d) - Next dialogs: (%d, %d)", position_.dialog,
        position_.subDialog, next.dialog, next.subDialog);
    recordStepResult(1);
    aborted_ = 1;
    return 0;
}

int32_t DialogManager::previousDialog(int32_t n) {
    DialogPosition previous = position_;
    int32_t remaining = n;
    while (previous.dialog >= 0) {
        const DialogRecord* dialog = recordAt({previous.dialog, -1});
        if (!dialog || (dialog->hasSubDialogs() && previous.subDialog < 0))
            break;
        if (dialog->hasSubDialogs() && previous.subDialog > 0) {
            setSubDialogState(previous, previous.subDialog, kTaskPending);
            --previous.subDialog;
            if (!conditionTextHolds(recordAt(previous)->condition))
                continue;
            if (remaining == 1)
                return enterSubDialog(previous), 0;
            --remaining;
            continue;
        }
        if (--previous.dialog < 0)
            break;
        const DialogRecord* earlier = recordAt({previous.dialog, -1});
        previous.subDialog = earlier->subDialogs.count - 1;
        if (!conditionTextHolds(earlier->condition))
            continue;
        if (earlier->hasSubDialogs() &&
            (previous.subDialog < 0 || !conditionTextHolds(recordAt(previous)->condition)))
            continue;
        if (remaining-- == 1) {
            setDialog(previous.dialog);
            if (earlier->hasSubDialogs())
                enterSubDialog(previous);
            return 0;
        }
    }
    log("ERROR: Bad dialog back shifting. Current dialog: %d, current subdialog: %d", position_.dialog,
        position_.subDialog);
    recordStepResult(1);
    aborted_ = 1;
    return 0;
}

void DialogManager::setSubDialogState(DialogPosition position, int32_t index, int32_t state) {
    DialogRecord* dialog = position.dialog >= 0 && position.dialog < installer_->getDialogCount()
                               ? recordAt({position.dialog, -1})
                               : nullptr;
    if (!dialog || index < 0 || index >= dialog->tasks.count)
        return;
    TaskRecord& task = dialog->tasks[index];
    if (state != kTaskHidden)
        task.state = uint32_t(state);
    int32_t shown = state;
    if (state == kTaskPending && task.enableCondition[0] && !conditionTextHolds(task.enableCondition))
        shown = kTaskHidden;
    const char* label = "";
    switch (shown) {
    case kTaskPending:
    case kTaskHidden:
        label = textOr(task.unreachedLabel, task.currentLabel);
        break;
    case kTaskCurrent:
        label = task.currentLabel;
        break;
    case kTaskDone:
    case kTaskFailed:
        label = textOr(task.finishLabel, task.currentLabel);
        break;
    default:
        break;
    }
    userInterface_->setTaskState(task.name, label, shown);
}

void DialogManager::updateSubDialogStates() {
    const DialogRecord* dialog = recordAt({position_.dialog, -1});
    if (!dialog)
        return;
    for (int32_t index = position_.subDialog + 1 > 0 ? position_.subDialog + 1 : 0; index < dialog->tasks.count;
         ++index) {
        const TaskRecord& task = dialog->tasks[index];
        if (!task.enableCondition[0])
            continue;
        const bool holds = conditionTextHolds(task.enableCondition);
        setSubDialogState(position_, index, holds ? int32_t(task.state) : kTaskHidden);
    }
}

int32_t DialogManager::checkDialogCondition() {
    DialogRecord* record = recordAt(position_);
    if (!record)
        return 0;
    if (!record->conditionObject)
        return 2;
    const bool holds = conditionHolds(*record);
    setDialogConditionVariable(holds ? "1" : "0");
    return holds ? 1 : 0;
}
