// Processes started for real: cmd.exe with redirected streams, its exit code, an environment block of our
// own, and this test program started again as a child that waits to be stopped.
#include "platform/ConsoleControl.h"
#include "platform/Environment.h"
#include "platform/File.h"
#include "platform/ProcessImage.h"
#include "platform/Processes.h"
#include "tests/platform/win32/Win32TestFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace Platform;

namespace {

std::string readText(const std::string& path) {
    File file;
    if (file.open(path, FileOpenOptions::reading()) != kErrorSuccess)
        return "<missing>";
    std::string text(4096, '\0');
    uint32_t got = 0;
    file.read(text.data(), static_cast<uint32_t>(text.size()), got);
    text.resize(got);
    return text;
}

std::string cmd() {
    return "\"" + getEnvironmentVariable("ComSpec").value_or("C:\\windows\\system32\\cmd.exe") + "\"";
}

} // namespace

using Win32Processes = Win32TestFolder;

// Run by the tests below as a child: waits until it is stopped.
TEST(Win32ProcessChild, WaitsToBeStopped) {
    if (getEnvironmentVariable("PLATFORM_TEST_CHILD") != "wait")
        GTEST_SKIP() << "the child of Win32Processes.AChildIsListedWaitedForAndTerminated";
    std::this_thread::sleep_for(std::chrono::seconds(60));
}

TEST_F(Win32Processes, RedirectedOutputAndTheExitCodeComeBack) {
    ProcessStartInfo start;
    start.commandLine = cmd() + " /c \"echo hello& exit 7\"";
    start.standardOutput = path("out.txt");
    start.discardInput = true;
    Process process;
    ASSERT_EQ(startProcess(start, process), kErrorSuccess);
    ASSERT_EQ(process.wait(30000), kErrorSuccess);
    EXPECT_EQ(process.exitCode(), 7u);
    EXPECT_FALSE(process.wasKilled());
    EXPECT_EQ(readText(path("out.txt")), "hello\r\n");
}

TEST_F(Win32Processes, TheEnvironmentAndWorkingDirectoryAreTheChildsOwn) {
    ProcessStartInfo start;
    start.commandLine = cmd() + " /c \"echo %PLATFORM_TEST_VALUE%& cd\"";
    start.environment = std::vector<std::string>{"PLATFORM_TEST_VALUE=\xC3\xBC" "ber", "SystemRoot=C:\\windows"};
    start.workingDirectory = folder_;
    start.standardOutput = path("out.txt");
    Process process;
    ASSERT_EQ(startProcess(start, process), kErrorSuccess);
    ASSERT_EQ(process.wait(30000), kErrorSuccess);
    const std::string output = readText(path("out.txt"));
    EXPECT_NE(output.find(folder_), std::string::npos) << output;
    std::string here;
    ASSERT_EQ(getCurrentDirectory(here), kErrorSuccess);
    EXPECT_NE(here, folder_);
}

TEST_F(Win32Processes, StartErrorsNameWhatIsMissing) {
    Process process;
    ProcessStartInfo start;
    EXPECT_EQ(startProcess(start, process), kErrorInvalidParameter);
    start.commandLine = "\"" + path("absent.exe") + "\" -x";
    EXPECT_EQ(startProcess(start, process), kErrorFileNotFound);
    start.commandLine = "\"" + path("no folder\\absent.exe") + "\"";
    EXPECT_EQ(startProcess(start, process), kErrorPathNotFound);
    start.commandLine = cmd() + " /c exit 0";
    start.workingDirectory = path("absent");
    EXPECT_EQ(startProcess(start, process), kErrorDirectory);
    start.workingDirectory.clear();
    start.standardInput = path("absent.txt");
    EXPECT_EQ(startProcess(start, process), kErrorFileNotFound);
    EXPECT_EQ(process.wait(0), kErrorInvalidHandle);
}

TEST_F(Win32Processes, AChildIsListedWaitedForAndTerminated) {
    std::string self;
    ASSERT_EQ(getProcessImagePath(0, self), kErrorSuccess);
    ASSERT_EQ(setEnvironmentVariable("PLATFORM_TEST_CHILD", "wait"), kErrorSuccess);
    ProcessStartInfo start;
    start.commandLine = "\"" + self + "\" --gtest_filter=Win32ProcessChild.WaitsToBeStopped";
    start.discardOutput = true;
    Process process;
    const uint32_t started = startProcess(start, process);
    setEnvironmentVariable("PLATFORM_TEST_CHILD", "");
    ASSERT_EQ(started, kErrorSuccess);
    EXPECT_EQ(process.wait(200), kWaitTimeout);
    EXPECT_EQ(process.exitCode(), kStillActive);
    std::vector<ProcessEntry> processes;
    ASSERT_EQ(listProcesses(processes), kErrorSuccess);
    const auto found = std::find_if(processes.begin(), processes.end(),
                                    [&](const ProcessEntry& entry) { return entry.processId == process.processId(); });
    ASSERT_NE(found, processes.end());
    EXPECT_NE(found->imagePath.find("platform_win32_tests.exe"), std::string::npos) << found->imagePath;
    EXPECT_EQ(process.terminate(42), kErrorSuccess);
    ASSERT_EQ(process.wait(10000), kErrorSuccess);
    EXPECT_EQ(process.exitCode(), 42u);
    EXPECT_TRUE(process.wasKilled());
    EXPECT_EQ(process.terminate(1), kErrorSuccess); // ended already
}

TEST(Win32ConsoleControl, CtrlCReachesTheHandlerAndOtherEventsAreNotRaisedHere) {
    EXPECT_EQ(generateConsoleControlEvent(kCtrlCEvent), kErrorInvalidHandle);
    std::atomic<int> seen{-1};
    ASSERT_EQ(setConsoleControlHandler([&](uint32_t event) {
                  seen = static_cast<int>(event);
                  return true;
              }),
              kErrorSuccess);
    EXPECT_EQ(generateConsoleControlEvent(kCtrlCloseEvent), kErrorInvalidParameter);
    const uint32_t raised = generateConsoleControlEvent(kCtrlCEvent);
    if (raised == kErrorSuccess) {
        for (int i = 0; i < 500 && seen < 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(seen, static_cast<int>(kCtrlCEvent));
    } else {
        // Without a console window (a headless Wine) the system refuses to send the event, and says so.
        EXPECT_EQ(raised, 12u) << raised; // ERROR_INVALID_ACCESS
        EXPECT_EQ(seen, -1);
    }
    setConsoleControlHandler(nullptr);
}
