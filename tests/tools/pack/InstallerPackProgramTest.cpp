// End to end: the installer-pack program itself, started as its own process beside this test program.
#include "core/PString.h"
#include "core/SystemUtilsProcess.h"
#include "platform/CommandPipe.h"
#include "tests/tools/pack/PackSampleSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;

// Covers what in-process tests cannot: the command line as the program receives it, its real exit
// code and what it prints. The sample files under C:\sample come from the base fixture.
class InstallerPackProgramTest : public PackSample {
protected:
    // Runs the program with a Windows command line of arguments; gives its exit code and standard output.
    int runProgram(const std::string& arguments, std::string& output) {
        PString* folder = nullptr;
        KUtils::getProcessImageDir(folder);
        // A null text becomes an empty string, since building a std::string from a null pointer is
        // undefined. The copy is made before the PString is released.
        const std::string program = std::string(PString::text(folder) ? PString::text(folder) : "") + "\\installer-pack";
        PString::release(folder);
        // The quotes keep a program folder with spaces in it as one argument.
        std::FILE* pipe = Platform::openCommandPipe("\"" + program + "\" " + arguments, "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot start " << program;
            return -1;
        }
        char buffer[4096];
        output.clear();
        // Reads until fread returns 0, so the output is complete and the child cannot stay blocked
        // on a full pipe when the pipe is closed.
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        return Platform::closeCommandPipe(pipe);
    }
};

TEST_F(InstallerPackProgramTest, BuildsListsAndExtractsASample) {
    // The inner installer is built first, into the folder of the outer description, because the
    // second build packs it as an embedded installation.
    std::string output;
    ASSERT_EQ(runProgram("build -s C:\\sample\\stub.exe -d C:\\sample\\inner\\install.xml -o C:\\sample\\outer\\inner.exe "
                         "--data solid --no-check",
                         output),
              0);
    ASSERT_EQ(runProgram("build --stub C:\\sample\\stub.exe --description C:\\sample\\outer\\install.xml "
                         "--output C:\\sample\\setup.exe --data solid --stripes 3 --no-check",
                         output),
              0);
    EXPECT_THAT(output, HasSubstr("wrote C:\\sample\\setup.exe"));

    ASSERT_EQ(runProgram("list C:\\sample\\setup.exe", output), 0);
    EXPECT_THAT(output, HasSubstr("checksum verified"));
    EXPECT_THAT(output, HasSubstr("binapp.exe"));
    // If "embed " is missing, the inner find returns npos and the outer search from there gives
    // npos too, so one check covers both. The number starts 10 characters on, the length of "at
    // offset ", and stoll stops at the first character that is no digit.
    const std::size_t at = output.find("at offset ", output.find("embed "));
    ASSERT_NE(at, std::string::npos) << output;
    const std::string nested = std::to_string(std::stoll(output.substr(at + 10)));

    ASSERT_EQ(runProgram("extract C:\\sample\\setup.exe --all -o \"C:\\extracted files\"", output), 0);
    for (const auto& [alias, bytes] : expectedFiles())
        EXPECT_EQ(readHostFile("drive_c/extracted files/" + alias), bytes) << alias;
    // With the offset from the listing, extract reads the package nested inside setup.exe without
    // unpacking the outer one first.
    ASSERT_EQ(runProgram("extract C:\\sample\\setup.exe --offset " + nested + " filesx.txt -o C:\\inner", output), 0);
    EXPECT_EQ(readHostFile("drive_c/inner/filesx.txt"), "inner file\n");

    EXPECT_EQ(runProgram("extract C:\\sample\\setup.exe missing.txt -o C:\\inner", output), Pack::kExitPackage);
    EXPECT_EQ(runProgram("frobnicate", output), Pack::kExitUsage);
    ASSERT_EQ(runProgram("--help", output), 0);
    EXPECT_THAT(output, HasSubstr("Exit codes:"));
}

} // namespace
