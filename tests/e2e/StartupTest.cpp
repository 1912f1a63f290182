// The installer's start-up as a person sees it: exit codes and messages of the runs that end before the
// dialogs, the usage text and the debug log.
#include "tests/e2e/InstallerRun.h"

#include "platform/InstructionSets.h"
#include "platform/Security.h"

#include <gmock/gmock.h>

#include <fstream>
#include <regex>

namespace {

using testing::HasSubstr;
using testing::Not;

// The tests below drive a real installer run through this fixture and judge it by exit code,
// standard output, standard error and the files it leaves on the machine.
class Startup : public InstallerRun {};

TEST_F(Startup, TestRunExitsZeroAndCreatesNothing) {
    const std::string installer = buildInstaller();
    // Taken after the build, because buildInstaller itself puts setup.exe on the machine's drive
    // C.
    const std::set<std::string> before = machineTree();
    // Debugging is asked for on purpose: even then a test run may leave no log behind, which the
    // comparison of the two trees would show.
    const Result run = runInstaller({"-debug=3", "-testRun"}, installer);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(machineTree(), before);
}

TEST_F(Startup, HelpPrintsTheUsageAsAdministrator) {
    const Result basic = runInstaller({"-help"});
    EXPECT_EQ(basic.code, 0) << basic.err;
    EXPECT_THAT(basic.out, HasSubstr("Usage:\r\n    installer {<option>}\r\nwhere option (case-insensitive) is one"));
    EXPECT_THAT(basic.out, HasSubstr("    -gui=0/1 - specifies if a Graphic User Interface will be used or a command"));
    // The plain help leaves out the advanced options; -bin appears only at the second level, asked
    // for below.
    EXPECT_THAT(basic.out, Not(HasSubstr("-bin=<filename>")));
    // Without a display the run shows no window, and the toolkit is not asked to start at all.
    EXPECT_THAT(basic.err, Not(HasSubstr("GTK")));

    const std::string installer = buildInstaller();
    // -H=2 is the short name in upper case, so this also covers the case-insensitive matching that
    // the usage promises. The usage names the program by its own file, hence setup.exe here and
    // installer above.
    const Result advanced = runInstaller({"-H=2"}, installer);
    EXPECT_EQ(advanced.code, 0) << advanced.err;
    EXPECT_THAT(advanced.out, HasSubstr("Usage:\r\n    setup.exe {<option>}"));
    EXPECT_THAT(advanced.out, HasSubstr("    -bin=<filename> - binary image containing compressed installation data"));
}

TEST_F(Startup, HelpIsRefusedWithoutAdministratorRights) {
    // Without this setting the run would print the usage, so a failure to store it ends the test
    // at once.
    ASSERT_EQ(machine_->settings().setFlag(Platform::MachineSetting::kAdministratorWithdrawn, true), 0u);
    const Result run = runInstaller({"-help"});
    EXPECT_EQ(run.code, 255);
    EXPECT_THAT(run.err, HasSubstr("This program requires administrator access.\nPlease restart with elevated rights."));
    EXPECT_THAT(run.out, Not(HasSubstr("Usage:")));
}

TEST_F(Startup, AnInstallerWithoutPackageSaysSo) {
    // No installer is passed to runInstaller, so the program starts without a package attached.
    const Result run = runInstaller({"-gui=0"});
    EXPECT_EQ(run.code, 254);
    EXPECT_THAT(run.out, HasSubstr("[Tarvo Group Installer Error]\nThe installer is missing the installer binary and "
                                   "has none specified on the command line."));
}

TEST_F(Startup, ADamagedInstallerFailsItsChecksumUnlessGivenWithBin) {
    const std::string installer = buildInstaller();
    // Read while the file is still intact; the second run needs it for -binaryOffset.
    const std::string offset = packageOffset(installer);
    std::string bytes = readHostFile("drive_c/build/setup.exe");
    // The last occurrence is wanted, since the same text may also stand earlier in the file. If it
    // were missing, npos + 7 would wrap round to 6 and a byte of the program would be changed
    // instead, hence the assertion below.
    const std::size_t trailer = bytes.rfind("v3sum: ");
    ASSERT_NE(trailer, std::string::npos);
    // The marker is seven characters long, so the digest starts at trailer + 7. XOR with a value
    // other than zero changes the byte whatever it was: 0x00 becomes 0x5A and 0x5A becomes 0x00.
    bytes[trailer + 7] = char(bytes[trailer + 7] ^ 0x5A);  // the first byte of the stored digest
    writeHostFile("drive_c/build/setup.exe", bytes);
    const Result run = runInstaller({"-gui=0"}, installer);
    EXPECT_EQ(run.code, 253);
    EXPECT_THAT(run.out,
                HasSubstr("The checksum of the installation does not match. This could indicate a broken download."));

    // Named with -bin, a file is taken as it is: the run gets as far as the dialogs.
    const Result named = runInstaller({"-gui=0", "-bin=" + installer, "-binaryOffset=" + offset});
    EXPECT_TRUE(reachedTheDialogs(named)) << named.out << named.err;
    EXPECT_THAT(named.out, Not(HasSubstr("checksum")));
}

TEST_F(Startup, AProcessorWithoutTheRequiredSetsIsRefused) {
    ASSERT_EQ(machine_->settings().set(Platform::MachineSetting::kMissingInstructionSets, "48"), 0u);
    // The refusal has to come with and without -gui=0. A missing package also ends with 254, so
    // the exact text on standard error is what tells the two apart.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-gui=0"}}) {
        const Result run = runInstaller(arguments);
        EXPECT_EQ(run.code, 254);
        EXPECT_EQ(run.err, "Incompatible CPU detected! Missing instruction sets: SSE4.1, SSE4.2\n");
    }
}

TEST_F(Startup, AnOptionValueThatCannotBeUsedEndsWithItsPosition) {
    // Positions count from 1: -auto is 1 and -GUI=yes is 2. The exit code is that same number.
    const Result gui = runInstaller({"-auto", "-GUI=yes"});
    EXPECT_EQ(gui.code, 2);
    EXPECT_EQ(gui.err, "Invalid value set to parameter 2 (GUI)\n");
    // The bad value is the third argument, so the code is 3, although this message names the
    // option instead of its position.
    const Result debug = runInstaller({"-gui=0", "-quiet", "-debug=loud"});
    EXPECT_EQ(debug.code, 3);
    EXPECT_EQ(debug.err, "Invalid value set to argument -debug parameter\n");
    EXPECT_THAT(debug.out, HasSubstr("Installer debug log file:"));  // opened all the same
}

TEST_F(Startup, AnUnknownOptionIsAcceptedWithoutAnArgumentFilter) {
    const std::string installer = buildInstaller();
    const Result run = runInstaller({"-gui=0", "-colour=blue"}, installer);
    EXPECT_TRUE(reachedTheDialogs(run)) << run.out << run.err;
}

TEST_F(Startup, ABareFirstWordIsACommandLineThatCannotBeParsed) {
    // The valid option after the bare word does not rescue the line; the run ends with the parse
    // error alone on standard error.
    const Result run = runInstaller({"setup.xml", "-gui=0"});
    EXPECT_EQ(run.code, 255);
    EXPECT_EQ(run.err, "ERROR: Command line couldn't be parsed. Exiting!\n");
}

TEST_F(Startup, ARelativeConfigurationFileStartsFromTheFolderTheInstallerWasStartedIn) {
    const std::string installer = buildInstaller();
    // A folder of the host, outside the machine: relative paths of the installation itself never start there.
    const std::filesystem::path work = std::filesystem::path(folder_) / "work";
    std::filesystem::create_directories(work);
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // written out and closed before the installer reads it.
    std::ofstream(work / "answers.xml")
        << "<DefValues><Value Name=\"INSTALLDIR\" DataType=\"value\">C:\\FromConfig</Value></DefValues>";
    // The last argument is the folder the run starts in, a host folder given as a path on drive Z.
    // -debug=2 is needed for the log that is read below.
    const Result run = runInstaller({"-configFile=answers.xml", "-debug=2"}, installer, onDriveZ(work.string()));
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("Automatic installation was successful!\n"));
    // The log's name holds the time and is not known here, so everything in the temporary folder
    // is joined and searched.
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(host(tempFolder())))
        log += readHostFile(tempFolder() + "/" + entry.path().filename().string());
    // Success alone could also come from a default folder; only this value shows that answers.xml
    // was found and read.
    EXPECT_THAT(log, HasSubstr("[INSTALLDIR] = \"C:\\FromConfig\""));
}

TEST_F(Startup, AnUnpackFolderOnTheHostThatThePersonNamedMayBeWritten) {
    const std::string installer = buildInstaller();
    const std::filesystem::path folder = std::filesystem::path(folder_) / "unpacked";  // outside the machine
    std::filesystem::create_directories(folder);
    // The same setting makes -help fail with 255, so this run shows that unpacking gets by without
    // the rights.
    machine_->settings().setFlag(Platform::MachineSetting::kAdministratorWithdrawn, true);  // not asked for
    const Result run = runInstaller({"-unpackInstall=" + folder.string()}, installer);
    EXPECT_THAT(run.err, Not(HasSubstr("extraction")));
    EXPECT_THAT(run.err, Not(HasSubstr("administrator")));
    // The package's file is unpacked there, and the write test leaves nothing of its own behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // One expected name means the unspecified order of the directory listing does not matter. A
    // leftover of the write test would be a second entry and fail the comparison.
    EXPECT_EQ(names, std::vector<std::string>{"readme.txt"});
}

TEST_F(Startup, DebugLevelTwoWritesTheDatedLogWithTheStartupLines) {
    const std::string installer = buildInstaller();
    const Result run = runInstaller({"-debug=2", "-gui=0"}, installer);
    EXPECT_TRUE(reachedTheDialogs(run)) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("Installer debug log file:\n\tC:\\Users\\"));
    std::string log;
    std::string name;
    // The loop keeps the last entry it meets, which is the log when the folder holds nothing else.
    // With an empty folder the name stays empty and the pattern below fails.
    for (const auto& entry : std::filesystem::directory_iterator(host(tempFolder()))) {
        name = entry.path().filename().string();
        log = readHostFile(tempFolder() + "/" + name);
    }
    // The whole name has to match: four digits and then four groups of two, as in
    // installer_debug_2024_03_09_14_05.log.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(installer_debug_\d{4}_\d\d_\d\d_\d\d_\d\d\.log)"))) << name;
    EXPECT_THAT(run.out, HasSubstr(name));
    // Each text is searched for by itself, so their order in the log is not checked. Lines in the
    // log end in \r\n, while the console output above ends in \n.
    for (const char* line : {"Running commonMain()\r\n", "Installer build: ", "Parsing command line arguments\r\n",
                             "Installation command line arguments (2):\r\n", "  [ARG 00] -debug=2\r\n",
                             "  [ARG 01] -gui=0\r\n", "Checksum successfully verified.\r\n",
                             "Starting installation UI\r\n", "(Un)Installation finished (res=0)\r\n"})
        EXPECT_THAT(log, HasSubstr(line));
    // A day below ten may be padded with a space, so both "Jan  5 2024, 10:20:30" and "Jan 15
    // 2024, 10:20:30" match.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(Installer build: [0-9a-f]{8} from \w{3} [ \d]\d \d{4}, \d\d:\d\d:\d\d)")))
        << log;
}

} // namespace
