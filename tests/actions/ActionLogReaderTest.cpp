#include "actions/ActionLogReader.h"

#include <gtest/gtest.h>

#include <string>

#include "actions/ActionLog.h"
#include "tests/actions/ActionLogTestSupport.h"
#include "tests/actions/RegistryTestMachine.h"

namespace {

std::string lineAt(const PStringArray& list, int32_t index) {
    return index < list.count && PString::text(list[index]) ? PString::text(list[index]) : "<none>";
}

std::string valueOf(Installer& installer, const char* name) {
    char value[1560] = "<unset>";
    installer.getVariableManager()->getValue(name, value, sizeof value);
    return value;
}

} // namespace

using ActionLogReading = ActionLogMachine;

TEST_F(ActionLogReading, ALogWrittenByTheWriterIsReadBackKindByKindWithItsVariables) {
    installer.getVariableManager()->setValue("APPDIR", "C:\\App");
    installer.getVariableManager()->setValue("EMPTY", "");
    installer.getVariableManager()->setValue("SPACED", "value ");
    {
        writeHostFile("drive_c/App/.keep", "");
        PFileConsole& sink = installer.actionLogSink();
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(ActionLog::openSink(error, sink, kLogPath, ActionLog::kOpenNew), nullptr);
        ActionLog::writeHeader(error, sink, "C:\\App\\install.xml", "C:\\App\\backup.bak");
        ActionLog::writeLogVariables(installer, sink);
        ActionLog::writeRecord(error, sink, ActionLog::kDirectory, {"1", "C:\\App\\"});
        ActionLog::writeRecord(error, sink, ActionLog::kFile, {"CREATE", "C:\\App\\app.exe"});
        ActionLog::writeRecord(error, sink, ActionLog::kModifyFile, {"ADDAFTER", "C:\\App\\a.txt", "C:\\m.txt"});
        ActionLog::writeRecord(error, sink, ActionLog::kEnvironment, {"CREATE", "APP_HOME"});
        ActionLog::writeRecord(error, sink, ActionLog::kIni, {"NONE"});
        ActionLog::writeRecord(error, sink, ActionLog::kShortcut, {"CREATE", "C:\\App\\App.lnk"});
        ActionLog::writeRecord(error, sink, ActionLog::kFirewall, {"APP", "C:\\App\\app.exe"});
        sink.close(error);
        // Registry actions that run after the installation append to the finished log.
        ASSERT_EQ(ActionLog::openSink(error, sink, kLogPath, ActionLog::kOpenAppend), nullptr);
        ActionLog::writeRecord(error, sink, ActionLog::kRegistryKey, {"2", "HKEY_CURRENT_USER", "Software\\A"});
        ActionLog::writeRecord(error, sink, ActionLog::kRegistryValue, {"HKEY_CURRENT_USER", "Software\\A", "V"});
        sink.close(error);
        ASSERT_EQ(error, nullptr);
    }
    Wini reader(true);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(reader.parseInstallationLog(error, kLogPath), nullptr);
    const ParsedActionLog& log = reader.parsedActionLog();
    EXPECT_TRUE(reader.isUninstallMode());
    EXPECT_STREQ(PString::text(log.descriptionPath), "C:\\App\\install.xml");
    EXPECT_STREQ(PString::text(log.backupPath), "C:\\App\\backup.bak");
    EXPECT_EQ(log.parserValue, 12);
    EXPECT_EQ(log.variables.count, 3);
    EXPECT_EQ(lineAt(log.directories, 0), "DIR\t1\tC:\\App\\");
    EXPECT_EQ(lineAt(log.files, 0), "FILE\tCREATE\tC:\\App\\app.exe");
    EXPECT_EQ(log.files.count, 1);
    EXPECT_EQ(lineAt(log.modifyFile, 0), "MODIFYFILE\tADDAFTER\tC:\\App\\a.txt\tC:\\m.txt");
    EXPECT_EQ(lineAt(log.environment, 0), "ENV\tCREATE\tAPP_HOME");
    EXPECT_EQ(lineAt(log.ini, 0), "INI\tNONE");
    EXPECT_EQ(lineAt(log.shortcuts, 0), "SHORTCUT\tCREATE\tC:\\App\\App.lnk");
    EXPECT_EQ(lineAt(log.firewall, 0), "FIREWALL\tAPP\tC:\\App\\app.exe");
    EXPECT_EQ(lineAt(log.registryKeys, 0), "REGKEY\t2\tHKEY_CURRENT_USER\tSoftware\\A");
    EXPECT_EQ(lineAt(log.registryValues, 0), "REGVAL\tHKEY_CURRENT_USER\tSoftware\\A\tV");

    ASSERT_EQ(reader.initValuesFromLogFile(error), nullptr);
    EXPECT_EQ(valueOf(reader, "APPDIR"), "C:\\App");
    EXPECT_EQ(valueOf(reader, "EMPTY"), "");
    EXPECT_EQ(valueOf(reader, "SPACED"), "value"); // trailing white space is lost
    char value[64] = {};
    EXPECT_EQ(reader.parseLogVariables(kLogPath, "APPDIR", value, sizeof value), 1);
    EXPECT_STREQ(value, "C:\\App");
}

TEST_F(ActionLogReading, LinesAreTrimmedAndSortedByTheFirstKindWordTheyBeginWith) {
    writeHostFile(kLogHost, "  C:\\d.xml  \r\nC:\\b.bak\r\nNUMVARS\t1\r\nVAR\tA\t1\r\n\r\n"
                            "   FILE\tCREATE\tC:\\x\r\nFILES\tlonger word\r\nMODIFYFILE\tADDAFTER\tC:\\t\tC:\\s\r\n"
                            "NUMVARS\t9\r\nUNKNOWN\tline\r\nDIR\t1\tC:\\x\\");
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(installer.parseInstallationLog(error, kLogPath), nullptr);
    const ParsedActionLog& log = installer.parsedActionLog();
    EXPECT_STREQ(PString::text(log.descriptionPath), "C:\\d.xml");
    EXPECT_EQ(lineAt(log.files, 0), "FILE\tCREATE\tC:\\x");
    EXPECT_EQ(lineAt(log.files, 1), "FILES\tlonger word");
    EXPECT_EQ(log.modifyFile.count, 1);
    EXPECT_EQ(lineAt(log.directories, 0), "DIR\t1\tC:\\x\\");
    EXPECT_EQ(log.parserValue, 5);
}

TEST_F(ActionLogReading, ALongLineIsOneRecordNeverTwo) {
    // Read in pieces, the tail of this field would be a FILE record of its own, naming C:\Windows.
    const std::string field = std::string(ActionLog::kLineBufferSize - 12, 'x') + "FILE\tCREATE\tC:\\Windows";
    writeHostFile(kLogHost, "C:\\d.xml\r\nC:\\b.bak\r\nNUMVARS\t0\r\nINI\tCREATE\tC:\\a.ini\tS\tK\t" + field + "\r\n");
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(installer.parseInstallationLog(error, kLogPath), nullptr);
    const ParsedActionLog& log = installer.parsedActionLog();
    EXPECT_EQ(log.files.count, 0);
    EXPECT_EQ(lineAt(log.ini, 0), "INI\tCREATE\tC:\\a.ini\tS\tK\t" + field);
    EXPECT_EQ(log.parserValue, 1);
}

TEST_F(ActionLogReading, APathThatIsMissingOrDoesNotOpenFailsWithTheReadersMessages) {
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_NE(installer.parseInstallationLog(error, ""), nullptr);
    EXPECT_STREQ(error->source, "Installer::parseInstallationLog");
    EXPECT_EQ(error->code, -1);
    EXPECT_STREQ(error->message, "The path to the installation log is nullptr or empty");
    KUtils::releaseError(error);
    EXPECT_NE(installer.parseInstallationLog(error, "C:\\App\\missing.log"), nullptr);
    EXPECT_EQ(std::string(error->message).rfind("Failed to open the uninstallation log file: C:\\App\\missing.log (error: ", 0), 0u)
        << error->message;
    EXPECT_FALSE(installer.isUninstallMode());
    KUtils::releaseError(error);
}

TEST_F(ActionLogReading, VariablesNeedAParsedLogAndStopAtALineWithoutAName) {
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_NE(installer.initValuesFromLogFile(error), nullptr);
    EXPECT_STREQ(error->message, "ERROR: Could not initialize values from log file, because the log is not parsed!");
    KUtils::releaseError(error);

    writeHostFile(kLogHost, "C:\\d.xml\r\nC:\\b.bak\r\nNUMVARS\t3\r\nVAR\tFIRST\t1\r\nVAR\r\nVAR\tLAST\t3\r\n");
    ASSERT_EQ(installer.parseInstallationLog(error, kLogPath), nullptr);
    EXPECT_NE(installer.initValuesFromLogFile(error), nullptr);
    EXPECT_STREQ(error->message, "ERROR: Format error in variable format in log file (Read buff: VAR)");
    EXPECT_EQ(valueOf(installer, "FIRST"), "1");
    EXPECT_EQ(valueOf(installer, "LAST"), "<unset>");
    KUtils::releaseError(error);
}

TEST_F(ActionLogReading, OneVariableIsReadStraightFromTheCountedLines) {
    writeHostFile(kLogHost, "C:\\d.xml\r\nC:\\b.bak\r\nNUMVARS\t3\r\nVAR\tA\tfirst\r\nVAR\tA\tsecond\r\n"
                            "VAR\tB\t  two words  \r\nVAR\tC\tafter the count\r\nFILE\tCREATE\tC:\\x\r\n");
    char value[6] = {};
    EXPECT_EQ(installer.parseLogVariables(kLogPath, "A", value, sizeof value), 1);
    EXPECT_STREQ(value, "first");
    char longer[64] = {};
    EXPECT_EQ(installer.parseLogVariables(kLogPath, "B", longer, sizeof longer), 1);
    EXPECT_STREQ(longer, "two words");
    EXPECT_EQ(installer.parseLogVariables(kLogPath, "C", longer, sizeof longer), 0);
    EXPECT_EQ(installer.parseLogVariables(kLogPath, "a", longer, sizeof longer), 0);
    EXPECT_EQ(installer.parseLogVariables("C:\\App\\none.log", "A", longer, sizeof longer), 0);
    writeHostFile(kLogHost, "C:\\d.xml\r\nC:\\b.bak\r\nNUMVARS\t0\r\nVAR\tA\tfirst\r\n");
    EXPECT_EQ(installer.parseLogVariables(kLogPath, "A", longer, sizeof longer), 0);
}

TEST_F(ActionLogReading, TheWrapperNeedsTheProductNameAndItsRegistration) {
    Wini unnamed(true);
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_NE(unnamed.initValuesFromLogWrapper(error), nullptr);
    EXPECT_STREQ(error->message, "ERROR: Obtaining app name");
    KUtils::releaseError(error);
    EXPECT_NE(installer.initValuesFromLogWrapper(error), nullptr);
    EXPECT_STREQ(error->source, "Installer::initValuesFromLogWrapper");
    EXPECT_STREQ(error->message, "ERROR: Obtaining actionlog filename (Viewer)");
    KUtils::releaseError(error);
}

class ActionLogReaderRegistered : public RegistryTestMachine {};

TEST_F(ActionLogReaderRegistered, TheWrapperSetsTheVariablesOfTheRegisteredInstallationAndDropsTheParse) {
    Wini installer(true);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(installer.description().parseTextStrict(
                  error, "<TarvoGroupInstallation><ProductDesc><Fullname>Viewer</Fullname></ProductDesc>"
                         "</TarvoGroupInstallation>",
                  -1, PXML::kAllChecks),
              nullptr);
    writeHostFile("drive_c/App/install.log", "C:\\d.xml\r\nC:\\b.bak\r\nNUMVARS\t1\r\nVAR\tAPPDIR\tC:\\Old\r\n"
                                             "FILE\tCREATE\tC:\\Old\\a.exe\r\n");
    setString(Root::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Viewer",
              "UninstallString", "\"C:\\App\\setup.exe\" -uninstall=\"C:\\App\\install.log\"");
    ASSERT_EQ(installer.initValuesFromLogWrapper(error), nullptr) << takeErrorText(error);
    EXPECT_EQ(valueOf(installer, "APPDIR"), "C:\\Old");
    EXPECT_FALSE(installer.isUninstallMode());
    EXPECT_EQ(installer.parsedActionLog().files.count, 0);
}
