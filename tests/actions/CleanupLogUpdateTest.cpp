#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/EnvironmentActionsStore.h"
#include "platform/Registry.h"
#include "tests/actions/SystemActionsTestSupport.h"

namespace {

constexpr const char* kLogHost = "drive_c/Program Files/Common Files/TarvoGroup/tarvo_installs_cleanup.log";
constexpr const char* kLogFolder = "C:\\Program Files\\Common Files\\TarvoGroup";

class CleanupLogUpdate : public SystemActionsMachine {
protected:
    void SetUp() override {
        SystemActionsMachine::SetUp();
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer.getVariableManager()->init(error, "HostInstallation", &installer, &log), nullptr);
    }

    // A description whose Installation element holds `installation`.
    void describe(const std::string& installation) {
        KUtils::ErrorRecord* error = nullptr;
        const std::string text = "<TarvoGroupInstallation><ProductDesc><Fullname>Viewer</Fullname></ProductDesc>"
                                 "<Installation>" + installation + "</Installation></TarvoGroupInstallation>";
        ASSERT_EQ(installer.description().parseTextStrict(error, text.c_str(), -1, PXML::kAllChecks), nullptr);
    }
};

TEST_F(CleanupLogUpdate, AddsMergesRemovesAndWritesTheLog) {
    describe("<Cleanup>"
         "<Add><File>C:/Shared//new.dll</File><Dir>C:/Shared</Dir><EnvironmentVar>NEW_HOME</EnvironmentVar>"
         "<File Condition='0'>C:\\Skipped.dll</File><Shortcut>C:\\x.lnk</Shortcut></Add>"
         "<Add Condition='0'><File>C:\\Never.dll</File></Add>"
         "<Remove><File>C:\\Shared\\old.dll</File><EnvironmentVar>OLD_HOME</EnvironmentVar><Link>y</Link></Remove>"
         "</Cleanup><Cleanup Condition='0'><Remove><Dir>C:\\Shared</Dir></Remove></Cleanup>"
         "<Cleanup><Remove><File>C:\\Shared\\new.dll</File></Remove></Cleanup>");
    writeHostFile(kLogHost, "FILE\tC:\\Shared\\old.dll\nFILE\tC:\\Shared\\kept.dll\nENV\tOLD_HOME\nmanual step\n");
    installer.cleanupEntries().addEnvironmentVariable("FROM_ENV_ACTION");

    EXPECT_EQ(installer.updateCleanupLog(), 0);
    EXPECT_EQ(readHostFile(kLogHost), "FILE\tC:\\Shared\\kept.dll\n"
                                      "DIR\tC:\\Program Files\\Common Files\\TarvoGroup\nDIR\tC:\\Shared\n"
                                      "ENV\tFROM_ENV_ACTION\nENV\tNEW_HOME\n"
                                      "manual step\n");
    EXPECT_TRUE(logHas("WARNING: Unknown Cleanup add tag: Shortcut"));
    EXPECT_TRUE(logHas("WARNING: Unknown Cleanup remove tag: Link"));
}

TEST_F(CleanupLogUpdate, TwoInstallationsShareOneSortedLog) {
    describe("<Cleanup><Add><File>C:\\Shared\\b.dll</File><EnvironmentVar>B_HOME</EnvironmentVar></Add></Cleanup>");
    EXPECT_EQ(installer.updateCleanupLog(), 0);

    Wini second(true);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(second.getVariableManager()->init(error, "HostInstallation", &second, &log), nullptr);
    const char* text = "<TarvoGroupInstallation><Installation><Cleanup><Add><File>C:\\Shared\\a.dll</File>"
                       "<File>C:\\Shared\\b.dll</File><Dir>C:\\Shared</Dir></Add></Cleanup></Installation>"
                       "</TarvoGroupInstallation>";
    ASSERT_EQ(second.description().parseTextStrict(error, text, -1, PXML::kAllChecks), nullptr);
    EXPECT_EQ(second.updateCleanupLog(), 0);

    EXPECT_EQ(readHostFile(kLogHost), "FILE\tC:\\Shared\\a.dll\nFILE\tC:\\Shared\\b.dll\n"
                                      "DIR\tC:\\Program Files\\Common Files\\TarvoGroup\nDIR\tC:\\Shared\n"
                                      "ENV\tB_HOME\n");
    CleanupLog back;
    ASSERT_EQ(back.read(), 0);
    EXPECT_EQ(back.getGroup(CleanupLog::kFile).count, 2);
    EXPECT_EQ(back.getGroup(CleanupLog::kDirectory).count, 2);
}

TEST_F(CleanupLogUpdate, WithoutCleanupElementsTheLogStillGetsItsFolder) {
    describe("");
    EXPECT_EQ(installer.updateCleanupLog(), 0);
    EXPECT_EQ(readHostFile(kLogHost), std::string("DIR\t") + kLogFolder + "\n");
}

TEST_F(CleanupLogUpdate, AFalseUpdateSettingLeavesTheLogAlone) {
    describe("<GlobalSettings><UpdateCleanupLog>0</UpdateCleanupLog></GlobalSettings>"
             "<Cleanup><Add><File>C:\\a.dll</File></Add></Cleanup>");
    writeHostFile(kLogHost, "FILE\tC:\\b.dll\n");
    EXPECT_EQ(installer.updateCleanupLog(), 0);
    EXPECT_EQ(readHostFile(kLogHost), "FILE\tC:\\b.dll\n");
}

TEST_F(CleanupLogUpdate, DetailsListWhatIsStillOnTheMachineByGroup) {
    describe("");
    writeHostFile(kLogHost, "FILE\tC:\\Shared\\a.dll\nFILE\tC:\\Shared\\gone.dll\nDIR\tC:\\Gone\n"
                            "ENV\tSET_HOME\nENV\tUNSET_HOME\nmanual step\n");
    writeHostFile("drive_c/Shared/a.dll", "x");
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(EnvironmentStore::write(error, true, "SET_HOME", "1", Platform::kRegSz), nullptr);
    installer.showCleanupDetails(&ui);
    EXPECT_EQ(ui.runningText, (std::vector<std::string>{"Files:", "C:\\Shared\\a.dll", "", "Environment variables:",
                                                        "SET_HOME", "", "Unknown items (manual cleanup required):",
                                                        "manual step", ""}));

    ui.runningText.clear();
    RecordingUI missing;
    std::filesystem::remove(host(kLogHost));
    installer.showCleanupDetails(&missing);
    EXPECT_EQ(missing.runningText, std::vector<std::string>{"ERROR: Could not read cleanup log"});
}

} // namespace
