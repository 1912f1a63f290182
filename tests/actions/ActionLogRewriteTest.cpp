/*
 * Checks how ActionLog::rewriteLogVariables swaps the variable section of an existing log for the
 * installer's present variables. Each test writes a log to the temporary machine, calls the
 * rewrite through a helper that turns an InstallerError into its message, and compares the file
 * byte for byte. An empty message means success, so the log has to be read back to see what
 * changed.
 */
#include "actions/ActionLog.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Exceptions.h"
#include "tests/actions/ActionLogTestSupport.h"

namespace {

// The message of the InstallerError that the rewrite throws, or "" when it succeeds.
std::string rewrite(Installer& installer) {
    try {
        ActionLog::rewriteLogVariables(installer);
    } catch (const InstallerError& error) {
        return error.getMessage();
    }
    return "";
}

} // namespace

using ActionLogRewrite = ActionLogMachine;

TEST_F(ActionLogRewrite, ReplacesTheVariableSectionAndCopiesEveryOtherLine) {
    // The path C:\VARIOUS\a.txt holds the letters VAR, so a rewrite that looked for them anywhere
    // in a line, not at its start, would lose this FILE record.
    writeHostFile(kLogHost, "C:\\App\\install.xml\r\nC:\\App\\backup.bak\r\nNUMVARS\t2\r\nVAR\tOLD\t1\r\n"
                            "VAR\tAPPDIR\tC:\\Old\r\nFILE\tCREATE\tC:\\VARIOUS\\a.txt\r\nDIR\t1\tC:\\App\\\r\n");
    installer.getVariableManager()->setValue("APPDIR", "C:\\App");
    EXPECT_EQ(rewrite(installer), "");
    EXPECT_EQ(readHostFile(kLogHost), "C:\\App\\install.xml\r\nC:\\App\\backup.bak\r\nNUMVARS\t1\r\n"
                                      "VAR\tAPPDIR\tC:\\App\r\nFILE\tCREATE\tC:\\VARIOUS\\a.txt\r\nDIR\t1\tC:\\App\\\r\n");
    EXPECT_FALSE(hostExists("drive_c/App/templog.log"));
}

TEST_F(ActionLogRewrite, AVariableLineLongerThanAReadBufferIsSkippedWhole) {
    const std::string longValue(1500, 'v');
    const std::string longName(1000, 'N');
    // The VAR line comes to 4 + 1000 + 1 + 1500 = 2505 bytes before its line end. If only the
    // first buffer of it were skipped, the rest would be copied as a line of its own.
    writeHostFile(kLogHost, "C:\\d.xml\r\nC:\\b.bak\r\nNUMVARS\t1\r\nVAR\t" + longName + "\t" + longValue +
                                "\r\nFILE\tCREATE\tC:\\App\\a.txt\r\n");
    installer.getVariableManager()->setValue("A", "1");
    EXPECT_EQ(rewrite(installer), "");
    EXPECT_EQ(readHostFile(kLogHost), "C:\\d.xml\r\nC:\\b.bak\r\nNUMVARS\t1\r\nVAR\tA\t1\r\nFILE\tCREATE\tC:\\App\\a.txt\r\n");
}

TEST_F(ActionLogRewrite, FailuresLeaveTheLogAsItWasAndNothingBesideIt) {
    // The second log has variables but no line after them, and fails with the same message as a
    // log without NUMVARS.
    const struct {
        const char* log;
        const char* message;
    } cases[] = {
        {"C:\\d.xml\r\nC:\\b.bak\r\nFILE\tCREATE\tC:\\a\r\n", "ERROR: No variables in action file"},
        {"C:\\d.xml\r\nC:\\b.bak\r\nNUMVARS\t1\r\nVAR\tA\t1\r\n", "ERROR: No variables in action file"},
    };
    for (const auto& failing : cases) {
        writeHostFile(kLogHost, failing.log);
        EXPECT_EQ(rewrite(installer), failing.message);
        EXPECT_EQ(readHostFile(kLogHost), failing.log);
        EXPECT_FALSE(hostExists("drive_c/App/templog.log"));
    }
    std::filesystem::remove(host(kLogHost));
    EXPECT_EQ(rewrite(installer), "ERROR: Opening action file (C:\\App\\install.log)");

    // Unlike the fixture's installer, this one has parsed no description, so there is no log name
    // to open.
    Wini unnamed(true);
    EXPECT_EQ(rewrite(unnamed), "ERROR: Obtaining install actionlog filename");
}
