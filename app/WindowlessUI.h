// WindowlessUI: the part of an interface that has no windows (the console, and the run without an
// interface): every window, page-control, navigation and task-list operation of GenericUI does nothing
// and reports success. The interfaces derive from it and implement the flow, the pages and the reporting.
//
//   class ConsoleUI : public WindowlessUI { ... startUI, showDialog, setStatusText ... };
#pragma once

#include "app/GenericUI.h"

class WindowlessUI : public GenericUI {
public:
    using GenericUI::GenericUI;

    int32_t updateNavigation(int32_t, int32_t) override { return 0; }
    int32_t updateDialog(int32_t, int32_t, uint32_t, int32_t) override { return 0; }
    int32_t refreshControls(int32_t, int32_t) override { return 0; }
    int32_t updateControlConditions() override { return 0; }
    int32_t setControlsEnabled(int32_t, int32_t, int32_t) override { return 0; }
    int32_t beginDialog(int32_t) override { return 0; }
    int32_t beginSubDialog(int32_t, int32_t) override { return 0; }
    int32_t endDialog(int32_t) override { return 0; }
    int32_t endSubDialog(int32_t, int32_t) override { return 0; }
    int32_t resetPageState() override { return 0; }
    int32_t destroyDialogControls() override { return 0; }
    int32_t keepControl(const char*) override { return 0; }
    int32_t setNavigationEnabled(int32_t) override { return 0; }
    bool isAsynchronous() override { return false; }
    int32_t setTaskState(const char*, const char*, int32_t) override { return 0; }
    int32_t setWindowState(int32_t) override { return 0; }
    int32_t yieldToEventLoop() override { return 0; }
    void setProgressInfoText(const char*) override {}
    int32_t refreshUnlessInstalling() override { return 0; }
    void clearRunningText() override {}
    int32_t isGraphical() override { return 0; }
};
