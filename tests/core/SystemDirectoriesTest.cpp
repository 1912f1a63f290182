#include "core/SystemDirectories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/SystemDirectoriesShell.h"
#include "core/SystemUtilsFiles.h"
#include "tests/core/RegistryKeyTestSupport.h"

namespace {

using namespace RegistryKeyTesting;
using KUtils::ErrorRecord;

using SystemDirectories = TemporaryMachine;
using ShellFolders = TemporaryMachine;

// The chain's text, or the path when there is none.
std::string directoryOf(const char* stringId, uint32_t flags = 0) {
    ErrorRecord* error = nullptr;
    PString* path = nullptr;
    if (SystemDirsCollection::getIdTable().getDirectory(error, stringId, path, flags))
        return takeErrorText(error);
    return takeText(path);
}

std::string directoryOf(int32_t id) {
    ErrorRecord* error = nullptr;
    PString* path = nullptr;
    if (SystemDirsCollection::getIdTable().getDirectory(error, id, path, 0))
        return takeErrorText(error);
    return takeText(path);
}

TEST_F(SystemDirectories, EveryIdGivesItsWindowsFolder) {
    const std::string profile = "C:\\Users\\" + machine_->userName();
    struct Case {
        const char* stringId;
        int32_t id;
        std::string path;
    } cases[] = {
        {"PROGRAM_FILES", 1, "C:\\Program Files"},
        {"PROGRAM_FILES_COMMON", 2, "C:\\Program Files\\Common Files"},
        {"APPDATA", 3, profile + "\\AppData\\Roaming"},
        {"LOCAL_APPDATA", 4, profile + "\\AppData\\Local"},
        {"COMMON_APPDATA", 5, "C:\\ProgramData"},
        {"DOCUMENTS", 6, profile + "\\Documents"},
        {"COMMON_DOCUMENTS", 7, "C:\\Users\\Public\\Documents"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(directoryOf(test.stringId), test.path);
        EXPECT_EQ(directoryOf(test.id), test.path);
        EXPECT_TRUE(KUtils::isDirectory(test.path.c_str())) << test.path;
    }
}

TEST_F(SystemDirectories, UnknownAndEmptyIdsAreRefused) {
    EXPECT_EQ(directoryOf(static_cast<const char*>(nullptr)),
              "[SystemDirsCollection::getDirectory] -1: Empty system directory string ID");
    EXPECT_EQ(directoryOf(""), "[SystemDirsCollection::getDirectory] -1: Empty system directory string ID");
    EXPECT_EQ(directoryOf("local_appdata"),
              "[SystemDirsCollection::getDirectory] -2: Unknown system directory string ID: local_appdata");
    EXPECT_EQ(directoryOf(0), "[SystemDirsCollection::getDirectory] -2: Unknown system directory ID: 0");
    EXPECT_EQ(directoryOf(8), "[SystemDirsCollection::getDirectory] -2: Unknown system directory ID: 8");
}

TEST_F(SystemDirectories, AMissingFolderIsCreatedOnlyWhenAsked) {
    const std::string documents = "drive_c/Users/" + machine_->userName() + "/Documents";
    std::filesystem::remove_all(host(documents));

    ErrorRecord* error = nullptr;
    PString* path = nullptr;
    PString::fromText(path, "untouched");
    EXPECT_EQ(SystemDirsCollection::getIdTable().getDirectory(error, "DOCUMENTS", path, 0), error);
    EXPECT_EQ(KUtils::getErrorCode(error), static_cast<int32_t>(0x80070002u));
    EXPECT_EQ(takeErrorText(error),
              "[SystemDirsCollection::getDirectory] -2147024894: Failed obtaining system "
              "directory: The system cannot find the file specified.");
    EXPECT_EQ(takeText(path), "untouched");
    EXPECT_FALSE(hostExists(documents));

    EXPECT_EQ(directoryOf("DOCUMENTS", SystemDirsCollection::kCreate),
              machine_->folder(Platform::StandardFolder::Documents));
    EXPECT_TRUE(std::filesystem::is_directory(host(documents)));
}

TEST_F(SystemDirectories, AFileInTheFoldersPlaceFailsTheCreation) {
    std::filesystem::remove_all(host("drive_c/ProgramData"));
    writeHostFile("drive_c/ProgramData", "not a folder");
    EXPECT_EQ(
        directoryOf("COMMON_APPDATA", SystemDirsCollection::kCreate),
        "[SystemDirsCollection::getDirectory] -2147024713: Failed obtaining system directory: Cannot create "
        "a file when that file already exists.");
}

TEST_F(ShellFolders, TheStartMenuAndDesktopFoldersAreThere) {
    const std::string roaming = "C:\\Users\\" + machine_->userName() + "\\AppData\\Roaming";
    struct Case {
        int32_t csidl;
        std::string path;
    } cases[] = {
        {KUtils::kCsidlDesktop, "C:\\Users\\" + machine_->userName() + "\\Desktop"},
        {KUtils::kCsidlDesktopDirectory, "C:\\Users\\" + machine_->userName() + "\\Desktop"},
        {KUtils::kCsidlStartMenu, roaming + "\\Microsoft\\Windows\\Start Menu"},
        {KUtils::kCsidlPrograms, roaming + "\\Microsoft\\Windows\\Start Menu\\Programs"},
        {KUtils::kCsidlCommonDesktopDirectory, "C:\\Users\\Public\\Desktop"},
        {KUtils::kCsidlCommonStartMenu, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu"},
        {KUtils::kCsidlCommonPrograms, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
        {KUtils::kCsidlWindows, "C:\\Windows"},
        {KUtils::kCsidlProfile, "C:\\Users\\" + machine_->userName()},
        {KUtils::kCsidlProgramFilesCommon | KUtils::kCsidlFlagCreate, "C:\\Program Files\\Common Files"},
    };
    for (const Case& test : cases) {
        PString* path = nullptr;
        EXPECT_EQ(KUtils::getShellFolderPath(test.csidl, path), 0u) << test.csidl;
        EXPECT_EQ(takeText(path), test.path);
    }
    PString* path = nullptr;
    EXPECT_EQ(KUtils::getShellFolderPath(0x3F, path), Platform::kErrorInvalidParameter);
    EXPECT_EQ(path, nullptr);
}

TEST_F(ShellFolders, TheCreateFlagMakesTheFolderAndItsParents) {
    std::filesystem::remove_all(host("drive_c/ProgramData/Microsoft"));
    PString* path = nullptr;
    EXPECT_EQ(KUtils::getShellFolderPath(KUtils::kCsidlCommonPrograms, path), Platform::kErrorFileNotFound);
    EXPECT_EQ(KUtils::getShellFolderPath(KUtils::kCsidlCommonPrograms | KUtils::kCsidlFlagCreate, path), 0u);
    EXPECT_EQ(takeText(path), "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs");
    EXPECT_TRUE(
        std::filesystem::is_directory(host("drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs")));
}

} // namespace
