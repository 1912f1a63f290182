#include "platform/UsbDevices.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/UsbDeviceList.h"
#include "tests/support/TemporaryMachine.h"

#include <algorithm>

using namespace Platform;

namespace {

using UsbDevices = TemporaryMachine;

TEST_F(UsbDevices, FindsADeviceWhoseHardwareIdHoldsItsIdsAnywhere) {
    writeHostFile("devices/usb", "USB\\VID_1234&PID_ABCD&REV_0100\r\n\nUSB\\VID_046D&PID_C52B\n");
    std::vector<std::string> ids;
    ASSERT_EQ(listUsbHardwareIds(ids), kErrorSuccess);
    EXPECT_EQ(ids, (std::vector<std::string>{"USB\\VID_1234&PID_ABCD&REV_0100", "USB\\VID_046D&PID_C52B"}));
    struct Case {
        uint16_t vendor;
        uint16_t product;
        bool attached;
    } cases[] = {
        {0x1234, 0xABCD, true}, {0x046D, 0xC52B, true}, {0x1234, 0xC52B, false}, {0x0001, 0x0002, false}};
    for (const Case& c : cases) {
        bool attached = !c.attached;
        ASSERT_EQ(isUsbDeviceAttached(c.vendor, c.product, attached), kErrorSuccess);
        EXPECT_EQ(attached, c.attached) << std::hex << c.vendor << ":" << c.product;
    }
}

TEST_F(UsbDevices, ReadsADeviceFolderLaidOutAsTheHostsOne) {
    writeHostFile("sys/1-1/idVendor", "046d\n");
    writeHostFile("sys/1-1/idProduct", "c52b\n");
    writeHostFile("sys/1-1/bcdDevice", "1201\n");
    writeHostFile("sys/1-2/idVendor", "1d6b\n");
    writeHostFile("sys/1-2/idProduct", "0002\n");
    writeHostFile("sys/1-0:1.0/bInterfaceClass", "09\n");
    writeHostFile("sys/bad/idVendor", "not hex\n");
    writeHostFile("sys/bad/idProduct", "0001\n");
    std::vector<std::string> ids;
    ASSERT_EQ(readUsbDeviceFolder(host("sys"), ids), kErrorSuccess);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"USB\\VID_046D&PID_C52B&REV_1201", "USB\\VID_1D6B&PID_0002"}));
}

TEST_F(UsbDevices, ReportsAMissingSourceAndTheMachinesFault) {
    std::vector<std::string> ids;
    EXPECT_EQ(readUsbIdFile(host("devices/usb"), ids), kErrorPathNotFound);
    writeHostFile("devices/other", "");
    EXPECT_EQ(readUsbIdFile(host("devices/usb"), ids), kErrorFileNotFound);
    EXPECT_EQ(readUsbDeviceFolder(host("no-sys"), ids), kErrorFileNotFound);
    writeHostFile("devices/usb", "USB\\VID_1234&PID_ABCD\n");
    ASSERT_EQ(machine_->settings().set(MachineSetting::kUsbFault, "31"), kErrorSuccess);
    bool attached = false;
    EXPECT_EQ(isUsbDeviceAttached(0x1234, 0xABCD, attached), kErrorGenFailure);
}

} // namespace
