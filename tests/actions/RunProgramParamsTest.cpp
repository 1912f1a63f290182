/*
 * Checks how a RunProgramEx element is turned into parameters for a run, and how a failed run is
 * reported. The fixture's read loads the children into a description and passes the element to
 * readRunProgramEx, which fills params_ and file_. Faulty children only cost a warning in the log,
 * while a few errors stop the reading and come back as a coded chain in error_.
 */
#include "actions/RunProgramParams.h"

#include <gtest/gtest.h>

#include "tests/actions/RunFilesTestSupport.h"

namespace {

class RunProgramEx : public ProgramRunMachine {
protected:
    // Null means that the reading went through, even if children were dropped with warnings.
    KUtils::ErrorRecord* read(const std::string& children) {
        load("<RunProgramEx>" + children + "</RunProgramEx>");
        return readRunProgramEx(error_, installer, params_, file_, installer.description().findNextTagByName("RunProgramEx", -1));
    }
    void TearDown() override {
        KUtils::releaseError(error_);
        ProgramRunMachine::TearDown();
    }

    KUtils::ErrorRecord* error_ = nullptr;
    RunProgramExParams params_;
    // A preset value, so that a test can see whether a failed reading left the file name alone.
    std::string file_ = "C:\\Given.exe";
};

TEST_F(RunProgramEx, ReadsEveryChildKindAndDropsFaultyOnesWithAWarning) {
    installer.getVariableManager()->setValue("DIR", "C:\\App");
    ASSERT_EQ(read("<FileName>[DIR]/bin//setup.exe </FileName>"
                   "<Environment Name='PATH' Flags='Prepend;KeepCurrent'/>"
                   "<Environment Name='EXTRA' Flags='Append'/>"
                   "<Environment Name='HOME'>[DIR]</Environment>"
                   "<Environment>x</Environment>"
                   "<Pipe Type='STDOUT'>[DIR]\\out.log</Pipe>"
                   "<Pipe Type='stderr' Dest='void'/>"
                   "<Pipe Type='stdin' Dest='socket'>x</Pipe>"
                   "<Pipe Type='tty'>x</Pipe><Pipe>x</Pipe><Pipe Type='stdin'/>"
                   "<Argument>-a [DIR]</Argument><Argument/>"
                   "<SystemErrorHandling>8003</SystemErrorHandling>"
                   "<Bogus/><Other Condition='0'/>"),
              nullptr);
    // The variable is expanded, the slashes are corrected and the trailing space is cut.
    EXPECT_EQ(file_, "C:\\App\\bin\\setup.exe");
    // PATH has no value but stays because of KeepCurrent; EXTRA lacks both and is dropped, as is
    // the entry without a name.
    ASSERT_EQ(params_.environment.size(), 2u);
    EXPECT_EQ(params_.environment[0].flags, RunEnvironmentEntry::kKeepCurrent | RunEnvironmentEntry::kPrepend);
    EXPECT_FALSE(params_.environment[0].value.has_value());
    EXPECT_EQ(params_.environment[1].name, "HOME");
    EXPECT_EQ(params_.environment[1].value, "C:\\App");
    ASSERT_EQ(params_.redirections.size(), 2u);
    EXPECT_EQ(params_.redirections[0].stream, RunRedirection::kStandardOutput);
    EXPECT_EQ(params_.redirections[0].fileName, "C:\\App\\out.log");
    EXPECT_EQ(params_.redirections[1].destination, RunRedirection::kDiscard);
    // An empty Argument is kept as an empty string, so the program still receives it in its place.
    EXPECT_EQ(params_.arguments, (std::vector<std::string>{"-a C:\\App", ""}));
    EXPECT_EQ(params_.errorMode, 0x8003u);
    EXPECT_EQ(params_.errorModeSet, 1);
    for (const char* warning :
         {"WARNING: [RunProgramEx] [RunProgramEx] -1: Environment variable tag is missing a value",
          "Could not expand environment variable name: <unknown>", "Specified pipe destination is not supported: socket",
          "Unknown pipe type tty", "Pipes require \"Type\" attribute", "Invalid or no pipe destination file name provided",
          "WARNING: Unrecognized child tag in RunProgramEx encountered (Bogus)"})
        EXPECT_TRUE(logHas(warning)) << warning << "\n" << log.text;
    // A child whose condition is 0 is skipped before its name is looked at, so it gives no
    // warning.
    EXPECT_FALSE(logHas("(Other)"));
}

TEST_F(RunProgramEx, TheErrorModeIsAHexadecimalNumber) {
    ASSERT_EQ(read("<SystemErrorHandling>10</SystemErrorHandling><SystemErrorHandling>zz</SystemErrorHandling>"
                   "<SystemErrorHandling/>"),
              nullptr);
    // Read in base 16, 10 gives 16. The two faulty elements after it only warn and leave that
    // value in place.
    EXPECT_EQ(params_.errorMode, 16u);
    EXPECT_TRUE(logHas("WARNING: SystemErrorHandling data must be a number"));
    EXPECT_TRUE(logHas("WARNING: SystemErrorHandling requires node data"));
}

TEST_F(RunProgramEx, OnlyTheCodedErrorsStopTheReading) {
    // An empty FileName ends the reading with -3, so the Argument after it is never reached.
    ASSERT_NE(read("<FileName/><Argument>after</Argument>"), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error_), -3);
    EXPECT_TRUE(params_.arguments.empty());
    // The first chain is released before error_ is used for a second reading.
    KUtils::releaseError(error_);
    // The index 9999 belongs to no element of this small description, which gives -1.
    EXPECT_NE(readRunProgramEx(error_, installer, params_, file_, 9999), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error_), -1);
    EXPECT_EQ(file_, "C:\\Given.exe");
}

TEST_F(RunProgramEx, AFailedRunWithoutArgumentsReportsTheFileAlone) {
    KUtils::ErrorRecord* error = nullptr;
    RunProgramDesc desc;
    desc.file = "C:\\Tools\\missing.exe";
    runProgramAndReport(error, installer, desc, nullptr, nullptr, 0, "RunProgram", false);
    KUtils::releaseError(error);
    // Without arguments the quotes hold the file name alone, with no space left over from joining
    // the two.
    EXPECT_FALSE(logHas("\" C:\\Tools\\missing.exe\""));
    EXPECT_TRUE(logHas("the file specified.) \"C:\\Tools\\missing.exe\"")) << log.text;
}

} // namespace
