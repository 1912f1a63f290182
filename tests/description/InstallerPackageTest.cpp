/*
 * Builds installer packages from the sample manifest, opens them through Installer and checks what
 * can be read, refused, written out and given up again. The usual path is init, which also parses
 * the description, then loadPackageData for the entries' data, then initEmbeddedInstallations for
 * the installations inside the package; aliases can be read once the step they depend on is done.
 * Most calls return an error record, or nullptr for success, and the tests collect it in the
 * fixture's error_, which has to be released before it is used for another failure.
 * createFileFromAlias differs in that it throws.
 */
#include "description/Installer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Exceptions.h"
#include "package/Md5.h"
#include "tests/description/InstallerTestSupport.h"

namespace {

using InstallerPackage = InstallerPackageFixture;

// Takes the length from the size field and not from a terminator, so zero bytes inside an entry
// are kept.
std::string text(const AliasData& data) {
    return std::string(data.data.get(), static_cast<size_t>(data.size));
}

TEST_F(InstallerPackage, TheSampleOpensWithItsDataAndEmbeddedInstallation) {
    TestInstaller installer;
    ASSERT_TRUE(openSample(installer)) << errorText();

    char buffer[200];
    EXPECT_EQ(installer.getProductName(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Tarvo Sample Viewer");
    EXPECT_EQ(installer.getFullVersion(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "2.4.1");
    EXPECT_EQ(installer.getProductTitle(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Tarvo Sample Viewer - ver. 2.4.1");
    // The installer keeps the Windows path it was opened with, not the place on the host where the
    // fixture wrote the file.
    EXPECT_STREQ(installer.installerFile(), "C:\\Setup\\setup.exe");

    ASSERT_EQ(installer.embeddedInstallationCount(), 1);
    // The result is an index, so 0 means the first embedded installation and not a failure.
    EXPECT_EQ(installer.findEmbeddedInstallation("addon"), 0);
    // An embedded installation is an Installer of its own, with its own description: it answers
    // with the add-on's product name while the outer one keeps its own.
    Installer* addon = installer.embeddedInstallation(0);
    ASSERT_NE(addon, nullptr);
    EXPECT_EQ(addon->getProductName(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Tarvo Sample Viewer Add-on");
    // The test does not call readFileSets; the add-on's list is already filled once the sample is
    // open.
    ASSERT_EQ(addon->files().count, 1);
    EXPECT_EQ(addon->files()[0].size, 57);
}

TEST_F(InstallerPackage, AliasDataReachesOwnAndEmbeddedEntries) {
    TestInstaller installer;
    ASSERT_TRUE(openSample(installer)) << errorText();

    AliasData readme;
    ASSERT_EQ(installer.GetAliasData(error_, "readme", readme), nullptr) << errorText();
    const std::vector<uint8_t> expected = SampleFiles::readBytes(SampleFiles::sampleFolder() / "payload/docs/readme.txt");
    EXPECT_EQ(text(readme), std::string(expected.begin(), expected.end()));
    uint8_t digest[16];
    // The digest is computed anew from the source file, so the comparison covers the stored digest
    // and not just the text. memcmp is used because a digest is 16 raw bytes that may include
    // zeros.
    MD5::digest(expected.data(), static_cast<uint32_t>(expected.size()), digest);
    EXPECT_EQ(std::memcmp(readme.digest, digest, 16), 0);

    // The duplicate reads the data it shares.
    AliasData shared;
    ASSERT_EQ(installer.GetAliasData(error_, "license-shared", shared), nullptr) << errorText();
    EXPECT_NE(text(shared).find("licence"), std::string::npos);

    AliasData addon;
    // The part before the slash selects the embedded installation and the rest is the alias inside
    // it: addon-library is looked up in addon.
    ASSERT_EQ(installer.GetAliasData(error_, "addon/addon-library", addon), nullptr) << errorText();
    EXPECT_NE(text(addon).find("add-on library"), std::string::npos);
    // One zero byte follows the data and is not counted in size, so the buffer can also be read as
    // a C string.
    EXPECT_EQ(addon.data.get()[addon.size], '\0');
}

TEST_F(InstallerPackage, AnAliasWithASlashButNoSuchInstallationIsAskedOfTheOwnPackage) {
    Pack::PackManifest manifest = SampleFiles::sampleManifest();
    // No embedded installation is called manuals, so the whole text, slash included, has to be
    // taken as an alias of the outer package.
    manifest.entries.push_back(SampleFiles::entry("manuals/readme", SampleFiles::bytesOf("own entry")));
    TestInstaller installer;
    ASSERT_EQ(openPackage(installer, writeInstaller(manifest)), nullptr) << errorText();
    ASSERT_EQ(installer.loadPackageData(error_), nullptr) << errorText();

    AliasData own;
    ASSERT_EQ(installer.GetAliasData(error_, "manuals/readme", own), nullptr) << errorText();
    EXPECT_EQ(text(own), "own entry");
    EXPECT_NE(installer.GetAliasData(error_, "addon/addon-library", own), nullptr); // not initialised yet
    // The message carries the complete name. Until the embedded installations are set up, the
    // prefix selects nothing and the request ends as a failed lookup.
    EXPECT_NE(errorText().find("(addon/addon-library)"), std::string::npos) << errorText();
}

TEST_F(InstallerPackage, APackageWithoutDescriptionFailsWithTheReadersMessage) {
    Pack::PackManifest manifest = SampleFiles::sampleManifest();
    // Renaming the first entry leaves the data in the package but removes the alias install.xml,
    // under which the description is looked up.
    manifest.entries.front().alias = "setup.xml";
    TestInstaller installer;
    ASSERT_NE(openPackage(installer, writeInstaller(manifest)), nullptr);
    EXPECT_NE(errorText().find("Could not find requested alias in compressed binary (install.xml)!"), std::string::npos)
        << errorText();
    EXPECT_EQ(installer.description().getTagCount(), 0);
}

TEST_F(InstallerPackage, ABrokenDescriptionFailsToParse) {
    Pack::PackManifest manifest = SampleFiles::sampleManifest();
    // ProductDesc is never closed, so the package itself is readable and the failure comes from
    // parsing.
    SampleFiles::replaceDescription(manifest, "<TarvoGroupInstallation><ProductDesc></TarvoGroupInstallation>");
    TestInstaller installer;
    ASSERT_NE(openPackage(installer, writeInstaller(manifest)), nullptr);
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves open what follows.
    EXPECT_EQ(errorText().rfind("[Installer::unpackAndParseXML] -1: Failed parsing the installation file!", 0), 0u)
        << errorText();
    // Nothing of the broken text is taken for a description: asking again fails again.
    EXPECT_EQ(installer.description().getTagCount(), 0);
    KUtils::releaseError(error_);
    // A failed parse must not count as done. Were it remembered as such, this call would return
    // nullptr, as the second call does after a successful parse.
    EXPECT_NE(installer.unpackAndParseXML(error_), nullptr);
}

TEST_F(InstallerPackage, InitRefusesKindsAndFilesItCannotOpen) {
    struct Case {
        uint32_t kind;
        const char* path;
        const char* message;
    };
    const std::string setup = writeInstaller(SampleFiles::sampleManifest());
    // The first two cases name an installer that exists, so they can be refused only for their
    // kind. The third has a supported kind and fails because there is no file at the path.
    for (const Case& c : {Case{Installer::kFileTree, setup.c_str(),
                               "[Installer::init] -1: The file tree manager is supported only on MacOS"},
                          Case{7, setup.c_str(),
                               "[Installer::init] -1: Failed to initialize the file manager, \"7\" initialization "
                               "type is not supported"},
                          Case{Installer::kPackageFile, "C:\\Setup\\missing.exe",
                               "[Installer::init] -1: Failed to initialize decompression."}}) {
        TestInstaller installer;
        // Gives up the record of the previous round, so the message checked below belongs to this
        // case.
        KUtils::releaseError(error_);
        EXPECT_NE(installer.init(error_, c.path, 1024, 0, c.kind), nullptr);
        EXPECT_EQ(errorText().rfind(c.message, 0), 0u) << errorText();
    }
}

TEST_F(InstallerPackage, ASecondParseDoesNothingAndAnInstalledCopyKeepsNoPath) {
    TestInstaller installer;
    ASSERT_TRUE(openSample(installer)) << errorText();
    const int32_t tags = installer.description().getTagCount();
    // After a successful parse the call returns without parsing again; the unchanged tag count
    // shows that the description was not appended to or rebuilt.
    EXPECT_EQ(installer.unpackAndParseXML(error_), nullptr);
    EXPECT_EQ(installer.description().getTagCount(), tags);

    // An installed copy's run keeps the file name and offset of the first init.
    EXPECT_EQ(installer.init(error_, "C:\\Other\\setup.exe", 5, Installer::kInstalledCopy, Installer::kFileTree),
              error_);
    // The second init was given another path and the offset 5. The first path and 1024 remain,
    // while the installed-copy flag of the second call is taken over.
    EXPECT_STREQ(installer.installerFile(), "C:\\Setup\\setup.exe");
    EXPECT_EQ(installer.packageOffset(), 1024);
    EXPECT_TRUE(installer.isInstalledCopy());
}

// An installer whose action-log reader marks the log parsed and names an installed description.
class LogReadingInstaller : public TestInstaller {
public:
    KUtils::ErrorRecord* parseInstallationLog(KUtils::ErrorRecord*& error, const char* path) override {
        (void)path;
        // The path and the mark are set before unpackAndParseXML is called, because they are what
        // makes it read the installed description from disk instead of an entry in a package.
        PString::assign(parsedLog_.descriptionPath, "C:\\Program Files\\Viewer\\install.xml");
        parsedLog_.parsed = 1;
        return unpackAndParseXML(error);
    }
};

TEST_F(InstallerPackage, AnUninstallationReadsTheInstalledCopyWithoutStrictChecks) {
    // Written by an earlier installation; the root is left open, which only the strict checks refuse.
    writeHostFile("drive_c/Program Files/Viewer/install.xml",
                  "<TarvoGroupInstallation><ProductDesc><Fullname>Installed Viewer</Fullname></ProductDesc>");
    LogReadingInstaller installer;
    // The kind kActionLog leads init to parseInstallationLog. No install.log is written for this
    // test, since the override ignores the path it is given.
    ASSERT_EQ(installer.init(error_, "C:\\Program Files\\Viewer\\install.log", 0, Installer::kInstalledCopy,
                             Installer::kActionLog),
              nullptr)
        << errorText();
    EXPECT_TRUE(installer.isUninstallMode());
    EXPECT_TRUE(installer.isUninstallInit());
    // The path passed to init was that of a log, so it is not reported as the installer's file.
    EXPECT_STREQ(installer.installerFile(), "");
    char name[64];
    EXPECT_EQ(installer.getProductName(name, sizeof name), 0);
    EXPECT_STREQ(name, "Installed Viewer");
}

TEST_F(InstallerPackage, TheDataBlobCanBeLoadedWithTheDescription) {
    TestInstaller installer;
    // The string returned by writeInstaller is a temporary, but it lives until the init call has
    // returned, so the pointer is valid throughout the call.
    ASSERT_EQ(installer.init(error_, writeInstaller(SampleFiles::sampleManifest()).c_str(),
                             static_cast<int32_t>(SampleFiles::stub().size()), Installer::kLoadDataWithHeader,
                             Installer::kPackageFile),
              nullptr)
        << errorText();
    AliasData readme;
    // There is no loadPackageData before this: kLoadDataWithHeader made init load the data
    // together with the description.
    EXPECT_EQ(installer.GetAliasData(error_, "readme", readme), nullptr) << errorText();
    EXPECT_EQ(readme.size, 92);
}

class CreateFileFromAlias : public InstallerPackageFixture {
protected:
    void SetUp() override {
        InstallerPackageFixture::SetUp();
        Pack::PackManifest manifest = SampleFiles::sampleManifest();
        // The last argument is the entry's source name, from which createFileFromAlias takes the
        // name of the file it writes. These two would lead out of the destination, one by a parent
        // step and one by a full path.
        manifest.entries.push_back(SampleFiles::entry("escape", SampleFiles::bytesOf("escaped"), "..\\outside.txt"));
        manifest.entries.push_back(SampleFiles::entry("rooted", SampleFiles::bytesOf("evil"), "C:\\Windows\\evil.dll"));
        ASSERT_EQ(openPackage(installer, writeInstaller(manifest)), nullptr) << errorText();
        ASSERT_EQ(installer.loadPackageData(error_), nullptr) << errorText();
        ASSERT_EQ(installer.initEmbeddedInstallations(error_), nullptr) << errorText();
        installer.getVariableManager()->setValue("INSTALLDIR", "C:\\Program Files\\Viewer");
        installer.getVariableManager()->setValue("DATADIR", "C:\\ProgramData\\Viewer");
        // Writing a file is what brings C:\Target into being; createFileFromAlias refuses a
        // destination that does not exist.
        writeHostFile("drive_c/Target/keep", "");
    }

    // Turns the exception into its text, so that a failure can be compared in one line. An empty
    // result means that nothing was thrown.
    std::string failure(const char* alias, const char* destination) {
        PString* path = nullptr;
        try {
            installer.createFileFromAlias(path, alias, destination, 0, 0);
        } catch (const InstallerError& error) {
            return error.getMessage();
        }
        PString::release(path);
        return "";
    }

    TestInstaller installer;
};

TEST_F(CreateFileFromAlias, WritesTheEntryExpandedUnderItsSourceName) {
    PString* path = nullptr;
    // The 1 asks for variables to be expanded in the contents: the Program and Data lines below
    // hold the values set for INSTALLDIR and DATADIR in SetUp.
    installer.createFileFromAlias(path, "settings", "C:\\Target", 1, 0);
    EXPECT_STREQ(PString::text(path), "C:\\Target\\settings.ini");
    EXPECT_EQ(readHostFile("drive_c/Target/settings.ini"),
              "[Paths]\r\nProgram=C:\\Program Files\\Viewer\r\nData=C:\\ProgramData\\Viewer\r\n\r\n[Viewer]\r\n"
              "ShowToolbar=1\r\n");

    installer.createFileFromAlias(path, "binviewer.exe", "C:\\Target", 0, 1);
    // The written name comes from the entry's source name, viewer, and not from the alias
    // binviewer.exe.
    EXPECT_STREQ(PString::text(path), "C:\\Target\\viewer");
    // Skips the first four bytes and compares the next 19, the length of the product name.
    EXPECT_EQ(readHostFile("drive_c/Target/viewer").substr(4, 19), "Tarvo Sample Viewer");

    installer.createFileFromAlias(path, "addon/addon-library", "C:\\Target", 0, 0);
    EXPECT_STREQ(PString::text(path), "C:\\Target\\addon.dll");
    // The same pointer was handed to all three calls, each leaving its own path in it, so one
    // release at the end is enough.
    PString::release(path);
}

TEST_F(CreateFileFromAlias, FailuresThrowWithTheirMessages) {
    EXPECT_EQ(failure("", "C:\\Target"), "ERROR: Alias and/or destingation are not specified!");
    EXPECT_EQ(failure("readme", nullptr), "ERROR: Alias and/or destingation are not specified!");
    // A missing destination is reported and not created.
    EXPECT_EQ(failure("readme", "C:\\Nowhere"), "ERROR: Destination directory does NOT exist (C:\\Nowhere)!");
    // Only the beginning is compared, because the text of the underlying error follows the
    // bracket.
    EXPECT_EQ(failure("nothing", "C:\\Target").rfind("ERROR: Could not decompress alias: nothing ([", 0), 0u);
}

TEST_F(CreateFileFromAlias, RefusesSourceNamesThatLeaveTheDestination) {
    EXPECT_EQ(failure("escape", "C:\\Target"), "ERROR: Invalid file name \"..\\outside.txt\" of alias escape!");
    EXPECT_EQ(failure("rooted", "C:\\Target"), "ERROR: Invalid file name \"C:\\Windows\\evil.dll\" of alias rooted!");
    // From C:\Target the parent step would arrive at C:\outside.txt, so that is where the host is
    // checked. The message alone would not show that the name was refused before anything was
    // written.
    EXPECT_FALSE(hostExists("drive_c/outside.txt"));
    EXPECT_FALSE(hostExists("drive_c/Windows/evil.dll"));
}

TEST_F(InstallerPackage, ShutdownGivesUpThePackageAndTheFileLists) {
    TestInstaller installer;
    ASSERT_TRUE(openSample(installer)) << errorText();
    installer.readFileSets();
    // Makes sure there is something to give up; with empty lists the zero counts after shutdown
    // would prove nothing.
    ASSERT_GT(installer.files().count, 0);
    EXPECT_EQ(installer.shutdown(), 0);
    EXPECT_EQ(installer.files().count, 0);
    EXPECT_EQ(installer.fileSets().count, 0);
    AliasData data;
    // With the package given up, an alias that could be read before now yields an error record.
    EXPECT_NE(installer.GetAliasData(error_, "readme", data), nullptr);
}

} // namespace
