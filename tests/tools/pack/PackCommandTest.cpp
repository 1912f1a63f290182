/*
 * Runs the pack command inside the test process and checks its exit codes, its messages and the
 * files it leaves on drive C: of a temporary machine. The fixture writes a stub and two projects
 * before each test; buildSample() then builds the inner installer and the outer one that embeds
 * it, so a test that reads the sample's setup.exe calls it first. Commands mostly name files by
 * Windows path, while the checks reach the same files below drive_c on the host.
 */
#include "tools/pack/PackCommand.h"

#include "tests/tools/pack/PackSampleSupport.h"
#include "tools/pack/PackageBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using testing::HasSubstr;
using testing::Not;

// Takes the number after the first "at offset " that follows the first "embed ", skipping the 10
// characters of that phrase; stoll stops at the first non-digit. The name is merely checked to
// occur somewhere after "embed ", so this suits a listing with one embedded installation. Without
// a match the result is -1.
int64_t offsetOfEmbedded(const std::string& listing, const std::string& name) {
    const std::size_t line = listing.find("embed ");
    const std::size_t at = listing.find("at offset ", line);
    EXPECT_NE(line, std::string::npos);
    EXPECT_NE(listing.find(name, line), std::string::npos);
    return at == std::string::npos ? -1 : std::stoll(listing.substr(at + 10));
}

class PackCommandTest : public PackSample {};

TEST_F(PackCommandTest, BuildListAndExtractGiveBackEveryFile) {
    const std::vector<std::vector<std::string>> variants = {
        {},
        {"--data", "solid"},
        {"--data", "solid", "--header", "solid", "--stripes", "4", "--level", "9"},
    };
    for (const std::vector<std::string>& options : variants) {
        SCOPED_TRACE(testing::PrintToString(options));
        const Run built = buildSample(options);
        ASSERT_EQ(built.code, 0) << built.err;
        // The seven are install.xml, four files of the set "main" and two images. The description,
        // the splash screen and the dialog image make up the header blob's three. readme.txt and
        // docs/license.txt have equal contents, which gives the one duplicate.
        EXPECT_THAT(built.out, HasSubstr("7 files (3 in the header blob, 1 duplicates), 1 embedded installations"));
        EXPECT_THAT(built.err, Not(HasSubstr("warning")));

        const Run listed = pack({"list", "C:\\sample\\setup.exe"});
        ASSERT_EQ(listed.code, 0) << listed.err;
        // The stub is kStubSize bytes long and the package follows it without a gap, hence 5000.
        EXPECT_THAT(listed.out, HasSubstr("package at offset 5000, checksum verified"));
        const std::size_t description = listed.out.find("install.xml");
        const std::size_t splash = listed.out.find("imgsplash.png");
        const std::size_t banner = listed.out.find("banner ");
        const std::size_t program = listed.out.find("binapp.exe");
        EXPECT_TRUE(description < splash && splash < banner && banner < program)
            << "the description and the images lie at the front:\n" << listed.out;
        // Packed in the order of installation, the set's last file first: readme.txt refers to license.
        EXPECT_THAT(listed.out, HasSubstr("= license"));
        // packed.txt belongs to the set without a name. The sample never writes that file, so the
        // build also shows that such a set is skipped before its files are read.
        EXPECT_THAT(listed.out, Not(HasSubstr("packed.txt")));

        const Run extracted = pack({"extract", "C:\\sample\\setup.exe", "--all", "-o", "C:\\out"});
        ASSERT_EQ(extracted.code, 0) << extracted.err;
        for (const auto& [alias, bytes] : expectedFiles()) {
            // Existence is checked apart from the contents because empty.dat is expected to be
            // empty.
            EXPECT_TRUE(hostExists("drive_c/out/" + alias)) << alias;
            EXPECT_EQ(readHostFile("drive_c/out/" + alias), bytes) << alias;
        }

        // The inner installer's package can be read in place: its offset, taken from the listing,
        // counts from the start of setup.exe. The alias filesx.txt is derived from files/x.txt by
        // dropping the separator.
        const int64_t nested = offsetOfEmbedded(listed.out, "inner");
        const Run inner = pack({"extract", "C:\\sample\\setup.exe", "--offset", std::to_string(nested), "--all",
                                "--output", "C:\\out\\inner"});
        ASSERT_EQ(inner.code, 0) << inner.err;
        EXPECT_EQ(readHostFile("drive_c/out/inner/filesx.txt"), "inner file\n");
        // Files left by this variant would let the next one pass its existence checks without
        // extracting anything.
        std::filesystem::remove_all(host("drive_c/out"));
    }
}

TEST_F(PackCommandTest, DamageIsFoundAndASignatureIsNot) {
    ASSERT_EQ(buildSample().code, 0);
    const std::string sound = readHostFile("drive_c/sample/setup.exe");

    writeHostFile("drive_c/sample/signed.exe", sound + std::string(2000, 's'));
    EXPECT_EQ(pack({"list", "C:\\sample\\signed.exe"}).code, 0) << "bytes after the trailer are not covered";

    std::string damaged = sound;
    // The package starts at byte 5000 and its header takes 72 bytes, so byte 5300 lies in the
    // contents behind the header. Flipping one bit always changes the byte, whatever it held.
    damaged[kStubSize + 300] ^= 0x01;
    writeHostFile("drive_c/sample/damaged.exe", damaged);
    const Run listed = pack({"list", "C:\\sample\\damaged.exe"});
    EXPECT_EQ(listed.code, Pack::kExitChecksum);
    EXPECT_THAT(listed.err, HasSubstr("C:\\sample\\damaged.exe: its checksum trailer does not match"));
    EXPECT_EQ(pack({"extract", "C:\\sample\\damaged.exe", "--all", "-o", "C:\\out"}).code, Pack::kExitChecksum);
    // The checksum is compared before any output is made, so not even the folder C:\out may
    // appear.
    EXPECT_FALSE(hostExists("drive_c/out")) << "nothing is extracted from a damaged installer";
}

TEST_F(PackCommandTest, ExtractsOnlyTheAliasesAsked) {
    ASSERT_EQ(buildSample({"--data", "solid"}).code, 0);
    // These two share one copy of the data: license holds it and readme.txt refers to it. Asking
    // for both covers a stored file and a duplicate in a solid blob.
    const Run run = pack({"extract", "C:\\sample\\setup.exe", "readme.txt", "license", "-o", "C:\\out"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(readHostFile("drive_c/out/license"), payload().at("docs/license.txt"));
    EXPECT_TRUE(hostExists("drive_c/out/readme.txt"));
    EXPECT_FALSE(hostExists("drive_c/out/binapp.exe"));

    const Run missing = pack({"extract", "C:\\sample\\setup.exe", "nothing", "-o", "C:\\out"});
    EXPECT_EQ(missing.code, Pack::kExitPackage);
    EXPECT_THAT(missing.err, HasSubstr("Could not find requested alias in compressed binary (nothing)!"));
}

TEST_F(PackCommandTest, AliasesThatAreNoPlainFileNameAreNeitherPackedNorExtracted) {
    // The four forms are the parent folder itself, a path with a backslash, a path with a slash
    // and a name with a drive prefix.
    for (const char* alias : {"..", "..\\escape.txt", "sub/escape.txt", "C:escape.txt"}) {
        SCOPED_TRACE(alias);
        writeHostFile("drive_c/unsafe/install.xml", std::string("<TarvoGroupInstallation><FileSet Name=\"s\"><FN Alias=\"") +
                                                        alias + "\">a.txt</FN></FileSet></TarvoGroupInstallation>");
        writeHostFile("drive_c/unsafe/a.txt", "a");
        const Run built = pack({"build", "-s", "C:\\sample\\stub.exe", "-d", "C:\\unsafe\\install.xml", "-o",
                                "C:\\unsafe\\setup.exe", "--no-check"});
        EXPECT_EQ(built.code, Pack::kExitInput);
        EXPECT_THAT(built.err, HasSubstr("cannot be extracted: it is no plain file name"));

        // The builder accepts these aliases, so calling it directly gives a package that the build
        // command refuses to make. That way the extract command's own check is reached.
        Pack::PackManifest manifest;
        manifest.entries.push_back(Pack::PackEntry{alias, "", {'a'}, "", Pack::BlobKind::Data, {}});
        std::vector<uint8_t> package;
        std::string error;
        ASSERT_TRUE(Pack::buildPackage(manifest, package, error)) << error;
        writeHostFile("drive_c/unsafe/unsafe.pkg", std::string(package.begin(), package.end()));
        // From out\deep the alias "..\escape.txt" would land in out, so the check that out does
        // not exist covers that case too.
        const Run run = pack({"extract", "C:\\unsafe\\unsafe.pkg", "--all", "-o", "C:\\unsafe\\out\\deep"});
        EXPECT_EQ(run.code, Pack::kExitPackage);
        EXPECT_THAT(run.err, HasSubstr("it is no plain file name"));
        EXPECT_FALSE(hostExists("drive_c/unsafe/out"));
        EXPECT_FALSE(hostExists("drive_c/unsafe/escape.txt"));
    }
}

TEST_F(PackCommandTest, OutputsNamedOnTheCommandLineMayLieOnTheHost) {
    const std::string hostFolder = folder_ + "/host";
    std::filesystem::create_directories(hostFolder);
    // Drive Z: stands for the root of the host's file system, so an absolute host path becomes a
    // Windows path by adding the prefix and turning the slashes round.
    std::string windows = "Z:" + hostFolder;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    const Run built = pack({"build", "-s", "C:\\sample\\stub.exe", "-d", "C:\\sample\\inner\\install.xml", "-o",
                            windows + "\\inner.exe", "--no-check"});
    ASSERT_EQ(built.code, 0) << built.err;
    const Run extracted = pack({"extract", windows + "\\inner.exe", "--all", "-o", windows + "\\files"});
    ASSERT_EQ(extracted.code, 0) << extracted.err;
    EXPECT_TRUE(std::filesystem::exists(hostFolder + "/files/filesx.txt"));
}

TEST_F(PackCommandTest, PathsTypedOnTheCommandLineStartFromTheFolderTheToolRunsIn) {
    // A person types host paths, absolute or relative to their shell's folder.
    const std::string hostFolder = folder_ + "/work";
    std::filesystem::create_directories(hostFolder);
    const std::filesystem::path before = std::filesystem::current_path();
    // The command runs in this process, so changing the process's current folder is enough to
    // change where relative paths start.
    std::filesystem::current_path(hostFolder);
    const Run built = pack({"build", "-s", host("drive_c/sample/stub.exe"), "-d",
                            host("drive_c/sample/inner/install.xml"), "-o", "inner.exe", "--no-check"});
    const Run extracted = pack({"extract", "inner.exe", "--all", "-o", "files"});
    // The folder is restored before the first ASSERT, because a failing ASSERT leaves the test at
    // once and later tests would then run in the wrong folder.
    std::filesystem::current_path(before);
    ASSERT_EQ(built.code, 0) << built.err;
    ASSERT_EQ(extracted.code, 0) << extracted.err;
    EXPECT_TRUE(std::filesystem::exists(hostFolder + "/inner.exe"));
    EXPECT_TRUE(std::filesystem::exists(hostFolder + "/files/filesx.txt"));
}

TEST_F(PackCommandTest, PathsThatLeaveThePayloadFolderAreNotPacked) {
    writeHostFile("drive_c/secret.txt", "not to be packed");
    // Both paths lead from C:\project to C:\secret.txt, which exists, so the refusal cannot come
    // from a missing file. The second one first goes down into sub and then up twice, so looking
    // at the start of the path is not enough.
    for (const char* path : {"../secret.txt", "sub\\..\\..\\secret.txt"}) {
        SCOPED_TRACE(path);
        writeHostFile("drive_c/project/install.xml", std::string("<TarvoGroupInstallation><FileSet Name=\"s\"><FN>") +
                                                         path + "</FN></FileSet></TarvoGroupInstallation>");
        const Run built = pack({"build", "-s", "C:\\sample\\stub.exe", "-d", "C:\\project\\install.xml", "-o",
                                "C:\\project\\setup.exe", "--no-check"});
        EXPECT_EQ(built.code, Pack::kExitInput);
        EXPECT_THAT(built.err, HasSubstr("leaves the payload folder"));
        EXPECT_FALSE(hostExists("drive_c/project/setup.exe"));
    }
}

TEST_F(PackCommandTest, WrongUseIsReportedWithItsExitCode) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
        const char* message;
    };
    // Names such as "a" and "x" stand for no files: wrong arguments must be reported before any
    // file is opened. The "-s" case shows that a short option is reported by its long name.
    const Case cases[] = {
        {{}, Pack::kExitUsage, "no command given"},
        {{"pack"}, Pack::kExitUsage, "unknown command \"pack\""},
        {{"list", "--verbose", "x"}, Pack::kExitUsage, "unknown option --verbose"},
        {{"build", "-s", "a", "-d", "b"}, Pack::kExitUsage, "build needs --output"},
        {{"build", "-s"}, Pack::kExitUsage, "the option --stub needs a value"},
        {{"build", "-s", "a", "-d", "b", "-o", "c", "--stripes", "257"}, Pack::kExitUsage, "--stripes is a number"},
        {{"build", "-s", "a", "-d", "b", "-o", "c", "--data", "zip"}, Pack::kExitUsage, "\"plain\" or \"solid\""},
        {{"build", "-s", "a", "-d", "b", "-o", "c", "--level=12"}, Pack::kExitUsage, "--level is a number"},
        {{"list"}, Pack::kExitUsage, "list needs the installer file"},
        {{"extract", "x", "-o", "y"}, Pack::kExitUsage, "extract needs the aliases to extract, or --all"},
        {{"extract", "x", "a", "--all", "-o", "y"}, Pack::kExitUsage, "or --all"},
        {{"extract", "x", "a"}, Pack::kExitUsage, "extract needs --output FOLDER"},
        {{"list", "x", "--offset", "-4"}, Pack::kExitUsage, "--offset is a byte position"},
        {{"list", "--all", "--offset=1", "x"}, Pack::kExitUsage, "list takes only the installer file"},
        {{"--all=1"}, Pack::kExitUsage, "the option --all takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Run run = pack(c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    const Run help = pack({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("Exit codes:"));
    EXPECT_EQ(pack({"build", "-h"}).out, help.out);
}

TEST_F(PackCommandTest, UnfitInputsNameTheFileAndTheReason) {
    writeHostFile("drive_c/bad/broken.xml", "<TarvoGroupInstallation><FileSet Name=\"a\">");
    writeHostFile("drive_c/bad/twice.xml", "<TarvoGroupInstallation><FileSet Name=\"a\"><FN Alias=\"x\">a.txt</FN>"
                                           "<FN Alias=\"x\">b.txt</FN></FileSet></TarvoGroupInstallation>");
    writeHostFile("drive_c/bad/nostub.exe", std::string(3000, 'n'));
    // The description still names readme.txt, which makes the first case fail on reading a payload
    // file.
    std::filesystem::remove(host("drive_c/sample/outer/readme.txt"));
    struct Case {
        std::string stub;
        std::string description;
        const char* message;
    };
    // Messages that end in a colon and a space are followed by the reason for the failed read,
    // which is left unchecked. In the "twice" case neither a.txt nor b.txt exists, so the clash of
    // aliases has to be found from the description alone.
    const Case cases[] = {
        {"C:\\sample\\stub.exe", "C:\\sample\\outer\\install.xml",
         "cannot read C:\\sample\\outer\\readme.txt (alias \"readme.txt\"): "},
        {"C:\\sample\\stub.exe", "C:\\bad\\missing.xml", "cannot read the description C:\\bad\\missing.xml: "},
        {"C:\\sample\\stub.exe", "C:\\bad\\broken.xml", "C:\\bad\\broken.xml: the description does not parse"},
        {"C:\\sample\\stub.exe", "C:\\bad\\twice.xml", "the alias \"x\" names two files: \"a.txt\" and \"b.txt\""},
        {"C:\\bad\\nostub.exe", "C:\\sample\\inner\\install.xml",
         "C:\\bad\\nostub.exe: the stub has no unpatched package-offset marker"},
        {"C:\\bad\\missing.exe", "C:\\sample\\inner\\install.xml", "cannot read the stub C:\\bad\\missing.exe: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Run run = pack({"build", "-s", c.stub, "-d", c.description, "-o", "C:\\bad\\out.exe", "--no-check"});
        EXPECT_EQ(run.code, Pack::kExitInput);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_FALSE(hostExists("drive_c/bad/out.exe"));
    }
    // With readme.txt back, inner.exe is the one input left that does not fit.
    writeHostFile("drive_c/sample/outer/readme.txt", "back");
    writeHostFile("drive_c/sample/outer/inner.exe", "not an installer");
    const Run embedded = pack({"build", "-s", "C:\\sample\\stub.exe", "-d", "C:\\sample\\outer\\install.xml", "-o",
                               "C:\\bad\\out.exe", "--no-check"});
    EXPECT_EQ(embedded.code, Pack::kExitInput);
    EXPECT_THAT(embedded.err, HasSubstr("cannot embed C:\\sample\\outer\\inner.exe (installation \"inner\"): it is no "
                                        "installer"));
}

TEST_F(PackCommandTest, TheOutputIsReplacedWholeOrNotAtAll) {
    // An older file at the output path must not stop the build. Listing the result afterwards
    // proves that the new installer took its place.
    writeHostFile("drive_c/sample/setup.exe", "old installer");
    ASSERT_EQ(buildSample().code, 0);
    EXPECT_EQ(pack({"list", "C:\\sample\\setup.exe"}).code, 0);
    EXPECT_FALSE(hostExists("drive_c/sample/setup.exe.partial"));

    const Run missingFolder = pack({"build", "-s", "C:\\sample\\stub.exe", "-d", "C:\\sample\\inner\\install.xml", "-o",
                                    "C:\\nowhere\\setup.exe", "--no-check"});
    EXPECT_EQ(missingFolder.code, Pack::kExitOutput);
    // The error names the .partial file because the output is first written under that name. The
    // missing folder is not created.
    EXPECT_THAT(missingFolder.err, HasSubstr("C:\\nowhere\\setup.exe.partial"));
}

} // namespace
