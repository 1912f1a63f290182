// The checks that the named special dialogs "RunningApps", "AttachUSB" and "DetachUSB" attach to their
// dialog records (DlgCondition kinds), so that the dialog flow can ask again and again whether the dialog
// may be passed: while one of the watched applications runs, or while a device is not as the dialog wants
// it, the condition is met and the dialog waits. (The "ExternalUninstall" kind is the installer's own,
// actions/ExternalInstallationCondition.h.)
//
//   auto running = std::make_shared<RunningAppsCondition>(ui);
//   installer.terminateApps(running->applications(), dialog, ui);
//   if (running->isMet(installer)) ...   // the running ones are listed in the running text
#pragma once

#include <vector>

#include "actions/DialogStepServices.h"
#include "description/DlgCondition.h"

class RunningAppsCondition : public DlgCondition {
public:
    // Bits of RunningApplication::flags.
    static constexpr uint8_t kListed = 1;   // named in the running text
    static constexpr uint8_t kRunning = 2;  // found running by the last check

    // `ui` (may be null) shows the list of running applications.
    explicit RunningAppsCondition(InstallerUI* ui) : ui_(ui) {}

    std::vector<RunningApplication>& applications() { return applications_; }
    // True while one of the applications runs. The running text is rewritten only when the set of running
    // applications changed since the list was last shown.
    bool isMet(Installer& installer) override;

private:
    InstallerUI* ui_;
    std::vector<RunningApplication> applications_;
};

class AttachedUsbCondition : public DlgCondition {
public:
    std::vector<UsbTestItem>& devices() { return devices_; }
    // True while a device is not as the dialog wants it (attached, or detached); the devices are tested in
    // order up to the first that is not.
    bool isMet(Installer& installer) override;

private:
    std::vector<UsbTestItem> devices_;
};
