/*
 * Covers the lines that ActionLog writes and how they read back. The functions write to a sink,
 * here a LineSink that keeps the text in memory, and the tests compare its lines. A log is built
 * in this order: two header paths, NUMVARS with its VAR lines, then the records. Header and record
 * failures come back as an error record that the caller releases, and a refused record leaves the
 * sink as it was.
 */
#include "actions/ActionLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "description/ControlVariables.h"
#include "description/InstallerRecords.h"
#include "tests/actions/ActionLogTestSupport.h"

namespace {

std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST(ActionLog, WritesTheHeadTheVariablesAndEveryRecordKindAsTabSeparatedLines) {
    Wini installer(true);
    installer.getVariableManager()->setValue("APPDIR", "C:\\App");
    installer.getVariableManager()->setValue("EMPTY", "");
    LineSink sink;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(ActionLog::writeHeader(error, sink, "C:\\App\\install.xml", "C:\\App\\backup.bak"), nullptr);
    EXPECT_EQ(ActionLog::writeLogVariables(installer, sink), 0);
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kDirectory, {"2", "C:\\App\\bin\\"}), nullptr);
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kFile, {"OVER", "C:\\App\\bin\\app.exe"}), nullptr);
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kRegistryKey, {"1", "HKEY_LOCAL_MACHINE", "SOFTWARE\\Tarvo"}),
              nullptr);
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kRegistryValue, {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Tarvo"}),
              nullptr);
    // An empty field is accepted in the last place, where it only leaves a tab at the end of the
    // line.
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kEnvironment, {"REPLACE", "PATH", ""}), nullptr);
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kIni, {"CREATE", "C:\\App\\a.ini", "Main", "Key", "1"}),
              nullptr);
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kModifyFile,
                                     {"ADDAFTER", "C:\\App\\a.txt", "C:\\App\\mod.txt"}),
              nullptr);
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kShortcut, {"CREATE", "C:\\Users\\Public\\Desktop\\App.lnk"}),
              nullptr);
    ASSERT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kFirewall, {"PORT", "8080", "TCP;UDP", "App"}), nullptr);

    const std::vector<std::string> lines = sink.lines();
    // Two header paths, the count, two VAR lines and nine records make 14 lines, so the first
    // record stands at index 5.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(sink.text.substr(0, 20), "C:\\App\\install.xml\r\n");
    EXPECT_EQ(lines[1], "C:\\App\\backup.bak");
    EXPECT_EQ(lines[2], "NUMVARS\t2");
    // The order in which the variables come out is left open, so both sides are sorted.
    EXPECT_EQ(sorted({lines[3], lines[4]}), sorted({"VAR\tAPPDIR\tC:\\App", "VAR\tEMPTY\t"}));
    EXPECT_EQ(lines[5], "DIR\t2\tC:\\App\\bin\\");
    EXPECT_EQ(lines[8], "REGVAL\tHKEY_LOCAL_MACHINE\tSOFTWARE\\Tarvo");
    EXPECT_EQ(lines[9], "ENV\tREPLACE\tPATH\t");
    EXPECT_EQ(lines[13], "FIREWALL\tPORT\t8080\tTCP;UDP\tApp");
}

// Tabs part the fields and line ends part the records, so either one inside a field would read
// back as something else. An empty first field would be lost too: FILE, two tabs and C:\a read
// back with C:\a as the first field, because recordFieldText skips the whole run of tabs.
TEST(ActionLog, RefusesARecordWhoseFieldsWouldChangeTheLinesReadBack) {
    // The field alone is as long as a line may be, so the kind and the tabs before it push the
    // line past the limit.
    const std::string tooLong(ActionLog::kMaxLineLength, 'x');
    const struct {
        const char* name;
        std::vector<const char*> fields;
    } cases[] = {
        {"tab", {"CREATE", "C:\\a\tb"}},
        {"line feed", {"CREATE", "C:\\a\nFILE\tCREATE\tC:\\Windows\\win.ini"}},
        {"carriage return", {"CREATE\r", "C:\\a"}},
        {"empty field before the last", {"", "C:\\a"}},
        {"null field", {"CREATE", nullptr}},
        {"too long", {"CREATE", tooLong.c_str()}},
    };
    for (const auto& refused : cases) {
        LineSink sink;
        KUtils::ErrorRecord* error = nullptr;
        EXPECT_NE(ActionLog::writeRecord(error, sink, ActionLog::kFile, refused.fields.data(), refused.fields.size()),
                  nullptr)
            << refused.name;
        EXPECT_STREQ(error ? error->source : "", "ActionLog::writeRecord");
        // The refusal has to come before the first write, since part of a line would run into the
        // next record.
        EXPECT_EQ(sink.text, "") << refused.name;
        KUtils::releaseError(error);
    }
    LineSink sink;
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_NE(ActionLog::writeHeader(error, sink, "C:\\a\r\nFILE\tCREATE\tC:\\b", "C:\\b"), nullptr);
    EXPECT_EQ(sink.text, "");
    KUtils::releaseError(error);
}

TEST(ActionLog, ALineTheSinkCouldNotWriteIsReported) {
    LineSink sink;
    // The sink's write returns nothing, so a lost line shows in its failure count.
    sink.full = true;
    KUtils::ErrorRecord* error = nullptr;
    EXPECT_NE(ActionLog::writeRecord(error, sink, ActionLog::kFile, {"CREATE", "C:\\a"}), nullptr);
    PString* text = KUtils::getErrorText(error);
    EXPECT_STREQ(PString::text(text), "[ActionLog::writeRecord] -1: The FILE record could not be written to the action log");
    PString::release(text);
    KUtils::releaseError(error);
    EXPECT_NE(ActionLog::writeHeader(error, sink, "C:\\a.xml", "C:\\b.bak"), nullptr);
    KUtils::releaseError(error);
    // The failures counted so far stay in the sink, yet the next record succeeds: what matters is
    // a failure during the call, not a total above zero.
    sink.full = false;
    EXPECT_EQ(ActionLog::writeRecord(error, sink, ActionLog::kFile, {"CREATE", "C:\\a"}), nullptr);
}

TEST(ActionLog, LeavesOutExcludedSecretAndUnreadableVariables) {
    Wini installer(true);
    VariableManager& variables = *installer.getVariableManager();
    variables.setValue("KEPT", "yes");
    variables.setValue("CONFIG_ONLY", "kept too");
    variables.setValue("NOT_LOGGED", "no");
    variables.setValue("PASSWORD", "s3cret");
    // Written as it stands, this value would read back as a FILE record.
    variables.setValue("NOTES", "two\r\nFILE\tCREATE\tC:\\Windows\\win.ini");
    installer.addExcludedVariable("CONFIG_ONLY", kExcludeFromConfigFile);
    installer.addExcludedVariable("NOT_LOGGED", kExcludeFromActionLog);
    installer.addExcludedVariable("PASSWORD", kExcludedSecret);
    LineSink sink;
    ActionLog::writeLogVariables(installer, sink);
    // Five variables are set and three left out. The count has to match the VAR lines that follow,
    // so it covers just the two that are written.
    EXPECT_EQ(sink.lines()[0], "NUMVARS\t2");
    EXPECT_EQ(sorted({sink.lines()[1], sink.lines()[2]}), sorted({"VAR\tKEPT\tyes", "VAR\tCONFIG_ONLY\tkept too"}));
    EXPECT_EQ(sink.text.find("s3cret"), std::string::npos);
    EXPECT_EQ(sink.text.find("win.ini"), std::string::npos);
}

TEST(ActionLog, AnInstallationWithoutVariablesWritesACountOfZero) {
    Wini installer(true);
    LineSink sink;
    ActionLog::writeLogVariables(installer, sink);
    // The count line is written even when there are no variables, and rewriteLogVariables refuses
    // a log that has no such line.
    EXPECT_EQ(sink.text, "NUMVARS\t0\r\n");
}

TEST(ActionLog, TheFieldTextFollowsTheKindAndItsRunOfTabs) {
    EXPECT_STREQ(ActionLog::recordFieldText("FILE\t\tOVER\tC:\\a"), "OVER\tC:\\a");
    EXPECT_STREQ(ActionLog::recordFieldText("SHORTCUT\tCREATE\tC:\\a.lnk"), "CREATE\tC:\\a.lnk");
    EXPECT_STREQ(ActionLog::recordFieldText("INI\tNONE"), "NONE");
    // A kind with no tab after it gives an empty text, not null.
    EXPECT_STREQ(ActionLog::recordFieldText("INI"), "");
}
