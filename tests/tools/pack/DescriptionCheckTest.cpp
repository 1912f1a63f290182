/*
 * Runs Pack::checkDescription mostly over variants of one text, kBase, and compares the severity,
 * line and wording of its findings. The text itself must give no finding, so whatever a changed
 * copy gives comes from the change. The payload is written from the host below drive_c/check of a
 * temporary machine and checked as C:\check, so the machine must be open and current before the
 * first file is written. TreeProject adds generated file sets to the same base and also runs the
 * check and build commands, keeping their exit code in code_.
 */
#include "tools/pack/DescriptionCheck.h"

#include "core/CommandLinePath.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/tools/pack/PackageChecker.h"
#include "tools/pack/PackCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Pack::CheckFinding;
using Pack::Severity;

// A small description that installs and uninstalls (line 15 is the FileSet, 22 the Dialogs); the cases
// below change one thing in it.
const std::string kBase = R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvoGroupInstallation>
  <ProductDesc><Fullname>Check Viewer</Fullname></ProductDesc>
  <Installation><Uninstall><UninstallCmd>[INSTALLDIR]\setup.exe</UninstallCmd></Uninstall></Installation>
  <InstallerControlVariables>
    <PreviousInstallation>PREVIOUS</PreviousInstallation><ShouldUninstall>SHOULD_UNINSTALL</ShouldUninstall>
    <CustomizeSettings>CUSTOMIZE</CustomizeSettings><ProgressDetails>DETAILS</ProgressDetails>
    <InstallError>INSTALL_ERROR</InstallError><UninstallError>UNINSTALL_ERROR</UninstallError>
    <DlgCondition>DIALOG_CONDITION</DlgCondition>
  </InstallerControlVariables>
  <DefValues>
    <Value Name="INSTALLDIR" DataType="value">C:\Program Files\Check</Value>
    <Value Name="BINDIR" DataType="value">$INSTALLDIR\bin</Value>
  </DefValues>
  <FileSet Name="Program" Condition="'[INSTALLDIR]' != ''">
    <FN Dest="[BINDIR]" Executable="1">bin/viewer.exe</FN>
    <FN Dest="[INSTALLDIR]\include">include/xt_CONNMARK.h</FN>
    <FN Dest="[INSTALLDIR]" Alias="uninstaller">setup.exe</FN>
  </FileSet>
  <FileSet Name="Pictures" InstallSkip="1"><FN Alias="logo">logo.png</FN></FileSet>
  <!-- Embedded installations would follow here. -->
  <Dialogs>
    <Welcome><Button x="10" y="10" Name="Next">Next</Button></Welcome>
    <CopyProgress Special="Busy;AutoNext"><Image x="0" y="0">logo</Image></CopyProgress>
    <RegisterApplication Special="AutoNext"/>
    <Finish Special="Finish"><Button x="10" y="10" Name="Next">Finish</Button></Finish>
  </Dialogs>
  <UninstallDialogs>
    <Uninstall Special="Busy;AutoNext"/>
    <Finish Special="Finish"/>
  </UninstallDialogs>
</TarvoGroupInstallation>
)";

std::string replaced(const std::string& from, const std::string& to) {
    std::string text = kBase;
    const std::size_t at = text.find(from);
    // EXPECT and not ASSERT, which returns without a value and does not compile in a function
    // returning a string. The test fails but goes on with the unchanged text; the condition below
    // keeps replace from throwing on npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Does the same to a text that was already changed, so that replacements can be chained.
std::string replaced2(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string describe(const std::vector<CheckFinding>& findings) {
    return Pack::formatFindings("install.xml", findings);
}

// Counts errors alone: expecting 0 here still lets warnings pass, unlike expecting the findings to
// be empty.
int errorCount(const std::vector<CheckFinding>& findings) {
    int count = 0;
    for (const CheckFinding& finding : findings)
        count += finding.severity == Severity::Error;
    return count;
}

// Holds the four files that kBase names, so a payload lookup fails only where a test changes a
// name.
class DescriptionCheck : public TemporaryMachine {
protected:
    void SetUp() override {
        // Must run first: it opens the machine, and writeHostFile asks that machine for its root.
        TemporaryMachine::SetUp();
        for (const char* file : {"bin/viewer.exe", "include/xt_CONNMARK.h", "setup.exe", "logo.png"})
            writeHostFile(std::string("drive_c/check/") + file, "bytes");
    }

    // The folder filled above, in Windows form: drive_c/check on the host is C:\check on the
    // current machine. The two must change together.
    static constexpr const char* kPayload = "C:\\check";
};

TEST_F(DescriptionCheck, TheBaseDescriptionHasNoFinding) {
    const std::vector<CheckFinding> findings = Pack::checkDescription(kBase, kPayload);
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

// One fault each: the finding expected at its line. An error case has no other error; a warning case none.
TEST_F(DescriptionCheck, EachFaultIsReportedAtItsLine) {
    // One replacement in kBase and the finding it must cause. The line counts in the changed text,
    // which matters where lines are added or removed; the message is a part of the finding's text.
    struct Case {
        const char* from;
        const char* to;
        Severity severity;
        int32_t line;
        const char* message;
    };
    const Case cases[] = {
        // XML the installer rejects, and XML it reads otherwise than it is written.
        {"Executable=\"1\">", "Executable=\"1>", Severity::Error, 16,
         "the installer cannot read the description: Tag parent: FileSet (17): Missing closing quotation for "
         "attribute: Executable"},
        // The installer's parser compares a closing tag's name only for an element without children.
        {"  </FileSet>\n  <FileSet Name=\"Pictures\"", "  </FileSett>\n  <FileSet Name=\"Pictures\"", Severity::Error,
         19, "the closing tag </FileSett> does not close <FileSet> of line 15"},
        {"<Fullname>Check Viewer</Fullname>", "<Fullname>Check &#86;iewer</Fullname>", Severity::Error, 3,
         "does not decode character references"},
        {"Name=\"Program\" Condition", "Name=\"Program\" Desc Condition", Severity::Error, 15,
         "the attribute Desc has no \"=\""},
        // Dialogs and their flows.
        {"  <UninstallDialogs>\n    <Uninstall Special=\"Busy;AutoNext\"/>\n    <Finish Special=\"Finish\"/>\n"
         "  </UninstallDialogs>\n",
         "", Severity::Error, 25, "registers an uninstaller here, but the description has no UninstallDialogs"},
        {"    <Finish Special=\"Finish\"/>\n  </UninstallDialogs>", "    <Finish/>\n  </UninstallDialogs>",
         Severity::Error, 30, "leaving the dialog <Finish> forward goes past the last dialog: the uninstallation"},
        {"<Finish Special=\"Finish\"><Button", "<Finish><Button", Severity::Error, 26,
         "the installation never reaches a dialog with Special=\"Finish\""},
        {"<CopyProgress Special=\"Busy;AutoNext\">", "<CopyProgress Special=\"Busy;AutoNext;HasSubDialogs\">",
         Severity::Error, 24, "Could NOT find <TaskList> nor <SubDialogs> tag! (parent: CopyProgress)"},
        {"<RegisterApplication Special=\"AutoNext\"/>",
         "<RegisterApplication Special=\"AutoNext\" InstallerAlias=\"viewer\"/>", Severity::Error, 25,
         "installs the embedded installation \"viewer\", which no InstallationBinary packs"},
        {"<Image x=\"0\" y=\"0\">logo</Image>", "<Image x=\"0\" y=\"0\">banner.png</Image>", Severity::Error, 24,
         "the Image refers to the alias \"banner.png\", which no FN of a named FileSet packs"},
        {"<RegisterApplication Special=\"AutoNext\"/>", "<MtllibDownload Special=\"Busy;AutoNext\"/>", Severity::Error,
         25, "downloads with the library of alias \"MtlLibDownloaderSO\", which no FN of a named FileSet packs"},
        // The installer's readers name no place; the message goes to the element it is about.
        {"Name=\"Next\">Next</Button></Welcome>",
         "Name=\"Next\">Next</Button>\n      <Trigger EvaluateOn=\"Start\" Type=\"VarChang\" Variable=\"A\" Value=\"1\"/>"
         "</Welcome>",
         Severity::Warning, 24, "Unrecognized trigger type = VarChang (Parent dlg name: Welcome)"},
        {"Special=\"Busy;AutoNext\"><Image", "Special=\"Busy;AutoNxt\"><Image", Severity::Warning, 24,
         "Unknown dialog special attribute encontered: AutoNxt"},
        // File sets.
        {"<FileSet Name=\"Program\"", "<FileSet", Severity::Error, 15, "a FileSet without a Name"},
        {"<FN Dest=\"[INSTALLDIR]\\include\">", "<FN>", Severity::Error, 17, "has no Dest"},
        {"<FN Dest=\"[INSTALLDIR]\" Alias=\"uninstaller\">setup.exe</FN>",
         "<FN Dest=\"[INSTALLDIR]\" Alias=\"uninstaller\">setup.exe</FN>\n    <FN Dest=\"[INSTALLDIR]/include\">"
         "include/xt_connmark.h</FN>",
         Severity::Error, 19, "differs only in case from \"C:\\Program Files\\Check\\include\\xt_CONNMARK.h\" (line 17)"},
        {"bin/viewer.exe</FN>", "bin/viewer2.exe</FN>", Severity::Error, 16,
         "the file \"bin/viewer2.exe\" is missing from the payload"},
        {"Executable=\"1\"", "Executable=\"yes\"", Severity::Warning, 16, "any value sets it"},
        {"Executable=\"1\"", "executable=\"1\"", Severity::Warning, 16,
         "does not read the attribute executable of <FN> (the installer reads Executable, with this case)"},
        {"    <FN Dest=\"[BINDIR]\"", "    <File/><FN Dest=\"[BINDIR]\"", Severity::Warning, 16,
         "does not read an element <File> in a FileSet"},
        // Default values, conditions, formulas, variables.
        {"<Value Name=\"BINDIR\" DataType=\"value\">", "<Value Name=\"BINDIR\" DataType=\"nonsense\">", Severity::Error,
         13, "the variable BINDIR has the unknown DataType \"nonsense\""},
        {"<Value Name=\"BINDIR\" DataType=\"value\">", "<Value DataType=\"value\">", Severity::Error, 13,
         "a Value without a Name"},
        {"$INSTALLDIR\\bin", "$INSTALDIR\\bin", Severity::Error, 13, "refers to $INSTALDIR, which is no variable"},
        {"Condition=\"'[INSTALLDIR]' != ''\"", "Condition=\"[INSTALLDIR] = ''\"", Severity::Error, 15,
         "the Condition \"[INSTALLDIR] = ''\" does not parse"},
        {"[INSTALLDIR]\\setup.exe", "[INSTALL_DIR]\\setup.exe", Severity::Warning, 4,
         "the variable [INSTALL_DIR] is used but never given a value"},
        {"    <DlgCondition>DIALOG_CONDITION</DlgCondition>\n", "", Severity::Warning, 5,
         "Missing control variable specifier in the installation template. (tag DlgCondition)"},
        {"  <DefValues>\n    <Value Name=\"INSTALLDIR\" DataType=\"value\">C:\\Program Files\\Check</Value>\n"
         "    <Value Name=\"BINDIR\" DataType=\"value\">$INSTALLDIR\\bin</Value>\n  </DefValues>\n",
         "", Severity::Error, 2, "the description has no DefValues element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const std::vector<CheckFinding> findings = Pack::checkDescription(replaced(c.from, c.to), kPayload);
        bool found = false;
        for (const CheckFinding& finding : findings) {
            // One finding must match in all three points; the right message at another line or
            // with another severity does not count.
            found = found || (finding.severity == c.severity && finding.line == c.line &&
                              finding.text.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << describe(findings);
        // A change that sets off a second error fails even if the expected one is there.
        // Additional warnings do not fail a case.
        EXPECT_EQ(errorCount(findings), c.severity == Severity::Error ? 1 : 0) << describe(findings);
    }
}

// The payload is looked up while the other rules run; each missing file is still reported in its place
// among the findings of its line and of the lines around it.
TEST_F(DescriptionCheck, MissingPayloadFilesKeepTheirPlaceAmongTheOtherFindings) {
    std::string text = replaced("<FN Dest=\"[BINDIR]\" Executable=\"1\">bin/viewer.exe</FN>",
                                "<FN>bin/gone.exe</FN>");
    text = replaced2(text, "<FN Dest=\"[INSTALLDIR]\\include\">include/xt_CONNMARK.h</FN>",
                     "<FN Dest=\"[INSTALLDIR]\\include\">include/gone.h</FN>");
    text = replaced2(text, "<!-- Embedded installations would follow here. -->",
                     "<InstallationBinary Alias=\"inner\">inner.exe</InstallationBinary>");
    const std::string described = describe(Pack::checkDescription(text, kPayload));
    // One string across the line break proves order and adjacency: the absent file first, the
    // lacking Dest directly after it. The path in brackets is the payload folder joined with the
    // name from the description, so bin/gone.exe becomes C:\check\bin\gone.exe.
    EXPECT_THAT(described, testing::HasSubstr(
                               "install.xml:16: error: the file \"bin/gone.exe\" is missing from the payload "
                               "(C:\\check\\bin\\gone.exe)\n"
                               "install.xml:16: error: the FN \"bin/gone.exe\" has no Dest"));
    EXPECT_THAT(described, testing::HasSubstr("install.xml:17: error: the file \"include/gone.h\" is missing"));
    EXPECT_THAT(described, testing::HasSubstr("install.xml:21: error: the file \"inner.exe\" is missing"));
}

TEST_F(DescriptionCheck, AMissingDialogListIsAnErrorUnlessTheInstallationHasNoDialogsAtAll) {
    // Renaming both tags keeps the XML well formed and the lines at their numbers.
    // UninstallDialogs stays in place, which makes the lack of Dialogs an error here.
    std::string withoutDialogs = replaced("  <Dialogs>", "  <Wizard>");
    // 10 is the length of "</Dialogs>", which does not occur inside "</UninstallDialogs>".
    withoutDialogs.replace(withoutDialogs.find("</Dialogs>"), 10, "</Wizard>");
    const std::vector<CheckFinding> findings = Pack::checkDescription(withoutDialogs, kPayload);
    ASSERT_EQ(errorCount(findings), 1) << describe(findings);
    EXPECT_THAT(describe(findings), testing::HasSubstr("install.xml:2: error: the description has no Dialogs element"));

    // Without any dialog list the description is one to embed in another installation.
    std::string embedded = withoutDialogs;
    embedded.erase(embedded.find("  <UninstallDialogs>"), std::string("  <UninstallDialogs>\n    <Uninstall Special=\"Busy;AutoNext\"/>\n    <Finish Special=\"Finish\"/>\n  </UninstallDialogs>\n").size());
    const std::vector<CheckFinding> alone = Pack::checkDescription(embedded, kPayload);
    EXPECT_EQ(errorCount(alone), 0) << describe(alone);
    // With both lists gone the same lack is only a warning, which the error count does not show,
    // so the text is matched as well.
    EXPECT_THAT(describe(alone), testing::HasSubstr("install.xml:2: warning: the description has no Dialogs: it "
                                                    "installs only as an embedded installation"));
}

// Takes a plain host path, for the sample in the source tree; readHostFile would put the machine's
// root in front. Binary mode keeps the bytes as they are. A file that cannot be opened gives an
// empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Goes up from this source file through tests/tools/pack, tests/tools and tests to the root of the
// tree. Where __FILE__ is relative the result is too, "examples/sample", and then depends on the
// working directory.
const std::filesystem::path kSample = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
                                      "examples" / "sample";

// The payload of the sample as the build assembles it: its own files and the built programs beside them.
TEST_F(DescriptionCheck, TheSampleAndItsAddOnHaveNoError) {
    // The entries of payload land directly in drive_c/sample, with no payload folder in between.
    std::filesystem::copy(kSample / "payload", host("drive_c/sample"), std::filesystem::copy_options::recursive);
    for (const char* built : {"setup.exe", "sample-addon-setup.exe", "bin/tarvo_mtllib_downloader.so",
                              "bin/tarvo_networking.so"})
        writeHostFile(std::string("drive_c/sample/") + built, "built");
    const std::vector<CheckFinding> sample = Pack::checkDescription(readFile(kSample / "install.xml"), "C:\\sample");
    EXPECT_EQ(errorCount(sample), 0) << describe(sample);
    // The add-on's payload is not copied to the machine: it is checked where it lies, with its
    // host path passed through commandLinePath first.
    const std::vector<CheckFinding> addon =
        Pack::checkDescription(readFile(kSample / "addon" / "install.xml"),
                               KUtils::commandLinePath((kSample / "addon" / "payload").string().c_str()));
    EXPECT_EQ(errorCount(addon), 0) << describe(addon);
}

// A project on drive C: whose description lists every file of a tree, one FN per file below its folder
// with a numbered alias, as an author generates it for a tree too large to write by hand.
class TreeProject : public DescriptionCheck {
protected:
    // The description's text, and the line of each file's FN.
    std::string describeTree(const std::vector<std::string>& files, std::map<std::string, int32_t>& lines) {
        std::string text = kBase;
        const std::string anchor = "  <FileSet Name=\"Pictures\"";
        std::string sets = "  <FileSet Name=\"Tree\">\n";
        int32_t line = 1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + text.find(anchor), '\n')) + 1;
        for (const std::string& file : files) {
            // Each name needs a folder, as the part before the last slash becomes the Dest:
            // include/linux/netfilter/xt_mark.h goes to [INSTALLDIR]\include\linux\netfilter.
            const std::string folder = file.substr(0, file.find_last_of('/'));
            std::string destination = folder;
            std::replace(destination.begin(), destination.end(), '/', '\\');
            // The alias number is the size of the map before this file is added: an empty map
            // gives file0, file1 and so on, and the aliases stay distinct as long as no path
            // repeats. Each entry must stay on one line, since the count below moves by one a
            // file.
            sets += "    <FN Dest=\"[INSTALLDIR]\\" + destination + "\" Alias=\"file" + std::to_string(lines.size()) + "\">" +
                    file + "</FN>\n";
            lines[file] = line++;
            writeHostFile("drive_c/check/" + file, "/* " + file + " */\n");
        }
        sets += "  </FileSet>\n";
        // The text is unchanged until here, so the anchor is still where its line was counted. The
        // lines of kBase from 20 on move down.
        text.insert(text.find(anchor), sets);
        return text;
    }

    // Leaves the exit code in code_, which the next run overwrites, so it has to be compared in
    // between.
    Pack::CommandOutput run(const std::vector<std::string>& arguments) {
        Pack::CommandOutput output;
        code_ = Pack::runPackCommand(arguments, output);
        return output;
    }

    int code_ = -1;
};

// Stand-ins of two real trees: a scripting language's library (nested packages, names that differ only
// in their folders) and C headers of which some pairs differ only in case, as the netfilter headers do.
TEST_F(TreeProject, HeadersWhoseNamesDifferOnlyInCaseAreFoundAndRefused) {
    // __init__.py lies in two folders: a comparison by file name alone would report it, so whole
    // destinations must be compared.
    const std::vector<std::string> library = {"lib/python/os.py", "lib/python/json/__init__.py",
                                              "lib/python/json/decoder.py", "lib/python/email/__init__.py",
                                              "lib/python/email/mime/text.py"};
    std::map<std::string, int32_t> lines;
    const std::vector<CheckFinding> clean = Pack::checkDescription(describeTree(library, lines), kPayload);
    EXPECT_TRUE(clean.empty()) << describe(clean);

    const std::vector<std::string> headers = {
        "include/linux/netfilter/xt_CONNMARK.h", "include/linux/netfilter/xt_DSCP.h",
        "include/linux/netfilter/xt_connmark.h", "include/linux/netfilter/xt_dscp.h",
        "include/linux/netfilter/xt_mark.h",     "include/linux/netfilter_ipv4/ipt_ECN.h"};
    lines.clear();
    const std::string description = describeTree(headers, lines);
    const std::vector<CheckFinding> findings = Pack::checkDescription(description, kPayload);
    ASSERT_EQ(findings.size(), 2u) << describe(findings);
    EXPECT_EQ(findings[0].line, lines["include/linux/netfilter/xt_connmark.h"]);
    EXPECT_THAT(findings[0].text, testing::HasSubstr("xt_connmark.h\" differs only in case from"));
    EXPECT_THAT(findings[0].text, testing::HasSubstr("(line " + std::to_string(lines[headers[0]]) + ")"));
    EXPECT_EQ(findings[1].line, lines["include/linux/netfilter/xt_dscp.h"]);

    // The command line: check names the file and the line; build writes nothing unless told to.
    writeHostFile("drive_c/check/install.xml", description);
    // The build needs a stub it accepts, so that its refusal below can come only from the
    // findings.
    const PackCheck::Bytes stub = PackCheck::makeStub();
    writeHostFile("drive_c/check/stub.exe", std::string(stub.begin(), stub.end()));
    const Pack::CommandOutput checked = run({"check", "--description", "C:\\check\\install.xml", "--payload", kPayload});
    EXPECT_EQ(code_, Pack::kExitCheck);
    EXPECT_THAT(checked.err, testing::HasSubstr("C:\\check\\install.xml:" +
                                                std::to_string(lines["include/linux/netfilter/xt_dscp.h"]) +
                                                ": error: the destination"));
    const Pack::CommandOutput refused = run({"build", "-s", "C:\\check\\stub.exe", "-d", "C:\\check\\install.xml",
                                              "-o", "C:\\check\\product.exe"});
    EXPECT_EQ(code_, Pack::kExitInput);
    EXPECT_THAT(refused.err, testing::HasSubstr("no installer was written (--no-check writes it anyway)"));
    EXPECT_FALSE(hostExists("drive_c/check/product.exe"));
    // The same arguments plus --no-check succeed, which shows that the check alone stopped the
    // build before.
    const Pack::CommandOutput forced = run({"build", "-s", "C:\\check\\stub.exe", "-d", "C:\\check\\install.xml",
                                             "-o", "C:\\check\\product.exe", "--no-check"});
    EXPECT_EQ(code_, Pack::kExitSuccess) << forced.err;
    EXPECT_TRUE(hostExists("drive_c/check/product.exe"));

    writeHostFile("drive_c/check/install.xml", kBase);
    // No --payload is given; the files kBase names lie beside install.xml. The folder still holds
    // the headers, the stub and the product, which this description does not list, and they draw
    // no finding.
    const Pack::CommandOutput passed = run({"check", "-d", "C:\\check\\install.xml"});
    EXPECT_EQ(code_, Pack::kExitSuccess);
    EXPECT_EQ(passed.err, "");
}

} // namespace
