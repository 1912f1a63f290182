// The USB devices attached to the machine, as their hardware ids ("USB\VID_046D&PID_C52B&REV_1201"): read
// from ROOT/devices/usb (one id a line) when the machine has that file, else from the host's
// /sys/bus/usb/devices (idVendor, idProduct and bcdDevice of each device). On Windows, from the device
// manager.
//
//   bool attached = false;
//   if (uint32_t error = Platform::isUsbDeviceAttached(0x046D, 0xC52B, attached)) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace MachineSetting {
// A Windows error code that every listing of the USB devices fails with (tests).
inline constexpr std::string_view kUsbFault = "usbFault";
} // namespace MachineSetting

// 2 when neither the machine's file nor the host's device folder exists.
uint32_t listUsbHardwareIds(std::vector<std::string>& idsOut);

// True when a hardware id holds "VID_vvvv&PID_pppp" (upper-case hexadecimal) anywhere.
uint32_t isUsbDeviceAttached(uint16_t vendorId, uint16_t productId, bool& attachedOut);

} // namespace Platform
