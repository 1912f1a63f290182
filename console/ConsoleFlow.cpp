// The console's dialog loop: the DialogManager's flow driven from startUI on the calling thread. Every page
// the DialogManager sets is shown through showDialog, and the special dialogs' steps run inline, so the
// whole installation happens inside startUI.
#include "console/ConsoleUI.h"

#include <chrono>
#include <thread>

#include "app/DialogManager.h"
#include "description/DialogRecord.h"
#include "description/InstallExchangeInfo.h"

namespace {

constexpr auto kAutomatedConditionPoll = std::chrono::milliseconds(100);
constexpr uint32_t kUpdateTriggers = 2;

} // namespace

bool ConsoleUI::waitForAutomatedDialog(DialogManager& dialogs) {
    const DialogPosition position = dialogs.getCurrentDialogPosition();
    const DialogRecord* record = model()->getSubDialog(position.dialog, position.subDialog);
    if (!record || (record->flags & kDialogAutomated) == 0)
        return true;
    // The dialog goes on by itself once its condition holds; a request to exit (Ctrl+C) ends the wait.
    while (dialogs.checkDialogCondition() == 0) {
        if (dialogs.isExitRequested())
            return false;
        std::this_thread::sleep_for(kAutomatedConditionPoll);
    }
    return !dialogs.isExitRequested();
}

int32_t ConsoleUI::startUI() {
    DialogManager* dialogs = getDialogManager();
    if (!dialogs || !model())
        return -1;
    dialogs->showFirstDialog();
    if (dialogs->isExitRequested())
        return 0;
    int32_t result = 0;
    while (!dialogs->isAborted() && result == 0) {
        if (!waitForAutomatedDialog(*dialogs))
            break;
        result = dialogs->nextDialog(1);
        if (dialogs->isExitRequested())
            break;
    }
    return result;
}

void ConsoleUI::runFieldUpdateTriggers(int32_t dialog, int32_t subDialog) {
    if (DialogManager* dialogs = getDialogManager())
        dialogs->runDialogTriggers(kUpdateTriggers, DialogPosition{dialog, subDialog});
}
