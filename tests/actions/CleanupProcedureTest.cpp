#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/EnvironmentActionsStore.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "tests/actions/SystemActionsTestSupport.h"

namespace {

constexpr const char* kLogHost = "drive_c/Program Files/Common Files/TarvoGroup/tarvo_installs_cleanup.log";

class CleanupProcedure : public SystemActionsMachine {
protected:
    void setVariable(const char* name) {
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(EnvironmentStore::write(error, true, name, "1", Platform::kRegSz), nullptr);
    }
};

TEST_F(CleanupProcedure, RemovesWhatItListsAndKeepsWhatItCouldNot) {
    writeHostFile(kLogHost, "FILE\tC:\\Shared\\a.dll\n"
                            "FILE\tC:\\Shared\\locked.dll\n"
                            "FILE\tC:\\Shared\\gone.dll\n"
                            "FILE\tC:\\Windows\\win.ini\n"
                            "FILE\tC:\\Shared\\..\\Windows\\system.ini\n"
                            "DIR\tC:\\Shared\n"
                            "DIR\tC:\\Shared\\Sub\n"
                            "DIR\tC:\\Empty\n"
                            "ENV\tTOOLS\n"
                            "NOTE keep me\n");
    for (const char* file : {"drive_c/Shared/a.dll", "drive_c/Shared/locked.dll", "drive_c/Windows/win.ini",
                             "drive_c/Windows/system.ini"})
        writeHostFile(file, "x");
    std::filesystem::create_directories(host("drive_c/Shared/Sub"));
    machine_->lockPath("C:\\Shared\\locked.dll");
    setVariable("TOOLS");

    EXPECT_EQ(installer.runCleanup(&ui), 0);
    EXPECT_EQ(ui.runningText, (std::vector<std::string>{
                                  "Unknown action NOTE keep me",
                                  "FAILED to delete C:\\Shared\\..\\Windows\\system.ini",
                                  "Delete C:\\Shared\\a.dll",
                                  "Missing C:\\Shared\\gone.dll",
                                  "FAILED to delete C:\\Shared\\locked.dll",
                                  "FAILED to delete C:\\Windows\\win.ini",
                                  "Removed directory C:\\Shared\\Sub",
                                  "FAILED to remove C:\\Shared",
                                  "Missing directory C:\\Empty",
                                  "Removed TOOLS",
                              }));
    EXPECT_EQ(ui.progress, (std::vector<uint32_t>{12, 23, 34, 45, 56, 67, 78, 89, 100}));
    EXPECT_EQ(errorTexts(), (std::vector<std::string>{"FAILED to delete C:\\Shared\\..\\Windows\\system.ini",
                                                      "FAILED to delete C:\\Shared\\locked.dll",
                                                      "FAILED to delete C:\\Windows\\win.ini",
                                                      "FAILED to remove C:\\Shared"}));
    EXPECT_TRUE(hostExists("drive_c/Windows/win.ini"));
    EXPECT_TRUE(hostExists("drive_c/Windows/system.ini"));
    EXPECT_FALSE(hostExists("drive_c/Shared/a.dll"));
    EXPECT_FALSE(hostExists("drive_c/Shared/Sub"));
    EXPECT_FALSE(EnvironmentStore::read(true, "TOOLS").exists);
    EXPECT_EQ(readHostFile(kLogHost), "FILE\tC:\\Shared\\..\\Windows\\system.ini\n"
                                      "FILE\tC:\\Shared\\locked.dll\n"
                                      "FILE\tC:\\Windows\\win.ini\n"
                                      "DIR\tC:\\Shared\n"
                                      "NOTE keep me\n");
}

TEST_F(CleanupProcedure, ALogWhoseItemsAllSucceedIsDeleted) {
    writeHostFile(kLogHost, "FILE\tC:\\Shared\\a.dll\nDIR\tC:\\Shared\n");
    writeHostFile("drive_c/Shared/a.dll", "x");
    EXPECT_EQ(installer.runCleanup(nullptr), 0);
    EXPECT_FALSE(hostExists("drive_c/Shared"));
    EXPECT_FALSE(hostExists(kLogHost));
    EXPECT_TRUE(errorTexts().empty());
}

TEST_F(CleanupProcedure, UnknownLinesAloneAreShownAndWrittenBack) {
    writeHostFile(kLogHost, "b line\na line\nb line\n");
    EXPECT_EQ(installer.runCleanup(&ui), 0);
    EXPECT_EQ(ui.runningText, (std::vector<std::string>{"Unknown action a line", "Unknown action b line"}));
    EXPECT_TRUE(ui.progress.empty());
    EXPECT_EQ(readHostFile(kLogHost), "a line\nb line\n");
}

TEST_F(CleanupProcedure, WithoutALogNothingIsDoneOrShown) {
    EXPECT_EQ(installer.runCleanup(&ui), 0);
    EXPECT_TRUE(ui.runningText.empty());
    EXPECT_EQ(ui.posts, 0);
    EXPECT_FALSE(hostExists(kLogHost));
}

} // namespace
