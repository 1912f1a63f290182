// What the special dialogs of the dialog flow ask of the installer around the installation steps, and the
// items they get back: the previous uninstallation turned into a message, an error-list entry and the
// control variable UninstallError; the USB devices an "AttachUSB" or "DetachUSB" dialog waits for; the
// applications a "RunningApps" dialog stops or watches; the error list shown as a summary. The operations
// are the Windows installer's (actions/windows/Wini.h: uninstallPrevious, testUsb, terminateApps,
// showInstallationErrors).
//
//   <Dialog Name='AttachUSB'><TestUsb VID='0x046D' PID='c52b'/></Dialog>
//   std::vector<UsbTestItem> devices;
//   installer.testUsb(devices, dialog);          // {0x046D, 0xC52B, mustBeAttached}
//
//   <Dialog Name='RunningApps'><TerminateApp Directory='[INSTALLDIR]'>app.exe</TerminateApp>
//                              <TestApp>viewer.exe</TestApp></Dialog>
//   std::vector<RunningApplication> watched;
//   installer.terminateApps(watched, dialog, ui);   // app.exe stopped, viewer.exe listed
#pragma once

#include <cstdint>
#include <string>

// One USB device that a dialog requires to be attached (or, on "DetachUSB", detached).
struct UsbTestItem {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    bool mustBeAttached = false;
};

// One application whose running state a running-applications dialog tests.
struct RunningApplication {
    std::string name;      // the executable's file name
    std::string directory; // where it must run from; empty: anywhere
    uint8_t flags = 0;     // two bits for the dialog flow; 0 when added
};
