/*
 * Checks how the actions inside an installation tag are carried out, by running them for real in a
 * temporary machine. A test loads a description, calls runFiles with the tag's name and then
 * compares what the actions left behind: the result variables, the log lines, the files and the
 * record that the test tool writes about its own runs. A program counts as run only if its
 * arguments contain recordOption(), since runs() reads nothing but that record. The result of
 * runFiles is separate from the results of the single actions, which reach the test through
 * ResultVariable.
 */
#include "actions/RunFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/MachineSettings.h"
#include "tests/actions/RunFilesTestSupport.h"

namespace {

// TEST_F takes the suite name from the fixture class, so this empty class makes the tests appear
// as RunFiles.
class RunFiles : public ProgramRunMachine {};

TEST_F(RunFiles, RunProgramRunsTheToolWithItsArgumentsAndFolderAndTheExitCodeReachesTheResultVariable) {
    // The quoted pair has to arrive as one argument without its quotes, and the folder C:/Work//
    // has to be corrected to C:\Work.
    load("<PostInstall><RunProgram Arguments='" + recordOption() +
         " --exit=3 \"two words\"' WorkDir='C:/Work//' Wait='1' ResultVariable='R'>C:\\Tools\\tool.exe"
         "</RunProgram></PostInstall>");
    // The tag succeeds although the program ends with 3. The exit code shows only in R and in the
    // log, where any such code is worded as a failed start.
    EXPECT_EQ(installer.runFiles(&ui, "PostInstall"), 0);
    const std::vector<ToolRun> recorded = runs();
    // Fatal, because the lines below index the first record.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].arguments, (std::vector<std::string>{recordOption(), "--exit=3", "two words"}));
    EXPECT_EQ(recorded[0].workingDirectory, host("drive_c/Work"));
    EXPECT_EQ(variable("R"), "3");
    EXPECT_TRUE(logHas("ERROR: RunProgram was NOT started: (3 | [Wini::createProcess] 3: Created process exit code: 3) "
                       "\"C:\\Tools\\tool.exe " +
                       recordOption()))
        << log.text;
}

TEST_F(RunFiles, AMissingProgramGivesItsMessageAndCode) {
    // LessDebug cuts the logged result down to the code: (2) here, where the test above has the
    // code followed by the whole error text.
    load("<PostInstall><RunProgram Wait='1' ResultVariable='R' Details='LessDebug'>C:\\Tools\\missing.exe</RunProgram>"
         "</PostInstall>");
    installer.runFiles(nullptr, "PostInstall");
    EXPECT_EQ(variable("R"), "2");
    EXPECT_TRUE(logHas("ERROR: RunProgram was NOT started: (2)")) << log.text;

    KUtils::ErrorRecord* error = nullptr;
    // Called directly, runProgram hands its error chain to the caller, who can read the full text
    // that the log left out and has to release both the text and the chain.
    installer.runProgram(error, "C:\\Tools\\missing.exe", nullptr, 2, nullptr, nullptr, 0, nullptr, nullptr);
    PString* text = KUtils::getErrorText(error);
    EXPECT_STREQ(PString::text(text), "[Wini::createProcess] 2: CreateProcess(..) failed: (2) The system cannot find "
                                      "the file specified.");
    PString::release(text);
    KUtils::releaseError(error);
}

TEST_F(RunFiles, AnAsynchronousRunIsWaitedForWhileTheInterfaceIsKeptAlive) {
    // The action has no Wait attribute, yet runFiles must not return before the tool has ended, or
    // its exit code 4 could not reach R.
    load("<PostInstall><RunProgram Arguments='--sleep=300 --exit=4 " + recordOption() +
         "' Asynchronous='1' ProgressUpdate='1' ResultVariable='R'>C:\\Tools\\tool.exe</RunProgram></PostInstall>");
    const auto start = std::chrono::steady_clock::now();
    installer.runFiles(&ui, "PostInstall");
    // Only a lower bound is checked, so a slow machine cannot fail the test. The tool alone sleeps
    // 300 ms, and the clock was started before the run.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_TRUE(runs()[0].complete);
    EXPECT_EQ(variable("R"), "4");
    // ProgressUpdate has to produce calls to the interface during the wait.
    EXPECT_FALSE(ui.progress.empty());
}

TEST_F(RunFiles, RunProgramExGivesTheChildItsEnvironmentRedirectionsAndArguments) {
    writeHostFile("drive_c/Work/in.txt", "first line\nsecond line\n");
    installer.getVariableManager()->setValue("WORK", "C:\\Work");
    // The pipe types are given in upper and lower case on purpose; both have to be understood. The
    // variable WORK is expanded in the pipe file names.
    load("<PostInstall><RunProgramEx Wait='1' ResultVariable='R'>"
         "<FileName>C:/Tools//tool.exe</FileName>"
         "<Environment Name='A'>1</Environment>"
         "<Environment Name='B' Flags='Append'/>"
         "<Pipe Type='STDOUT'>[WORK]\\out.txt</Pipe>"
         "<Pipe Type='stdin' Dest='file'>[WORK]\\in.txt</Pipe>"
         "<Pipe Type='stderr' Dest='void'/>"
         "<Argument>" + recordOption() + "</Argument><Argument>--stdin</Argument>"
         "<Argument>--stdout=hello</Argument><Argument Condition='0'>--exit=9</Argument>"
         "<SystemErrorHandling>8003</SystemErrorHandling>"
         "</RunProgramEx></PostInstall>");
    installer.runFiles(nullptr, "PostInstall");
    // The argument --exit=9 has Condition 0 and must be dropped; if it were passed on, R would be
    // 9.
    EXPECT_EQ(variable("R"), "0");
    const std::vector<ToolRun> recorded = runs();
    ASSERT_EQ(recorded.size(), 1u);
    // B has neither a value nor a flag to keep the current one, so it is left out with a warning
    // and the program still runs.
    EXPECT_EQ(recorded[0].environment, (std::map<std::string, std::string>{{"A", "1"}}));
    EXPECT_EQ(recorded[0].input, (std::vector<std::string>{"first line", "second line"}));
    EXPECT_EQ(readHostFile("drive_c/Work/out.txt"), "hello\n");
    EXPECT_TRUE(logHas("WARNING: [RunProgramEx] [RunProgramEx] -1: Environment variable tag is missing a value"))
        << log.text;
    // The logged command line shows the corrected file name and only the arguments that were
    // really passed.
    EXPECT_TRUE(logHas("RunProgramEx was started: (0) \"C:\\Tools\\tool.exe " + recordOption() +
                       " --stdin --stdout=hello\""))
        << log.text;
}

TEST_F(RunFiles, ErrorOutputOffAndVoidPipesDiscardTheirStreams) {
    // Two runs in one tag: the first turns off only the error output, the second discards the
    // standard output by a pipe and names a file for the error output while ErrorOutput is 0.
    load("<PostInstall><RunProgram Wait='1' ErrorOutput='0' Arguments='" + recordOption() +
         "'>C:\\Tools\\tool.exe</RunProgram>"
         "<RunProgramEx Wait='1' ErrorOutput='0'><FileName>C:\\Tools\\tool.exe</FileName>"
         "<Pipe Type='stdout' Dest='void'/><Pipe Type='stderr'>C:\\Work\\err.txt</Pipe>"
         "<Argument>" + recordOption() + "</Argument></RunProgramEx></PostInstall>");
    installer.runFiles(nullptr, "PostInstall");
    const std::vector<ToolRun> recorded = runs();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].errorOutput, "/dev/null");
    // Turning off the error output must leave the standard output alone.
    EXPECT_NE(recorded[0].output, "/dev/null");
    EXPECT_EQ(recorded[1].output, "/dev/null");
    // A file named for the error output still receives it.
    EXPECT_EQ(recorded[1].errorOutput, host("drive_c/Work/err.txt"));
}

TEST_F(RunFiles, APipeCarriesTheOutputOfTheProgramRunInItsOwnFolder) {
    PString* output = nullptr;
    KUtils::ErrorRecord* error = nullptr;
    const std::filesystem::path ours = std::filesystem::current_path();
    // Passing &output asks for the program's standard output as text, which the caller releases. A
    // null result means that no error was recorded. Each --stdout option gives one line, so the
    // two give one, newline, two, newline.
    EXPECT_EQ(installer.runProgram(error, kTool, ("--stdout=one --stdout=two " + recordOption()).c_str(), 128,
                                   "C:\\Work", nullptr, 0, &output, nullptr),
              nullptr);
    EXPECT_STREQ(PString::text(output), "one\ntwo\n");
    PString::release(output);
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0].workingDirectory, host("drive_c/Work"));
    EXPECT_EQ(std::filesystem::current_path(), ours); // the program's folder was its own
}

TEST_F(RunFiles, DocumentsAndUrlsAreOpenedWithTheShell) {
    // With this flag the machine notes what would be opened in shell-open.log, so the test can
    // read the exact text handed to the shell.
    ASSERT_EQ(machine_->settings().setFlag(Platform::MachineSetting::kShellOpenRecorded, true), 0u);
    writeHostFile("drive_c/Docs/ReadMe.txt", "");
    load("<PostInstall><OpenDocument ResultVariable='D'>C:/Docs//ReadMe.txt</OpenDocument>"
         "<OpenURL ResultVariable='U'>https://example.org/a//b</OpenURL>"
         "<OpenDocument ResultVariable='M'>C:\\Docs\\Missing.txt</OpenDocument></PostInstall>");
    installer.runFiles(nullptr, "PostInstall");
    // The document path is corrected to single backslashes, while the double slash in the URL
    // stays, as changing it could name another resource. The missing document does not appear at
    // all.
    EXPECT_EQ(readHostFile("shell-open.log"), "C:\\Docs\\ReadMe.txt\nhttps://example.org/a//b\n");
    EXPECT_EQ(variable("D"), "0");
    EXPECT_EQ(variable("U"), "0");
    EXPECT_EQ(variable("M"), "2");
    EXPECT_TRUE(logHas("Document was opened: (0) \"C:\\Docs\\ReadMe.txt\"")) << log.text;
    EXPECT_TRUE(logHas("ERROR: Document was NOT opened: (2 | [Wini::runProgram] 2: Could not start ShellExecute: (2) "))
        << log.text;
}

TEST_F(RunFiles, FileActionsReportTheirResults) {
    writeHostFile("drive_c/Data/a.txt", "A");
    writeHostFile("drive_c/Tree/sub/b.txt", "B");
    writeHostFile("drive_c/Empty/keep", "");
    // The order matters: a.txt has to be copied before the later action removes it. Actions that
    // fail or are unknown stand between good ones, to show that the rest still runs.
    load("<PostInstall>"
         "<CopyFile Dest='C:\\Data\\\\copy.txt' ResultVariable='C'>C:\\Data\\a.txt</CopyFile>"
         "<CopyFile ResultVariable='C2'>C:\\Data\\a.txt</CopyFile>"
         "<RemoveFile ResultVariable='F'>C:\\Data\\a.txt</RemoveFile>"
         "<RemoveFile ResultVariable='F2'>C:\\Data\\gone.txt</RemoveFile>"
         "<RemoveDir Details='recursive' ResultVariable='T'>C:\\Tree</RemoveDir>"
         "<RemoveDir ResultVariable='T2'>C:\\Nowhere</RemoveDir>"
         "<ChangeOwner ResultVariable='O'>C:\\Data</ChangeOwner>"
         "<CreateFile ResultVariable='K'>alias</CreateFile>"
         "<Frobnicate>x</Frobnicate>"
         "<RemoveFile Details='NoPathCorrection;lowercase;Bogus'>C:/Dir/File.TXT</RemoveFile>"
         "</PostInstall>");
    // Zero although C2 and O end with 1: a failed copy or owner change does not make the tag fail.
    EXPECT_EQ(installer.runFiles(nullptr, "PostInstall"), 0);
    EXPECT_EQ(readHostFile("drive_c/Data/copy.txt"), "A");
    EXPECT_FALSE(hostExists("drive_c/Data/a.txt"));
    EXPECT_FALSE(hostExists("drive_c/Tree"));
    EXPECT_EQ(variable("C"), "0");
    // The results differ by cause. A copy without Dest gives 1, removing something that is already
    // gone gives 0 with a warning, and CreateFile without Dest logs an error but still gives 0.
    EXPECT_EQ(variable("C2"), "1");
    EXPECT_EQ(variable("F"), "0");
    EXPECT_EQ(variable("F2"), "0");
    EXPECT_EQ(variable("T"), "0");
    EXPECT_EQ(variable("T2"), "0");
    EXPECT_EQ(variable("O"), "1");
    EXPECT_EQ(variable("K"), "0");
    // In the last line NoPathCorrection keeps the forward slashes and lowercase turns
    // C:/Dir/File.TXT into c:/dir/file.txt; the unknown flag Bogus costs only a warning and does
    // not disable the other two.
    for (const char* line :
         {"Additional copy : \"C:\\Data\\copy.txt\"", "ERROR: Copy file without Dest attribute!",
          "Additionally removed file : \"C:\\Data\\a.txt\"",
          "WARNING: Tried to remove a file that doesn't exist \"C:\\Data\\gone.txt\".",
          "Additionally removed dir : \"C:\\Tree\"",
          "WARNING: Tried to remove a directory that doesn't exist \"C:\\Nowhere\".",
          "WARNING: Change file owner is NOT implemented on Windows!",
          "ERROR: Create file without Dest attribute (alias: \"alias\")!", "WARNING: Unknown action (skipped): Frobnicate",
          "WARNING: Unrecognized details flag (Bogus) for tag PostInstall",
          "WARNING: Tried to remove a file that doesn't exist \"c:/dir/file.txt\"."})
        EXPECT_TRUE(logHas(line)) << line << "\n" << log.text;
}

TEST_F(RunFiles, AFileThePackageCannotGiveFailsTheTagButTheOtherActionsRun) {
    writeHostFile("drive_c/locked.txt", "in use");
    ASSERT_EQ(machine_->lockPath("C:\\locked.txt"), 0u);
    load("<PostInstall><CreateFile Dest='C:\\Out' FileMod='0x1ff' ResultVariable='K'>missing</CreateFile>"
         "<RemoveFile ResultVariable='L'>C:\\locked.txt</RemoveFile>"
         "<CreateFile Dest='C:\\Out' FileMod='rw' ResultVariable='K2'>missing</CreateFile>"
         "<RemoveFile ResultVariable='F'>C:\\gone.txt</RemoveFile></PostInstall>");
    // Unlike the failures in the test above, content that the package does not have makes the
    // whole tag return 1.
    EXPECT_EQ(installer.runFiles(nullptr, "PostInstall"), 1);
    EXPECT_EQ(variable("K"), "1");
    EXPECT_EQ(variable("K2"), "1");
    // This action stands last, so its result shows that the failures before it did not stop the
    // tag.
    EXPECT_EQ(variable("F"), "0");
    EXPECT_EQ(variable("L"), "1");
    EXPECT_TRUE(logHas("ERROR: Remove file could not remove file \"C:\\locked.txt\"!")) << log.text;
    EXPECT_TRUE(logHas("WARNING: Failed to parse file modification - provided string: rw")) << log.text;
}

TEST_F(RunFiles, OnlyTagsWhoseConditionHoldsRunAndAMissingTagIsReported) {
    // The first Step is ruled out by its condition. The second is nested in a Group and spells its
    // action in lower case, and still has to be found and run.
    load("<Step Condition='0'><RunProgram Wait='1' Arguments='" + recordOption() +
         " --stdout=skipped'>C:\\Tools\\tool.exe</RunProgram></Step>"
         "<Group><Step><runprogram Wait='1' Arguments='" +
         recordOption() + " --stdout=ran'>C:\\Tools\\tool.exe</runprogram></Step></Group>");
    EXPECT_EQ(installer.runFiles(&ui, "Step"), 0);
    ASSERT_EQ(runs().size(), 1u);
    // Argument 0 is the record option, so argument 1 tells which of the two tags ran.
    EXPECT_EQ(runs()[0].arguments[1], "--stdout=ran");
    EXPECT_FALSE(logHas("WARNING: No <Step> tag found"));
    // A tag that does not exist is only a warning and gives 0; a null name gives -1.
    EXPECT_EQ(installer.runFiles(&ui, "Absent"), 0);
    EXPECT_TRUE(logHas("WARNING: No <Absent> tag found in installation."));
    EXPECT_EQ(installer.runFiles(&ui, nullptr), -1);
}

TEST_F(RunFiles, ADialogOfTheTagsNameIsNotTheTag) {
    // The same tag that would run elsewhere is placed under Dialogs, where it must be passed over
    // and reported as not found.
    load("<Dialogs><PostInstall><RunProgram Wait='1' Arguments='" + recordOption() +
         "'>C:\\Tools\\tool.exe</RunProgram></PostInstall></Dialogs>");
    EXPECT_EQ(installer.runFiles(&ui, "PostInstall"), 0);
    EXPECT_TRUE(runs().empty());
    EXPECT_TRUE(logHas("WARNING: No <PostInstall> tag found in installation."));
}

} // namespace
