// The console's dialog loop: the DialogManager's flow driven from startUI on the calling thread.
#include "console/ConsoleUI.h"

#include "app/DialogManager.h"

int32_t ConsoleUI::startUI() {
    return -1;
}

void ConsoleUI::runFieldUpdateTriggers(int32_t, int32_t) {}
