#include "app/DialogConditions.h"

#include "description/Installer.h"
#include "description/InstallerUI.h"

bool RunningAppsCondition::isMet(Installer& installer) {
    bool anyRunning = false;
    bool listChanged = false;
    for (RunningApplication& application : applications_) {
        const bool running = installer.isAppRunning(application.name.c_str(), application.directory.c_str());
        application.flags = uint8_t((application.flags & ~kRunning) | (running ? kRunning : 0));
        anyRunning = anyRunning || running;
        listChanged = listChanged || running != ((application.flags & kListed) != 0);
    }
    if (listChanged && ui_) {
        ui_->clearRunningText();
        for (RunningApplication& application : applications_) {
            application.flags &= uint8_t(~kListed);
            if (application.flags & kRunning) {
                ui_->appendRunningText(application.name.c_str(), false);
                application.flags |= kListed;
            }
        }
        ui_->appendRunningText(nullptr, true);
    }
    return anyRunning;
}

bool AttachedUsbCondition::isMet(Installer& installer) {
    for (const UsbTestItem& device : devices_) {
        if (installer.isUsbDeviceAttached(device.vendorId, device.productId) != device.mustBeAttached)
            return true;
    }
    return false;
}
