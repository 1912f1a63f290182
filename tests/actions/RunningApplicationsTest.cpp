#include "actions/DialogStepServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ErrorCodes.h"
#include "platform/Processes.h"
#include "tests/actions/DialogStepTestSupport.h"
#include "tests/helpers/TestToolRecord.h"

namespace {

class RunningApplications : public DialogStepMachine {
protected:
    void TearDown() override {
        for (Platform::Process* process : {&onMachine, &onHost}) {
            process->terminate(0);
            process->wait(Platform::kInfiniteWait);
        }
        DialogStepMachine::TearDown();
    }

    // The test tool at `hostPath`, started as `windowsPath`, sleeping.
    void startTool(const std::string& hostPath, const std::string& windowsPath, Platform::Process& process) {
        installTestTool(hostPath);
        Platform::ProcessStartInfo start;
        start.commandLine = "\"" + windowsPath + "\" --sleep=30000";
        ASSERT_EQ(Platform::startProcess(start, process), 0u);
        // The process list shows the tool's image once the program runs.
        for (int attempt = 0; attempt < 500 && !showsTool(process.processId()); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    static bool showsTool(uint32_t processId) {
        std::vector<Platform::ProcessEntry> processes;
        Platform::listProcesses(processes);
        for (const Platform::ProcessEntry& entry : processes) {
            if (entry.processId == processId)
                return entry.imagePath.size() >= 8 && entry.imagePath.compare(entry.imagePath.size() - 8, 8, "tool.exe") == 0;
        }
        return false;
    }

    Platform::Process onMachine;
    Platform::Process onHost;
};

TEST_F(RunningApplications, AProgramOnTheMachineIsStoppedAndAHostProgramLeftAlone) {
    startTool(host("drive_c/Tools/tool.exe"), "C:\\Tools\\tool.exe", onMachine);
    // The same file name outside the machine: a program of the host.
    const std::string hostCopy = folder_ + "/host/tool.exe";
    std::string hostWindowsPath = "Z:" + hostCopy;
    std::replace(hostWindowsPath.begin(), hostWindowsPath.end(), '/', '\\');
    startTool(hostCopy, hostWindowsPath, onHost);
    describeDialog("RunningApps", "<TerminateApp>TOOL.EXE</TerminateApp>");

    std::vector<RunningApplication> applications{{"stale.exe", "", 0}};
    installer.terminateApps(applications, dialog, &ui);
    EXPECT_EQ(onMachine.wait(5000), 0u);
    EXPECT_EQ(onHost.wait(200), Platform::kWaitTimeout);
    EXPECT_TRUE(applications.empty());
}

TEST_F(RunningApplications, ADirectoryNarrowsWhichProgramIsStopped) {
    startTool(host("drive_c/Tools/tool.exe"), "C:\\Tools\\tool.exe", onMachine);
    describeDialog("RunningApps", "<TerminateApp Directory='C:/Other'>tool.exe</TerminateApp>"
                                  "<TerminateApp Condition='0'>tool.exe</TerminateApp>");
    std::vector<RunningApplication> applications;
    installer.terminateApps(applications, dialog, &ui);
    EXPECT_EQ(onMachine.wait(200), Platform::kWaitTimeout);
    EXPECT_TRUE(installer.stopApplication("tool.exe", false, "c:/TOOLS"));
    EXPECT_EQ(onMachine.wait(5000), 0u);
}

TEST_F(RunningApplications, SequencesRunAndTestedApplicationsAreListed) {
    describeDialog("RunningApps", "<TestApp>app.exe</TestApp><TestApp Directory='C:\\App'>viewer.exe</TestApp>"
                                  "<TerminateSequence>StopServices</TerminateSequence>"
                                  "<TestApp Condition='0'>hidden.exe</TestApp><TestApp/>");
    std::vector<RunningApplication> applications;
    installer.terminateApps(applications, dialog, &ui);
    ASSERT_EQ(applications.size(), 2u);
    EXPECT_EQ(applications[0].name, "app.exe");
    EXPECT_EQ(applications[0].directory, "");
    EXPECT_EQ(applications[1].name, "viewer.exe");
    EXPECT_EQ(applications[1].directory, "C:\\App");
    EXPECT_EQ(installer.tagsRun, std::vector<std::string>{"StopServices"});
}

} // namespace
