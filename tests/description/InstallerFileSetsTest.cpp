/*
 * Checks how file sets and their files are read from a description into records, and what later
 * steps make of them. readFileSets fills fileSets() and files(), joined by the fileSetIndex of a
 * file; within a set the files stand last first, which explains the indexes used throughout. Sizes
 * come from an opened package, so the fixture tests open one first, while the plain tests parse
 * only a description. The last tests look up a file's destination by alias and normalise the
 * directories that dialog fields have set.
 */
#include "description/Installer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "description/FieldRecord.h"
#include "description/FileSets.h"
#include "tests/description/InstallerTestSupport.h"

namespace {

using InstallerFileSets = InstallerPackageFixture;

// An installer whose description is the given text; it has no package.
void parseDescription(Installer& installer, const char* xml) {
    KUtils::ErrorRecord* error = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on with whatever the
    // description then holds.
    ASSERT_EQ(installer.description().parseTextStrict(error, xml, -1, PXML::kAllChecks), nullptr);
}

TEST_F(InstallerFileSets, TheSamplesFilesGetTheirDestinationsAliasesAndSizes) {
    TestInstaller installer;
    // The package must be open before the sets are read, because the sizes of the files are looked
    // up in it.
    ASSERT_TRUE(openSample(installer)) << errorText();
    ASSERT_EQ(installer.readFileSets(), 0);

    const FileSetList& sets = installer.fileSets();
    ASSERT_EQ(sets.count, 6);
    EXPECT_STREQ(sets[0].name, "Program");
    EXPECT_STREQ(sets[0].description, "The viewer and its libraries");
    EXPECT_STREQ(sets[1].condition, "'[INSTALL_PLUGINS]' == '1'");

    // One expected record; a negative size means that the size is not compared.
    struct Expected {
        int32_t set;
        const char* alias;
        const char* fileName;
        const char* destination;
        int32_t size;
    };
    // The files of a set come in the opposite of their document order.
    const Expected expected[] = {
        {0, "license", "license.txt", "[INSTALLDIR]", 1561},
        {0, "readme", "readme.txt", "[INSTALLDIR]", 92},
        {0, "viewer-core", "core.dll", "[INSTALLDIR]\\bin", 55},
        {0, "binviewer.exe", "viewer.exe", "[INSTALLDIR]\\bin", 53},
        {1, "export-plugin", "export.dll", "[INSTALLDIR]\\plugins", 57},
        {2, "settings", "settings.ini", "[DATADIR]", 74},
        {2, "license-shared", "license.txt", "[DATADIR]", 1561},
        {3, "uninstaller", "setup.exe", "[INSTALLDIR]\\uninstall", 16},
        {3, "install.xml", "install.xml", "[INSTALLDIR]\\uninstall", -1},  // the description's own size
        // The downloader comes from the build, not the sample's folder: the package here lacks it.
        {4, "tarvo-networking", "tarvo_networking.so", "[INSTALLDIR]\\bin", 0},
        {4, "MtlLibDownloaderSO", "tarvo_mtllib_downloader.so", "[INSTALLDIR]\\bin", 0},
    };
    const FileList& files = installer.files();
    // After them the twelve pictures and notes of the wizard, a set never installed.
    ASSERT_EQ(files.count, 23);
    EXPECT_STREQ(sets[5].name, "Pictures");
    for (int32_t i = 11; i < files.count; ++i)
        EXPECT_EQ(files[i].fileSetIndex, 5);
    // Runs over the expected entries only; the loop above has covered the records from index 11
    // on.
    for (int32_t i = 0; i < int32_t(std::size(expected)); ++i) {
        SCOPED_TRACE(expected[i].alias);
        EXPECT_EQ(files[i].fileSetIndex, expected[i].set);
        EXPECT_STREQ(files[i].alias, expected[i].alias);
        EXPECT_STREQ(files[i].fileName, expected[i].fileName);
        EXPECT_STREQ(files[i].destination, expected[i].destination);
        // The description's own size changes with its text, so it is left out of the comparison.
        if (expected[i].size >= 0) {
            EXPECT_EQ(files[i].size, expected[i].size);
        }
    }
    // Log modes are flags that can be joined: the readme has both, the licence only the one for
    // uninstalling.
    EXPECT_EQ(files[1].logMode, kFileLogUninstall | kFileLogCleanup);
    EXPECT_EQ(files[0].logMode, kFileLogUninstall);
    EXPECT_EQ(files[3].executable, 1);
    EXPECT_EQ(files[3].stripExeExt, 0);
    EXPECT_EQ(files[5].expandVariables, 1);
    EXPECT_EQ(files[5].backupExisting, 1);
    EXPECT_EQ(files[5].okIfMissing, 0);
}

TEST_F(InstallerFileSets, AFileMissingFromThePackageIsLoggedAndKeptWithSizeZero) {
    Pack::PackManifest manifest = SampleFiles::sampleManifest();
    SampleFiles::replaceDescription(manifest, R"(<TarvoGroupInstallation><ProductDesc><Fullname>X</Fullname></ProductDesc>
        <FileSet Name="Main"><FN Dest="C:\App" Alias="readme">docs/readme.txt</FN><FN Dest="C:\App">gone.txt</FN></FileSet>
        </TarvoGroupInstallation>)");
    TestInstaller installer;
    CapturingConsole log;
    installer.setLogSink(&log, 1);
    ASSERT_EQ(openPackage(installer, writeInstaller(manifest)), nullptr) << errorText();
    ASSERT_EQ(installer.loadPackageData(error_), nullptr) << errorText();
    // A missing file does not make the reading fail; the result stays 0 and only the log tells of
    // it.
    ASSERT_EQ(installer.readFileSets(), 0);
    ASSERT_EQ(installer.files().count, 2);
    // "gone.txt" is the second FN of its set and so becomes record 0, ahead of the readme.
    EXPECT_STREQ(installer.files()[0].alias, "gone.txt");
    EXPECT_EQ(installer.files()[0].size, 0);
    EXPECT_EQ(installer.files()[1].size, 92);
    bool logged = false;
    // rfind with position 0 tests only the start of the line. The text between the bracket and the
    // file name is left open, so the check does not depend on it.
    for (const std::string& line : log.lines())
        logged |= line.rfind("ERROR: Could not find info for file: [", 0) == 0 &&
                  line.find("(gone.txt)") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(InstallerFileSetRecords, RecordsFollowTheElementsRules) {
    TestInstaller installer;
    parseDescription(installer, R"(<TarvoGroupInstallation>
        <FileSet Desc="no name"><FN Dest="C:\A">ignored.txt</FN></FileSet>
        <FileSet Name="Tools" ZipPathVar="[SRC]" ZipPathValue="tools">
          <FN Dest="[APPDIR]" Executable="" StripExeExt="'1' == '1'" OkIfMissing="0">dir/sub/app.exe</FN>
          <FN Dest="[APPDIR]"></FN>
          <FN Dest="[APPDIR]" Executable="1">run.exe</FN>
          <Other>skipped</Other>
        </FileSet>
        </TarvoGroupInstallation>)");
    installer.readFileSets();
    // The set without a name gives no record, and its file is dropped with it.
    ASSERT_EQ(installer.fileSets().count, 1);
    const FileSetRecord& set = installer.fileSets()[0];
    ASSERT_EQ(set.pathVariables.count, 1);
    // The variable is kept as written, brackets included; reading the set does not expand it.
    EXPECT_STREQ(PString::text(set.pathVariables[0].first), "[SRC]");
    EXPECT_STREQ(PString::text(set.pathVariables[0].second), "tools");

    // Two records from four children: an FN without text and an element of another name are passed
    // over.
    ASSERT_EQ(installer.files().count, 2);
    const FileRecord& run = installer.files()[0];
    EXPECT_STREQ(run.alias, "run.exe");
    EXPECT_EQ(run.executable, 1);
    EXPECT_EQ(run.stripExeExt, 0); // no StripExeExt condition
    const FileRecord& app = installer.files()[1];
    // Without an Alias the path itself serves, with its separators taken out: "dir/sub/app.exe"
    // gives "dirsubapp.exe", while the file name is the part after the last separator.
    EXPECT_STREQ(app.alias, "dirsubapp.exe");
    EXPECT_STREQ(app.fileName, "app.exe");
    // An empty Executable condition counts as true.
    EXPECT_EQ(app.executable, 1);
    EXPECT_EQ(app.stripExeExt, 1);
    EXPECT_EQ(app.okIfMissing, 1); // presence counts, whatever the value
    EXPECT_EQ(app.size, 0);
}

// Each named set takes its own FN children, last first, wherever they lie in the table: after other sets'
// elements, or appended at the end of the table after the document was read.
TEST(InstallerFileSetRecords, EachSetTakesItsOwnFilesLastFirst) {
    TestInstaller installer;
    parseDescription(installer, R"(<TarvoGroupInstallation>
        <FileSet Name="A"><FN Dest="C:\A">a1</FN><FN Dest="C:\A">a2</FN></FileSet>
        <Files><FN Dest="C:\X">outside</FN></Files>
        <FileSet><FN Dest="C:\N">unnamed</FN></FileSet>
        <FileSet Name="B"><FN Dest="C:\B">b1</FN><Group><FN Dest="C:\B">nested</FN></Group><FN Dest="C:\B">b2</FN></FileSet>
        </TarvoGroupInstallation>)");
    PXML& xml = installer.description();
    // Starting from -1 finds the first FileSet, which is A. The new element therefore belongs to A
    // although it was created after all of B's.
    ASSERT_GE(xml.createPath(xml.findNextTagByName("FileSet", -1), "FN", "a3", true), 0);
    installer.readFileSets();
    ASSERT_EQ(installer.fileSets().count, 2);
    std::vector<std::string> files;
    // Joins set index and alias, so that one comparison covers membership, order and the absence
    // of other files.
    for (const FileRecord& file : installer.files())
        files.push_back(std::to_string(file.fileSetIndex) + ":" + file.alias.c_str());
    // The unnamed set takes no index, so B is 1. "outside", "unnamed" and "nested" are missing:
    // only direct FN children of a named set count. The appended "a3" is last in A and so comes
    // first.
    EXPECT_EQ(files, (std::vector<std::string>{"0:a3", "0:a2", "0:a1", "1:b2", "1:b1"}));
}

// A description of 100,000 files keeps 100,000 records: each takes the room of its texts, which are cut
// where the fixed fields of the format always cut them.
TEST(InstallerFileSetRecords, RecordsTakeTheRoomOfTheirTextsAndCutThemAtTheFieldsLimits) {
    // Fixed fields at the limits tested below would need 258 + 258 + 1558 + 510 = 2584 bytes for
    // the characters alone, so this bound keeps them from coming back into the record.
    EXPECT_LT(sizeof(FileRecord), 256u);
    const std::string longName(400, 'n');
    const std::string longDestination = "C:\\" + std::string(2000, 'd');
    const std::string longCondition(700, 'c');
    const std::string xml = "<TarvoGroupInstallation><FileSet Name='All'><FN Dest='" + longDestination +
                            "' Condition='" + longCondition + "'>dir/" + longName +
                            "</FN><FN Dest='C:\\Short' Alias='own'>a/b.txt</FN></FileSet></TarvoGroupInstallation>";
    TestInstaller installer;
    parseDescription(installer, xml.c_str());
    installer.readFileSets();
    ASSERT_EQ(installer.files().count, 2);
    // The long entry is first in the document and therefore has index 1.
    const FileRecord& cut = installer.files()[1];
    EXPECT_EQ(std::string(cut.destination), longDestination.substr(0, 1558));
    EXPECT_EQ(std::string(cut.condition), longCondition.substr(0, 510));
    // The alias is derived before it is cut: "dir" and 255 of the 400 letters remain. The file
    // name is cut by itself and keeps 258 letters.
    EXPECT_EQ(std::string(cut.alias), ("dir" + longName).substr(0, 258));
    EXPECT_EQ(std::string(cut.fileName), longName.substr(0, 258));
    // The entry beside the cut one keeps its texts whole; cutting works on one record at a time.
    const FileRecord& whole = installer.files()[0];
    EXPECT_STREQ(whole.destination, "C:\\Short");
    EXPECT_STREQ(whole.alias, "own");
    EXPECT_STREQ(whole.fileName, "b.txt");
    EXPECT_STREQ(whole.condition, "");
}

TEST(InstallerFileSetRecords, LogModeWords) {
    struct Case {
        const char* text;
        uint8_t mode;
    };
    // Uninstall is 1 and Cleanup 2, so both give 3. A null or empty text falls back to 1, but
    // "None" anywhere in the list gives 0. Empty parts and unknown words add nothing, and the
    // words are case sensitive: "cleanup" alone ends at 0, not at the default.
    for (const Case& c : {Case{nullptr, 1}, Case{"", 1}, Case{"Uninstall;None", 0}, Case{"None;Cleanup", 0},
                          Case{"Cleanup", 2}, Case{"Uninstall;Cleanup", 3}, Case{";;Cleanup;Other;", 2},
                          Case{"cleanup", 0}}) {
        EXPECT_EQ(Installer::parseFileLogMode(c.text), c.mode) << (c.text ? c.text : "(null)");
    }
}

TEST(InstallerFileSetRecords, FileDestinationsByExplicitAlias) {
    TestInstaller installer;
    parseDescription(installer, R"(<TarvoGroupInstallation>
        <FileSet Name="A">
          <FN Dest="[TARGET]" Alias="lib">x/y.dll</FN>
          <FN Dest="C:\Plain" Alias="bare">bare.txt</FN>
          <FN Alias="nodest">z.txt</FN>
          <FN Dest="C:\Derived">only/derived.txt</FN>
        </FileSet>
        </TarvoGroupInstallation>)");
    // The value ends in a backslash on purpose, to show that the join does not add a second one.
    installer.getVariableManager()->setVariable("TARGET", "C:\\Target\\", nullptr, kVariableVerbatim, nullptr);
    char buffer[64];
    // readFileSets has not been called: the search works on the parsed description and not on the
    // file records.
    EXPECT_EQ(installer.getFileDestination("lib", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "C:\\Target\\y.dll");
    EXPECT_EQ(installer.getFileDestination("bare", buffer, sizeof buffer), 0);
    // Here the destination has no trailing backslash, so one is put in before the file name.
    EXPECT_STREQ(buffer, "C:\\Plain\\bare.txt");
    // Six bytes hold five characters and the terminator. The result is still 0, so a caller cannot
    // tell from it that the path was cut.
    EXPECT_EQ(installer.getFileDestination("lib", buffer, 6), 0);
    EXPECT_STREQ(buffer, "C:\\Ta");
    EXPECT_EQ(installer.getFileDestination("nodest", buffer, sizeof buffer), -1);
    // The alias derived from "only/derived.txt" is not searched; a file is found only by an Alias
    // attribute.
    EXPECT_EQ(installer.getFileDestination("onlyderived.txt", buffer, sizeof buffer), -1);
    EXPECT_EQ(installer.getFileDestination(nullptr, buffer, sizeof buffer), -1);
    // A buffer of size 0 has no room even for the terminator, so this is a failure and not a cut.
    EXPECT_EQ(installer.getFileDestination("lib", buffer, 0), -1);
}

// Two dialogs: the first with a directory field and a check box, the second with a sub-dialog that holds
// another directory field.
class FieldsInstaller : public TestInstaller {
public:
    FieldsInstaller() {
        // The second argument is the name of the variable; the type is assigned separately after
        // set.
        fields[0].set("", "INSTALLDIR", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        fields[0].type = kFieldDirectory;
        fields[1].set("", "OPTION", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        fields[1].type = kFieldCheckBox;
        fields[2].set("", "DATADIR", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        fields[2].type = kFieldDirectory;
    }
    int32_t getDialogCount() override { return 2; }
    int32_t getSubDialogCount(int32_t dialog) override { return dialog == 1 ? 1 : 0; }
    // A negative sub-dialog means the dialog itself. Dialog 0 has two fields, sub-dialog 0 of
    // dialog 1 has one, and dialog 1 itself has none.
    int32_t getFieldCount(int32_t dialog, int32_t subDialog) override {
        return dialog == 0 && subDialog < 0 ? 2 : dialog == 1 && subDialog == 0 ? 1 : 0;
    }
    // Must agree with getFieldCount: indexes 0 and 1 lead to the first two records, and the
    // sub-dialog's index 0 leads to the third.
    const FieldRecord* getField(int32_t dialog, int32_t field, int32_t subDialog) override {
        if (dialog == 0 && subDialog < 0 && field < 2)
            return &fields[field];
        return dialog == 1 && subDialog == 0 && field == 0 ? &fields[2] : nullptr;
    }

    // The pointers from getField lead into this array and are valid only while the installer
    // lives.
    FieldRecord fields[3];
};

TEST(InstallerFileSetRecords, DirectoryFieldValuesAreNormalisedBeforeInstalling) {
    FieldsInstaller installer;
    VariableManager& variables = *installer.getVariableManager();
    // kVariableVerbatim keeps the slashes as given, so the change seen below comes from the call
    // under test.
    variables.setVariable("INSTALLDIR", "C:/Program Files//Viewer", nullptr, kVariableVerbatim, nullptr);
    variables.setVariable("OPTION", "a//b", nullptr, kVariableVerbatim, nullptr);
    variables.setVariable("DATADIR", "D:\\\\Data/Viewer", nullptr, kVariableVerbatim, nullptr);
    installer.setPreinstallFieldVariables();
    char value[64];
    variables.getValue("INSTALLDIR", value, sizeof value);
    // Forward slashes become backslashes, and the doubled one shrinks to a single separator.
    EXPECT_STREQ(value, "C:\\Program Files\\Viewer");
    variables.getValue("OPTION", value, sizeof value);
    // OPTION belongs to a check box. Only directory fields are normalised, so its doubled slash
    // remains.
    EXPECT_STREQ(value, "a//b");
    variables.getValue("DATADIR", value, sizeof value);
    // This field lies in a sub-dialog, so the value changes only if the walk goes into sub-dialogs
    // too. The doubled backslash after the drive is also reduced to one.
    EXPECT_STREQ(value, "D:\\Data\\Viewer");
}

} // namespace
