// The environment with its broadcast, the known folders, named events, shared libraries, the executable's
// own path, the user's rights and the clocks.
#include "platform/Environment.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/LocalTime.h"
#include "platform/NamedEvents.h"
#include "platform/PerformanceCounter.h"
#include "platform/ProcessImage.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"
#include "platform/Security.h"
#include "platform/SettingChange.h"
#include "platform/SharedLibrary.h"
#include "platform/StandardFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <thread>

using namespace Platform;

TEST(Win32Environment, ProcessVariablesHoldAnyTextAndTheStoredOnesAreAnnounced) {
    const std::string value = "C:\\\xC3\x9C" "ber;%PATH%";
    ASSERT_EQ(setEnvironmentVariable("PLATFORM_TEST_VARIABLE", value), kErrorSuccess);
    EXPECT_EQ(getEnvironmentVariable("platform_test_variable"), value);
    EXPECT_EQ(setEnvironmentVariable("PLATFORM_TEST_VARIABLE", ""), kErrorSuccess);
    EXPECT_EQ(getEnvironmentVariable("PLATFORM_TEST_VARIABLE"), std::nullopt);
    EXPECT_EQ(setEnvironmentVariable("PLATFORM_TEST_VARIABLE", ""), kErrorSuccess);
    EXPECT_EQ(setEnvironmentVariable("A=B", "x"), kErrorInvalidParameter);

    // The user's stored environment is its registry key; the broadcast tells the running programs.
    std::shared_ptr<RegistryStore> store;
    ASSERT_EQ(currentRegistry(store), kErrorSuccess);
    RegKey environment;
    ASSERT_EQ(store->createKey(RegKey::rootKey(RegistryRoot::CurrentUser), "Environment", RegistryView::Default,
                               environment),
              kErrorSuccess);
    ASSERT_EQ(store->setValue(environment, "PLATFORM_TEST_STORED", kRegSz, registryString("stored")), kErrorSuccess);
    EXPECT_EQ(broadcastSettingChange("Environment"), kErrorSuccess);
    EXPECT_EQ(store->deleteValue(environment, "PLATFORM_TEST_STORED"), kErrorSuccess);
    EXPECT_EQ(broadcastSettingChange(""), kErrorInvalidParameter);
}

TEST(Win32KnownFolders, EveryStandardFolderIsAFullPathInItsPlace) {
    const struct {
        StandardFolder folder;
        const char* ending;
    } cases[] = {
        {StandardFolder::ProgramFiles, "\\Program Files"},
        {StandardFolder::ProgramFilesCommon, "\\Program Files\\Common Files"},
        {StandardFolder::Windows, "\\windows"},
        {StandardFolder::RoamingAppData, "\\AppData\\Roaming"},
        {StandardFolder::LocalAppData, "\\AppData\\Local"},
        {StandardFolder::Programs, "\\Start Menu\\Programs"},
        {StandardFolder::CommonPrograms, "\\Start Menu\\Programs"},
        {StandardFolder::Temp, "\\Temp"},
    };
    for (const auto& entry : cases) {
        std::string path;
        ASSERT_EQ(standardFolderPath(entry.folder, path), kErrorSuccess) << entry.ending;
        ASSERT_GE(path.size(), 3u);
        EXPECT_EQ(path.substr(1, 2), ":\\") << path;
        const std::string ending = entry.ending;
        ASSERT_GE(path.size(), ending.size());
        EXPECT_TRUE(std::equal(ending.rbegin(), ending.rend(), path.rbegin(),
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            << path;
    }
    std::string profile, roaming;
    ASSERT_EQ(standardFolderPath(StandardFolder::UserProfile, profile), kErrorSuccess);
    ASSERT_EQ(standardFolderPath(StandardFolder::RoamingAppData, roaming), kErrorSuccess);
    EXPECT_EQ(roaming.rfind(profile + "\\", 0), 0u) << roaming;
}

TEST(Win32NamedEvents, AnEventIsSharedByNameAndResetByTheWaitThatTakesIt) {
    const std::string name = "PlatformTestEvent" + std::to_string(std::random_device{}());
    std::unique_ptr<NamedEvent> first, second;
    EXPECT_EQ(NamedEvent::open(name, first), kErrorFileNotFound);
    ASSERT_EQ(NamedEvent::create(name, first), kErrorSuccess);
    EXPECT_FALSE(first->alreadyExisted());
    ASSERT_EQ(NamedEvent::create(name, second), kErrorSuccess);
    EXPECT_TRUE(second->alreadyExisted());
    EXPECT_EQ(first->wait(10), kWaitTimeout);
    std::thread setter([&] { second->set(); });
    EXPECT_EQ(first->wait(5000), kErrorSuccess);
    setter.join();
    EXPECT_EQ(first->wait(10), kWaitTimeout);
    EXPECT_EQ(NamedEvent::create("Global\\Bad", first), kErrorInvalidParameter);
}

TEST(Win32SharedLibrary, ASystemLibraryIsFoundByNameAndAMissingOneIsReported) {
    LibraryHandle library = nullptr;
    ASSERT_EQ(loadLibrary("kernel32.dll", library), kErrorSuccess);
    EXPECT_NE(getLibrarySymbol(library, "GetTickCount"), nullptr);
    EXPECT_EQ(getLibrarySymbol(library, "NoSuchExport"), nullptr);
    EXPECT_TRUE(freeLibrary(library));
    std::string detail;
    EXPECT_EQ(loadLibrary("C:\\no such folder\\downloader.dll", library, &detail), kErrorModNotFound);
    EXPECT_FALSE(detail.empty());

    // A file that is no library.
    std::string temp;
    ASSERT_EQ(getTempDirectory(temp), kErrorSuccess);
    const std::string fake = temp + "not-a-library.dll";
    std::FILE* file = std::fopen(fake.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("plain text", file);
    std::fclose(file);
    EXPECT_EQ(loadLibrary(fake, library), kErrorBadExeFormat);
    deleteFile(fake);
}

TEST(Win32Process, TheExecutableKnowsItsOwnPathAndTheUserIsAnAdministrator) {
    std::string self;
    ASSERT_EQ(getProcessImagePath(0, self), kErrorSuccess);
    EXPECT_NE(self.find("platform_win32_tests.exe"), std::string::npos) << self;
    EXPECT_TRUE(fileExists(self));
    bool administrator = false;
    ASSERT_EQ(isUserAdministrator(administrator), kErrorSuccess);
    EXPECT_TRUE(administrator); // every user of a Wine prefix is
    EXPECT_EQ(enablePrivilege("", true), kErrorInvalidParameter);
}

TEST(Win32Clock, LocalTimeAndTheCounterMove) {
    LocalTime now;
    ASSERT_TRUE(getLocalTime(now));
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    int64_t start = 0, end = 0, frequency = 0;
    ASSERT_TRUE(queryPerformanceCounter(start));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(queryPerformanceCounter(end));
    ASSERT_TRUE(queryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, 10000000);
    EXPECT_GE((end - start) * 1000 / frequency, 15);
}
