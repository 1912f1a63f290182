/*
 * Starts real host programs through Windows command lines and checks what they receive and how
 * they end. Most tests fill a ProcessStartInfo, start it, wait, and then read the exit code or a
 * file the child wrote inside the temporary machine. Others cover starts that must fail, waits
 * that run out, deaths by signal, and which processes may be stopped by their id. Programs of the
 * host are named through drive Z:, programs of the machine through C:.
 */
#include "platform/Processes.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "tests/helpers/TestToolRecord.h"
#include "tests/support/TemporaryMachine.h"

#include <algorithm>
#include <filesystem>

using namespace Platform;

namespace {

using Processes = TemporaryMachine;

// Gives the first error of starting or waiting and writes the exit code only when both succeed.
// Callers preset 99, so a code that was not written stands out.
uint32_t runToEnd(const ProcessStartInfo& start, uint32_t& exitCodeOut) {
    Process process;
    if (uint32_t error = startProcess(start, process))
        return error;
    if (uint32_t error = process.wait(kInfiniteWait))
        return error;
    exitCodeOut = process.exitCode();
    return kErrorSuccess;
}

TEST_F(Processes, SplitsTheCommandLineByTheWindowsRulesInItsFolderWithRedirectedOutput) {
    writeHostFile("drive_c/Work/keep", "");
    ProcessStartInfo start;
    // Inside the quotes, \" stands for a plain quote, so the shell's script ends in "$@". The word
    // sh after it becomes $0, and the arguments are "two words" and a"b. The backslashes in
    // Z:\bin\sh stay, as no quote follows them.
    start.commandLine = R"(Z:\bin\sh -c "pwd; printf '[%s]' \"$@\"" sh "two words" a\"b)";
    // The folder is called Work on disk, and that is the spelling pwd must print.
    start.workingDirectory = "C:\\work";
    start.standardOutput = "C:\\out.txt";
    uint32_t exitCode = 99;
    ASSERT_EQ(runToEnd(start, exitCode), kErrorSuccess);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(readHostFile("drive_c/out.txt"), host("drive_c/Work") + "\n[two words][a\"b]");
}

TEST_F(Processes, WithoutAWorkingDirectoryTheChildStartsInTheEmulatedCurrentFolder) {
    writeHostFile("drive_c/Work/keep", "");
    ASSERT_EQ(setCurrentDirectory("C:\\Work"), kErrorSuccess);
    ProcessStartInfo start;
    start.commandLine = R"(Z:\bin\pwd)";
    // A relative file name for a stream is taken from the emulated current folder too, so the file
    // lands in Work.
    start.standardOutput = "out.txt";
    uint32_t exitCode = 99;
    ASSERT_EQ(runToEnd(start, exitCode), kErrorSuccess);
    EXPECT_EQ(readHostFile("drive_c/Work/out.txt"), host("drive_c/Work") + "\n");
}

TEST_F(Processes, GivesTheChildOnlyTheEnvironmentItIsGivenAndItsInput) {
    writeHostFile("drive_c/in.txt", "from the file\n");
    ProcessStartInfo start;
    start.commandLine =
        R"(Z:\bin\sh -c "read line; echo \"$A:$line\"; env | grep -c -v -e ^PWD= -e ^_= -e ^SHLVL=")";
    // PATH has to be given because the shell finds env and grep through it.
    start.environment = std::vector<std::string>{"A=1", "PATH=/usr/bin:/bin"};
    start.standardInput = "C:\\in.txt";
    start.standardOutput = "C:\\out.txt";
    uint32_t exitCode = 99;
    ASSERT_EQ(runToEnd(start, exitCode), kErrorSuccess);
    // A and PATH are all the child has, besides what the shell sets itself.
    EXPECT_EQ(readHostFile("drive_c/out.txt"), "1:from the file\n2\n");
}

TEST_F(Processes, DiscardedStreamsLeadToTheNullDeviceUnlessAFileIsNamed) {
    const std::string record = folder_ + "/record.txt";
    ProcessStartInfo start;
    // Putting Z: before the tool's host path makes it a Windows path; the quotes keep it whole if
    // it contains spaces.
    start.commandLine = std::string("\"Z:") + TEST_TOOL_PROGRAM + "\" --record=" + record;
    start.discardInput = true;
    start.discardOutput = true;
    start.discardError = true;
    // Errors are both discarded and given a file here, and the file must win.
    start.standardError = "C:\\err.txt";
    uint32_t exitCode = 99;
    ASSERT_EQ(runToEnd(start, exitCode), kErrorSuccess);
    const std::vector<ToolRun> runs = readToolRuns(record);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].inputSource, "/dev/null");
    EXPECT_EQ(runs[0].output, "/dev/null");
    EXPECT_EQ(runs[0].errorOutput, host("drive_c/err.txt"));
}

TEST_F(Processes, ReportsTheExitCodeAndTimesOutOnAProgramThatRuns) {
    ProcessStartInfo start;
    start.commandLine = R"(Z:\bin\sh -c "exit 3")";
    uint32_t exitCode = 99;
    ASSERT_EQ(runToEnd(start, exitCode), kErrorSuccess);
    EXPECT_EQ(exitCode, 3u);

    start.commandLine = "sleep 30"; // a bare name is found on the search path
    Process sleeper;
    ASSERT_EQ(startProcess(start, sleeper), kErrorSuccess);
    // The program sleeps for 30 seconds, so a wait of 50 ms runs out and the exit code still says
    // that it is active.
    EXPECT_EQ(sleeper.wait(50), kWaitTimeout);
    EXPECT_EQ(sleeper.exitCode(), kStillActive);
    EXPECT_EQ(sleeper.terminate(7), kErrorSuccess);
    EXPECT_EQ(sleeper.wait(kInfiniteWait), kErrorSuccess);
    EXPECT_EQ(sleeper.exitCode(), 7u);
    // Terminating a program that has already ended counts as success.
    EXPECT_EQ(sleeper.terminate(8), kErrorSuccess);
    EXPECT_EQ(Process().wait(0), kErrorInvalidHandle);
}

TEST_F(Processes, AWaitEndsForAChildKilledByASignal) {
    ProcessStartInfo start;
    // The shell kills itself; the sleep would only be reached if that failed.
    start.commandLine = R"(Z:\bin\sh -c "kill -9 $$; sleep 30")";
    for (const uint32_t timeout : {kInfiniteWait, 20000u}) {
        Process process;
        ASSERT_EQ(startProcess(start, process), kErrorSuccess);
        EXPECT_EQ(process.wait(timeout), kErrorSuccess);
        // A death by signal is reported as 128 plus the signal's number, so signal 9 gives 137.
        // The program below exits with 137 by itself, and only wasKilled tells the two apart.
        EXPECT_EQ(process.exitCode(), 128u + 9u);
        EXPECT_TRUE(process.wasKilled());
    }
    start.commandLine = R"(Z:\bin\sh -c "exit 137")";
    Process exited;
    ASSERT_EQ(startProcess(start, exited), kErrorSuccess);
    EXPECT_EQ(exited.wait(kInfiniteWait), kErrorSuccess);
    EXPECT_EQ(exited.exitCode(), 137u);
    EXPECT_FALSE(exited.wasKilled());
}

TEST_F(Processes, RunsAProgramFileOfTheMachineThatHasNoExecuteBit) {
    writeHostFile("drive_c/App/setup.exe", "#!/bin/sh\nexit 4\n");
    // Mode 0644 has no execute bit, so the host would not run this script directly.
    std::filesystem::permissions(host("drive_c/App/setup.exe"), std::filesystem::perms(0644));
    ProcessStartInfo start;
    start.commandLine = "\"C:\\App\\setup.exe\" -uninstall";
    uint32_t exitCode = 99;
    ASSERT_EQ(runToEnd(start, exitCode), kErrorSuccess);
    EXPECT_EQ(exitCode, 4u);
}

TEST_F(Processes, RefusesWhatCannotBeStarted) {
    writeHostFile("drive_c/file.txt", "");
    // The error tells what is missing: the file in a folder that exists, the folder itself, or the
    // working directory. A file given as working directory gets the same error as a missing one,
    // and a folder given as program is refused with access denied.
    struct Case {
        const char* commandLine;
        const char* workingDirectory;
        const char* input;
        uint32_t error;
    } cases[] = {
        {"", "", "", kErrorInvalidParameter},
        {"C:\\missing.exe", "", "", kErrorFileNotFound},
        {"\"C:\\No Folder\\app.exe\" -x", "", "", kErrorPathNotFound},
        {"no-such-program-anywhere", "", "", kErrorFileNotFound},
        {"C:\\Windows", "", "", kErrorAccessDenied},
        {"Z:\\bin\\true", "C:\\Missing", "", kErrorDirectory},
        {"Z:\\bin\\true", "C:\\file.txt", "", kErrorDirectory},
        {"Z:\\bin\\true", "", "C:\\missing.txt", kErrorFileNotFound},
    };
    for (const Case& c : cases) {
        ProcessStartInfo start;
        start.commandLine = c.commandLine;
        start.workingDirectory = c.workingDirectory;
        start.standardInput = c.input;
        Process process;
        EXPECT_EQ(startProcess(start, process), c.error) << c.commandLine;
        EXPECT_FALSE(process.isStarted());
    }
}

TEST_F(Processes, FailsEveryStartWhileTheMachineSaysSo) {
    // The setting holds the error number that a start is to give; 5 is access denied. Once it is
    // removed, the same start succeeds, so the setting is looked at again for each start.
    ASSERT_EQ(machine_->settings().set(MachineSetting::kProcessFault, "5"), kErrorSuccess);
    ProcessStartInfo start;
    start.commandLine = "Z:\\bin\\true";
    Process process;
    EXPECT_EQ(startProcess(start, process), kErrorAccessDenied);
    ASSERT_EQ(machine_->settings().remove(MachineSetting::kProcessFault), kErrorSuccess);
    EXPECT_EQ(startProcess(start, process), kErrorSuccess);
    EXPECT_EQ(process.wait(kInfiniteWait), kErrorSuccess);
}

TEST_F(Processes, StopsOnlyProcessesWhoseImageLiesOnAMachineDrive) {
    std::filesystem::create_directories(host("drive_c/Tools"));
    // A copy of the host's sleep gives a running process whose image lies on C:. The second
    // process runs the same program from Z:, so only the place of the image differs.
    std::filesystem::copy_file("/bin/sleep", host("drive_c/Tools/sleeper.exe"));
    ProcessStartInfo start;
    start.commandLine = "C:\\Tools\\sleeper.exe 30";
    Process onMachine;
    ASSERT_EQ(startProcess(start, onMachine), kErrorSuccess);
    start.commandLine = "Z:\\bin\\sleep 30";
    Process onHost;
    ASSERT_EQ(startProcess(start, onHost), kErrorSuccess);

    std::vector<ProcessEntry> processes;
    ASSERT_EQ(listProcesses(processes), kErrorSuccess);
    auto entry = std::find_if(processes.begin(), processes.end(),
                              [&](const ProcessEntry& p) { return p.processId == onMachine.processId(); });
    ASSERT_NE(entry, processes.end());
    EXPECT_EQ(entry->imagePath, "C:\\Tools\\sleeper.exe");

    EXPECT_EQ(terminateProcess(onHost.processId(), 1), kErrorAccessDenied);
    // The wait running out shows that the refused call did not stop the process. It is then ended
    // through its own Process object, which does not ask where the image lies.
    EXPECT_EQ(onHost.wait(20), kWaitTimeout);
    EXPECT_EQ(terminateProcess(onMachine.processId(), 1), kErrorSuccess);
    EXPECT_EQ(onMachine.wait(kInfiniteWait), kErrorSuccess);
    EXPECT_EQ(onHost.terminate(0), kErrorSuccess);
    EXPECT_EQ(onHost.wait(kInfiniteWait), kErrorSuccess);
    EXPECT_EQ(terminateProcess(0x7FFFFFF0u, 1), kErrorInvalidParameter);
}

} // namespace
