#include "actions/DialogStepServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "tests/actions/DialogStepTestSupport.h"

namespace {

using DialogStepServices = DialogStepMachine;

constexpr const char* kControls = "<UninstallError>UNINSTALL_ERROR</UninstallError>";

TEST_F(DialogStepServices, AThrownPreviousUninstallationIsShownListedAndSetsTheErrorVariable) {
    describeDialog("Uninstall", "", kControls);
    installer.uninstallEarlier = []() -> int32_t { throw InstallerError("ERROR: Obtaining actionlog filename for \"%s\"", "Old"); };
    EXPECT_EQ(installer.uninstallPrevious(&ui), 1);
    const std::string message = "ERROR: Obtaining actionlog filename for \"Old\"";
    EXPECT_EQ(ui.runningText, std::vector<std::string>{message});
    EXPECT_EQ(ui.posts, 1);
    ASSERT_EQ(errors.count, 1);
    EXPECT_EQ(errors[0].text, message);
    EXPECT_NE(log.text.find(message), std::string::npos);
    EXPECT_EQ(variable("UNINSTALL_ERROR"), "1");
}

TEST_F(DialogStepServices, APreviousUninstallationResultPassesThrough) {
    describeDialog("Uninstall", "", kControls);
    installer.uninstallEarlier = [] { return 0; };
    EXPECT_EQ(installer.uninstallPrevious(&ui), 0);
    EXPECT_EQ(variable("UNINSTALL_ERROR"), "<unset>");
    installer.uninstallEarlier = [] { return 3; };
    EXPECT_EQ(installer.uninstallPrevious(&ui), 3);
    EXPECT_EQ(variable("UNINSTALL_ERROR"), "1");
    EXPECT_TRUE(ui.runningText.empty());
    EXPECT_EQ(errors.count, 0);
}

TEST_F(DialogStepServices, UsbTestsTakeTheUsableDevicesOfTheDialog) {
    for (const char* name : {"AttachUSB", "DetachUSB"}) {
        SCOPED_TRACE(name);
        describeDialog(name, "<TestUsb VID='0x1234' PID='abcd'/><testusb VID='046D' PID='0xC52B'/>"
                             "<TestUsb VID='0x1234' PID='0'/><TestUsb VID='0x1234'/><TestUsb VID='x' PID='1'/>"
                             "<TestUsb Condition='0' VID='1' PID='1'/><Other VID='1' PID='1'/>"
                             "<TestUsb VID='0x11234' PID='5'/>");
        std::vector<UsbTestItem> items;
        installer.testUsb(items, dialog);
        const bool attach = std::string(name) == "AttachUSB";
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].vendorId, 0x1234);
        EXPECT_EQ(items[0].productId, 0xABCD);
        EXPECT_EQ(items[1].vendorId, 0x046D);
        EXPECT_EQ(items[1].productId, 0xC52B);
        EXPECT_EQ(items[2].vendorId, 0x1234); // only the low 16 bits count
        for (const UsbTestItem& item : items)
            EXPECT_EQ(item.mustBeAttached, attach);
    }
}

TEST_F(DialogStepServices, TheErrorSummaryPostsEveryThirtySecondEntry) {
    describeDialog("Finish", "");
    for (int index = 0; index < 33; ++index)
        addErrorText(errors, ("failure " + std::to_string(index)).c_str());
    addErrorText(errors, std::string(2000, 'x').c_str());
    installer.showInstallationErrors(&errors, &ui, "Errors:");
    ASSERT_EQ(ui.runningText.size(), 35u);
    EXPECT_EQ(ui.runningText[0], "Errors:");
    EXPECT_EQ(ui.runningText[33], "failure 32");
    EXPECT_EQ(ui.runningText[34].size(), 1559u);
    EXPECT_EQ(ui.posts, 3); // entries 0 and 32, and the end
    installer.showInstallationErrors(&errors, nullptr, "Errors:");
}

TEST_F(DialogStepServices, TheErrorListGrowsByTheArrayRule) {
    ErrorTextList list(0);
    std::vector<int32_t> capacities;
    for (int index = 0; index < 5; ++index) {
        addErrorText(list, "x");
        capacities.push_back(list.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8}));
    addErrorText(list, nullptr);
    EXPECT_EQ(list.count, 5);
}

} // namespace
