// The USB devices the device manager lists: a successful listing of well-formed ids, also when there are
// none (as under Wine), and the search for one device on it.
#include "platform/ErrorCodes.h"
#include "platform/UsbDevices.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Platform;

TEST(Win32UsbDevices, TheListingSucceedsWithWellFormedIds) {
    std::vector<std::string> ids{"left over"};
    ASSERT_EQ(listUsbHardwareIds(ids), kErrorSuccess);
    const std::regex form(R"(USB\\(VID_[0-9A-F]{4}&PID_[0-9A-F]{4}.*|ROOT_HUB.*))");
    for (const std::string& id : ids)
        EXPECT_TRUE(std::regex_match(id, form)) << id;
    bool attached = true;
    ASSERT_EQ(isUsbDeviceAttached(0xFFFE, 0xFFFD, attached), kErrorSuccess);
    EXPECT_FALSE(attached);
}
