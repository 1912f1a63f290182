// The installer's two kinds of command-line overrides, run as a person would: rules packed into the
// executable by installer-pack, and the description's CommandLineOverrides; and the VARIABLE_ options.
#include "tests/e2e/InstallerRun.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

class Overrides : public InstallerRun {
protected:
    // The text of the one debug log of the machine's temporary folder.
    std::string debugLog() {
        std::string log;
        // Joins the content of every entry in the folder, so the result is one log only while
        // nothing else lies there.
        for (const auto& entry : std::filesystem::directory_iterator(host(tempFolder())))
            log += readHostFile(tempFolder() + "/" + entry.path().filename().string());
        return log;
    }
};

// How a console run that gets past the start-up ends: with its one dialog shown, exit code 0.
constexpr int kReachedTheDialogs = 0;

TEST_F(Overrides, AnInstallerPackedWithRulesBehavesAsIfTheImpliedOptionsWereGiven) {
    struct Case {
        const char* rule;
        std::vector<std::string> commandLine;
        int code;
        const char* output;  // in standard output (code 0) or standard error
    };
    // A rule reads condition:implied options. An empty condition applies to every run; names in a
    // list are alternatives, so quiet,auto matches -quiet=0 without -auto, whatever the value. A
    // condition with a value looks at the last such option: -gui=1 -gui=0 matches gui=0, the
    // reverse order does not. Names and values match in any case, as -AUTO and setup.xml show.
    const Case cases[] = {
        {":help", {}, 0, "Usage:"},
        {"auto:help", {"-AUTO"}, 0, "Usage:"},
        {"auto:help", {"-gui=0"}, kReachedTheDialogs, "* Tarvo Group installer"},
        {"quiet,auto:help=2", {"-quiet=0"}, 0, "-bin=<filename>"},
        {"gui=0:help", {"-gui=1", "-gui=0"}, 0, "Usage:"},
        // The last -gui wins: a graphical run, which finds no display here.
        {"gui=0:help", {"-gui=0", "-gui=1"}, 255, "The graphical interface cannot start"},
        {"gui=0:help", {"-gui"}, 255, "The graphical interface cannot start"},
        {"configFile=Setup.XML:help", {"-gui=0", "-configfile=setup.xml"}, 0, "Usage:"},
        {":backup=no", {"-gui=0"}, 254, "Invalid value set to parameter backup from override (value: no)"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.rule);
        // The rules are part of the executable, so each case packs its own.
        const std::string installer = buildInstaller(description(), {item.rule});
        const Result run = runInstaller(item.commandLine, installer);
        EXPECT_EQ(run.code, item.code) << run.err;
        EXPECT_THAT(item.code == 0 ? run.out : run.err, HasSubstr(item.output));
    }
    // Reads the executable the last round left, whose single rule is :backup=no; its empty
    // condition is listed as always.
    const Result listed = pack({"list", "C:\\build\\setup.exe"});
    EXPECT_THAT(listed.out, HasSubstr("override 1: always: -backup=no\n"));
}

TEST_F(Overrides, AnOverrideWinsOverTheSameOptionOnTheCommandLine) {
    // One rule with two implied options: -help meets the condition and is then itself turned off,
    // and gui=0 makes it a console run. The log therefore counts 2 overrides, one for each option.
    const std::string installer = buildInstaller(description(), {"help:help=0,gui=0"});
    const Result run = runInstaller({"-help", "-debug=2"}, installer);
    EXPECT_EQ(run.code, kReachedTheDialogs);
    // The exit code cannot tell the two outcomes apart, since showing the usage also ends with 0.
    EXPECT_THAT(run.out, Not(HasSubstr("Usage:")));
    const std::string log = debugLog();
    EXPECT_THAT(log, HasSubstr("Evaluating command line overrides (count: 2)\r\n"));
    EXPECT_THAT(log, HasSubstr("  [Override]: -help=0\r\n"));
    EXPECT_THAT(log, HasSubstr("  [Override]: -gui=0\r\n"));
}

TEST_F(Overrides, VariableOptionsSetTheVariablesOfTheModel) {
    const std::string installer = buildInstaller();
    // The part after VARIABLE_ names the variable. INSTALLDIR replaces a value, which the log
    // repeats in brackets, and FLAG, given without one, becomes 1.
    const Result run = runInstaller({"-gui=0", "-debug=2", "-VARIABLE_INSTALLDIR=C:\\Other Place",
                                     "-VARIABLE_NEWONE=x", "-VARIABLE_FLAG"},
                                    installer);
    EXPECT_EQ(run.code, kReachedTheDialogs) << run.err;
    const std::string log = debugLog();
    EXPECT_THAT(log, HasSubstr("  [INSTALLDIR] = \"C:\\Other Place\" (C:\\Tiny)\r\n"));
    EXPECT_THAT(log, HasSubstr("  [NEWONE] = \"x\""));
    EXPECT_THAT(log, HasSubstr("  [FLAG] = \"1\""));
}

TEST_F(Overrides, TheDescriptionsFilterRejectsArgumentsItDoesNotKnow) {
    const std::string installer = buildInstaller(description(
        "  <CommandLineOverrides>\n"
        "    <Filter><Arg>gui</Arg><Arg>debug</Arg><Arg>binaryOffset</Arg><Title>Tiny Viewer setup</Title>"
        "<Body>This installer does not know:</Body></Filter>\n"
        "  </CommandLineOverrides>\n"));
    // The filter compares names by exact case: debug is listed, yet -Debug is refused. -bin is not
    // listed either but passes. The message names the refused arguments in command-line order,
    // without their values.
    const Result rejected =
        runInstaller({"-gui=0", "-colour=blue", "-bin=" + installer, "-binaryOffset=" + packageOffset(installer), "-Debug"});
    EXPECT_EQ(rejected.code, 254);
    EXPECT_THAT(rejected.out, HasSubstr("[Tiny Viewer setup]\nThis installer does not know:\n  colour, Debug\n"));
    const Result accepted = runInstaller({"-gui=0", "-debug"}, installer);
    EXPECT_EQ(accepted.code, kReachedTheDialogs);
}

TEST_F(Overrides, TheDescriptionsArgumentsPrintVerifyAndDemand) {
    const std::string installer = buildInstaller(description(
        "  <CommandLineOverrides>\n"
        "    <Argument Name=\"version\" ShortName=\"v\" Action=\"print\" ExitCode=\"0\" Details=\"untitled\">"
        "Tiny Viewer 1.0</Argument>\n"
        "    <Argument Name=\"edition\" Action=\"verify\" Values=\"home;pro\" ExitCode=\"9\" Details=\"required\">"
        "<Title>Edition</Title><Body>Give -edition=home or -edition=pro</Body></Argument>\n"
        "  </CommandLineOverrides>\n"));
    // The short name v matches -V. The required edition is missing here too, yet only the version
    // text comes out, so the print argument ends the run before edition is demanded.
    const Result version = runInstaller({"-V", "-gui=0"}, installer);
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "Tiny Viewer 1.0\n");
    // Details required makes a missing argument fail like a wrong value, with the argument's own
    // exit code 9.
    const Result missing = runInstaller({"-gui=0"}, installer);
    EXPECT_EQ(missing.code, 9);
    EXPECT_EQ(missing.out, "[Edition]\nGive -edition=home or -edition=pro\n");
    const Result wrong = runInstaller({"-gui=0", "-edition=server"}, installer);
    EXPECT_EQ(wrong.code, 9);
    // Both the name and the value match in any case: Pro is accepted for pro.
    const Result right = runInstaller({"-gui=0", "-EDITION=Pro"}, installer);
    EXPECT_EQ(right.code, kReachedTheDialogs) << right.err;
}

TEST_F(Overrides, HelpShowsTheUsageAfterTheDescriptionsOverrides) {
    const std::string installer = buildInstaller(description(
        "  <CommandLineOverrides><Filter><Arg>gui</Arg></Filter></CommandLineOverrides>\n"));
    // The filter knows only gui, so -help itself is refused with 254 before the usage could be
    // shown.
    const Result run = runInstaller({"-help"}, installer);
    EXPECT_EQ(run.code, 254);
    EXPECT_THAT(run.out, Not(HasSubstr("Usage:")));
}

} // namespace
