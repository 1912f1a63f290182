// The two sources of the USB hardware ids, apart from the current machine, so that each can be read alone:
// a file of ids (one a line) and a folder laid out as /sys/bus/usb/devices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Lines of the file, without their line ends; empty lines are left out. 2 for a missing file.
uint32_t readUsbIdFile(const std::string& hostFile, std::vector<std::string>& idsOut);

// "USB\VID_vvvv&PID_pppp&REV_rrrr" for each device of the folder that has idVendor and idProduct (the
// revision only with bcdDevice). 2 for a missing folder.
uint32_t readUsbDeviceFolder(const std::string& hostFolder, std::vector<std::string>& idsOut);

} // namespace Platform
