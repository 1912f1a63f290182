/*
 * Starts, finds and stops real processes through the installer, using a small test tool that can
 * record how it was run, sleep and exit with a chosen code. Runs go through the fixture's run(),
 * which keeps the last error, and runs() gives back what the tool recorded. The tests for finding
 * and stopping start a long sleeper themselves and wait until the process list shows it before
 * they ask about it. The last test opens the help page and looks for a USB device, both through
 * files of the test machine.
 */
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "actions/RunProgramParams.h"
#include "core/SystemUtilsEnvironment.h"
#include "platform/MachineSettings.h"
#include "platform/Processes.h"
#include "tests/actions/RunFilesTestSupport.h"

namespace {

class WiniProcesses : public ProgramRunMachine {
protected:
    // Returns null on success. The error of the run before is released first, so error_ holds the
    // latest one and remains the fixture's to release.
    KUtils::ErrorRecord* run(const char* file, const std::string& arguments, uint32_t flags,
                             const RunProgramExParams* extended = nullptr) {
        KUtils::releaseError(error_);
        return installer.runProgram(error_, file, arguments.c_str(), flags, nullptr, nullptr, 0, nullptr, extended);
    }
    // A sleeper can last 30 seconds, so each one is ended and waited for before the base class
    // takes the machine down.
    void TearDown() override {
        KUtils::releaseError(error_);
        for (Platform::Process& process : started_) {
            process.terminate(0);
            process.wait(Platform::kInfiniteWait);
        }
        // The variable lives in the test program's own environment and would otherwise be passed
        // on to tools started by later tests.
        KUtils::setEnvVariable("TEST_TOOL_RECORD", nullptr);
        ProgramRunMachine::TearDown();
    }
    // A tool that runs until it is stopped.
    Platform::Process& startSleeper(const std::string& windowsPath) {
        Platform::ProcessStartInfo start;
        // Quoted, because the path may contain blanks.
        start.commandLine = "\"" + windowsPath + "\" --sleep=30000";
        started_.emplace_back();
        EXPECT_EQ(Platform::startProcess(start, started_.back()), 0u);
        return started_.back();
    }

    KUtils::ErrorRecord* error_ = nullptr;
    std::vector<Platform::Process> started_;
};

TEST_F(WiniProcesses, TheChildSeesOnlyTheGivenVariablesBuiltFromOurs) {
    KUtils::setEnvVariable("RUN_TEST_BASE", "base");
    RunProgramExParams params;
    // KeepCurrent passes our value on. Append to a variable we do not have gives just the added
    // text, "+tail". Prepend puts its text before our own value: "head+" and "base" give
    // "head+base". An entry with 0 sets its value as it is.
    params.environment = {{RunEnvironmentEntry::kKeepCurrent, "RUN_TEST_BASE", std::nullopt},
                          {RunEnvironmentEntry::kAppend, "APPENDED", std::string("+tail")},
                          {RunEnvironmentEntry::kPrepend, "RUN_TEST_BASE", std::string("head+")},
                          {0, "A", std::string("1")}};
    EXPECT_EQ(run(kTool, recordOption(), RunFlags::kWait, &params), nullptr);
    ASSERT_EQ(runs().size(), 1u);
    // A later entry of the same name wins, as the last one of a Windows environment block does.
    EXPECT_EQ(runs()[0].environment,
              (std::map<std::string, std::string>{{"A", "1"}, {"APPENDED", "+tail"}, {"RUN_TEST_BASE", "head+base"}}));
    KUtils::setEnvVariable("RUN_TEST_BASE", nullptr);
}

TEST_F(WiniProcesses, AFileWithBlanksIsQuotedUnlessItIsToBeUsedAsWritten) {
    installTestTool(host("drive_c/Program Files/Tool/tool.exe"));
    EXPECT_EQ(run("C:\\Program Files\\Tool\\tool.exe", recordOption(), RunFlags::kWait), nullptr);
    // Without the quotes the command line ends its program name at the first blank.
    EXPECT_NE(run("C:\\Program Files\\Tool\\tool.exe", recordOption(), RunFlags::kWait | RunFlags::kFileAsWritten),
              nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error_), 2); // "C:\Program" is no file
    // An empty file name is turned down by runProgram itself, with its own code -1 and not one
    // from the system.
    EXPECT_NE(run("", "", 0), nullptr);
    EXPECT_EQ(KUtils::getErrorString(error_), "[Wini::runProgram] -1: No file to run was supplied!");
}

TEST_F(WiniProcesses, WithoutWaitingTheCallReturnsOnceTheProcessIsCreatedAndCaptureNeedsAnOutput) {
    const auto start = std::chrono::steady_clock::now();
    // The tool sleeps for 3 seconds, so returning within 2 shows that nobody waited. Its exit code
    // 5 is not known by then and gives no error.
    EXPECT_EQ(run(kTool, "--sleep=3000 --exit=5", 0), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    // Capturing without an output object is a plain run.
    EXPECT_NE(run(kTool, recordOption() + " --exit=3", RunFlags::kWait | RunFlags::kCaptureOutput), nullptr);
    // When the call waits, an exit code other than 0 becomes the error's code.
    EXPECT_EQ(KUtils::getErrorString(error_), "[Wini::createProcess] 3: Created process exit code: 3");
    // One run, because the sleeping tool was started without the record option.
    EXPECT_EQ(runs().size(), 1u);
}

TEST_F(WiniProcesses, RunningProcessesAreFoundByNameAndFolderAndStopped) {
    // A second tool of the same name that is not started, so that the folder alone decides the
    // answers below.
    installTestTool(host("drive_c/Other/tool.exe"));
    Platform::Process& sleeper = startSleeper("C:\\Tools\\tool.exe");
    // The process list shows the image once the program runs.
    for (int i = 0; i < 200 && !installer.isAppRunning("TOOL.EXE", "C:\\Tools"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(installer.isAppRunning("TOOL.EXE", nullptr));
    // The folder is compared without regard to case or the direction of the slashes.
    EXPECT_TRUE(installer.isAppRunning("tool.exe", "c:/TOOLS"));
    EXPECT_FALSE(installer.isAppRunning("tool.exe", "C:\\Other"));
    EXPECT_TRUE(logHas("App \"tool.exe\" running in separate dir: \"C:\\Tools\\tool.exe\" - searched: \"C:\\Other\""))
        << log.text;
    EXPECT_FALSE(installer.isAppRunning("viewer.exe", nullptr));
    // The tool runs from another folder, so nothing is stopped and the answer is false.
    EXPECT_FALSE(installer.stopApplication("tool.exe", false, "C:\\Other"));

    // Tools of other tests' machines run from Z:, so the folder keeps the stop to this machine's.
    KUtils::setEnvVariable("TEST_TOOL_RECORD", recordPath_.c_str());
    EXPECT_TRUE(installer.stopApplication("tool.exe", true, "C:\\Tools"));
    // The sleeper ends long before its own 30 seconds are over, so it was stopped from outside.
    EXPECT_EQ(sleeper.wait(5000), 0u);
    // The program was first asked to stop itself.
    const std::vector<ToolRun> recorded = runs();
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back().arguments, std::vector<std::string>{"-stop"});
    EXPECT_FALSE(installer.stopApplication("tool.exe", false, "C:\\Tools"));
}

TEST_F(WiniProcesses, AProgramThatDoesNotEndWhenAskedToStopIsWaitedForOnlySoLong) {
    Platform::Process& sleeper = startSleeper("C:\\Tools\\tool.exe");
    for (int i = 0; i < 200 && !installer.isAppRunning("tool.exe", "C:\\Tools"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Makes the "-stop" run hang as well, so that the wait for it has to run out.
    KUtils::setEnvVariable("TEST_TOOL_SLEEP", "30000");
    installer.setStopRequestWait(200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(installer.stopApplication("tool.exe", true, "C:\\Tools"));
    KUtils::setEnvVariable("TEST_TOOL_SLEEP", nullptr);
    // The limit lies well between the 200 ms allowed for the request and the 30 seconds that
    // waiting for the tool to finish would take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
    EXPECT_EQ(sleeper.wait(5000), 0u);
    // The "-stop" run was ended too: no tool is left running.
    EXPECT_FALSE(installer.isAppRunning("tool.exe", "C:\\Tools"));
}

TEST_F(WiniProcesses, TheHelpPageAndUsbDevices) {
    // Opened addresses are written to shell-open.log instead of starting a browser.
    ASSERT_EQ(machine_->settings().setFlag(Platform::MachineSetting::kShellOpenRecorded, true), 0u);
    // No description with a help address is loaded yet, so there is nothing to open.
    EXPECT_FALSE(installer.openHelpURL());
    EXPECT_TRUE(logHas("WARNING: No help url is specified in the installation!"));
    load("<Desc><ProductDesc><InstallHelpURL>https://example.org/help</InstallHelpURL></ProductDesc></Desc>");
    EXPECT_TRUE(installer.openHelpURL());
    EXPECT_EQ(readHostFile("shell-open.log"), "https://example.org/help\n");

    writeHostFile("devices/usb", "USB\\VID_046D&PID_C52B&REV_1201\n");
    // The vendor and product numbers must both match the hexadecimal digits in the device line;
    // the call below differs in the last digit of the product.
    EXPECT_TRUE(installer.isUsbDeviceAttached(0x046D, 0xC52B));
    EXPECT_FALSE(installer.isUsbDeviceAttached(0x046D, 0xC52C));
}

} // namespace
