#include "tools/pack/PackageExtraction.h"

#include "tests/tools/pack/PackSampleSupport.h"
#include "tools/pack/PackageBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using testing::HasSubstr;
using testing::Not;

Pack::PackEntry entry(const std::string& alias, const std::string& data, const std::string& duplicateOf = {}) {
    Pack::PackEntry e;
    e.alias = alias;
    e.data.assign(data.begin(), data.end());
    e.duplicateOf = duplicateOf;
    return e;
}

class PackageExtractionTest : public PackSample {
protected:
    // The manifest's package alone (no trailer, so that a test may change its bytes), written below drive C:.
    std::string writePackage(const Pack::PackManifest& manifest, const std::string& name) {
        std::vector<uint8_t> package;
        std::string error;
        EXPECT_TRUE(Pack::buildPackage(manifest, package, error)) << error;
        writeHostFile("drive_c/" + name, std::string(package.begin(), package.end()));
        return "C:\\" + name;
    }

    static Pack::PackManifest manifestOf(std::vector<Pack::PackEntry> entries, bool solid = false) {
        Pack::PackManifest manifest;
        manifest.entries = std::move(entries);
        if (solid) {
            manifest.dataBlob.compression = Pack::BlobCompression::Solid;
            manifest.dataBlob.stripes = 3;
        }
        return manifest;
    }

    // Changes the bytes of a package file at the record of `alias` (a plain blob keeps its records as they are).
    void patchRecord(const std::string& name, const std::string& alias, std::size_t field, const std::string& bytes) {
        std::string file = readHostFile("drive_c/" + name);
        const std::size_t at = file.rfind(std::string(alias) + '\0');   // the alias field, after the source name
        ASSERT_NE(at, std::string::npos);
        file.replace(at - 340 + field, bytes.size(), bytes);
        writeHostFile("drive_c/" + name, file);
    }

    std::vector<std::string> folderNames(const std::string& belowRoot) const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(host(belowRoot)))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PackageExtractionTest, TemporaryFilesNeverMeetFilesOfOthers) {
    for (const bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid" : "plain");
        const std::string package = writePackage(
            manifestOf({entry("a.partial", "the partial alias"), entry("a", "the plain alias")}, solid), "p.pkg");
        writeHostFile("drive_c/out/a.partial", "the user's own partial file");
        writeHostFile("drive_c/out/~installer-pack-0000000000000000.partial", "a file under a temporary name");
        const Run run = pack({"extract", package, "--all", "-o", "C:\\out"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(readHostFile("drive_c/out/a.partial"), "the partial alias");
        EXPECT_EQ(readHostFile("drive_c/out/a"), "the plain alias");
        EXPECT_EQ(readHostFile("drive_c/out/~installer-pack-0000000000000000.partial"), "a file under a temporary name");
        EXPECT_EQ(folderNames("drive_c/out"),
                  (std::vector<std::string>{"a", "a.partial", "~installer-pack-0000000000000000.partial"}));
        std::filesystem::remove_all(host("drive_c/out"));
    }
    const std::string reserved = writePackage(manifestOf({entry("~Installer-Pack-1.partial", "x")}), "r.pkg");
    const Run refused = pack({"extract", reserved, "--all", "-o", "C:\\out"});
    EXPECT_EQ(refused.code, Pack::kExitPackage);
    EXPECT_THAT(refused.err, HasSubstr("are extract's temporary files"));
    EXPECT_FALSE(hostExists("drive_c/out"));
}

TEST_F(PackageExtractionTest, AliasesLandingOnOneFileAreRefused) {
    const std::string package = writePackage(manifestOf({entry("README", "upper"), entry("readme", "lower")}), "c.pkg");
    for (const std::vector<std::string>& asked : {std::vector<std::string>{"--all"}, {"README", "readme"}}) {
        std::vector<std::string> arguments = {"extract", package, "-o", "C:\\out"};
        arguments.insert(arguments.end(), asked.begin(), asked.end());
        const Run run = pack(arguments);
        EXPECT_EQ(run.code, Pack::kExitPackage);
        EXPECT_THAT(run.err, HasSubstr("refusing to extract \"readme\": it would overwrite \"README\""));
        EXPECT_FALSE(hostExists("drive_c/out"));
    }
    ASSERT_EQ(pack({"extract", package, "readme", "readme", "-o", "C:\\out"}).code, 0) << "one alias twice is one file";
    EXPECT_EQ(readHostFile("drive_c/out/readme"), "lower");
}

TEST_F(PackageExtractionTest, AliasesUpToTheLongestFileNameAreExtracted) {
    for (const std::size_t length : {248u, 255u}) {
        const std::string alias(length, 'n');
        const std::string package = writePackage(manifestOf({entry(alias, "long")}), "l.pkg");
        const Run run = pack({"extract", package, "--all", "-o", "C:\\out"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(readHostFile("drive_c/out/" + alias), "long");
    }
}

TEST_F(PackageExtractionTest, DamagedEntriesAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::size_t field;
        std::string bytes;
        const char* message;
    };
    const std::string body(5000, 'b');
    const Case cases[] = {
        {"a size lower by 1024", 4, std::string("\x88\x0f", 2), "inflates to more than the 3976 bytes its record gives"},
        {"a size lower by one", 4, std::string("\x87\x13", 2), "inflates to more than the 4999 bytes"},
        {"a size higher by one", 4, std::string("\x89\x13", 2), "its data is 5000 bytes, its record gives 5001"},
        {"a digest changed", 24, "\xff", "its MD5 digest differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string package = writePackage(manifestOf({entry("first", "fine"), entry("body", body)}), "d.pkg");
        patchRecord("d.pkg", "body", c.field, c.bytes);
        const Run run = pack({"extract", package, "--all", "-o", "C:\\out\\deep"});
        EXPECT_EQ(run.code, Pack::kExitPackage);
        EXPECT_THAT(run.err, HasSubstr("cannot extract \"body\": "));
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_FALSE(hostExists("drive_c/out")) << "neither a file nor the folders made for them stay";
    }
}

TEST_F(PackageExtractionTest, LargeEntriesAreInflatedAsAStreamAndChecked) {
    std::string large;
    for (int i = 0; large.size() < (33u << 20); ++i)
        large += "line " + std::to_string(i) + " of a file too large for one buffer\n";
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        const std::string package = writePackage(manifestOf({entry("large.log", large)}), "big.pkg");
        if (damaged)
            patchRecord("big.pkg", "large.log", 24, "\xff");
        const Run run = pack({"extract", package, "--all", "-o", "C:\\out"});
        if (damaged) {
            EXPECT_EQ(run.code, Pack::kExitPackage);
            EXPECT_THAT(run.err, HasSubstr("its MD5 digest differs"));
            EXPECT_FALSE(hostExists("drive_c/out"));
            continue;
        }
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(readHostFile("drive_c/out/large.log") == large);
        std::filesystem::remove_all(host("drive_c/out"));
    }
}

TEST_F(PackageExtractionTest, NamesAreShownWithTheirControlCharactersEscaped) {
    const std::string package =
        writePackage(manifestOf({entry("line\nforged  0  file", "x"), entry("\x1b[31mred", "y")}), "e.pkg");
    const Run listed = pack({"list", package});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("line\\x0aforged  0  file"));
    EXPECT_THAT(listed.out, HasSubstr("\\x1b[31mred"));
    EXPECT_THAT(listed.out, Not(HasSubstr("\x1b")));
    const Run extracted = pack({"extract", package, "\x1b[31mred", "-o", "C:\\out"});
    EXPECT_EQ(extracted.code, Pack::kExitPackage);
    EXPECT_THAT(extracted.err, HasSubstr("refusing to extract \"\\x1b[31mred\": it is no plain file name"));
    EXPECT_THAT(extracted.err, Not(HasSubstr("\x1b")));
}

TEST_F(PackageExtractionTest, InputsThatCannotBeReadExitWithTwo) {
    writeHostFile("drive_c/folder/inside.txt", "a folder is no installer");
    for (const char* input : {"C:\\missing.exe", "C:\\folder"}) {
        SCOPED_TRACE(input);
        const Run listed = pack({"list", input});
        EXPECT_EQ(listed.code, Pack::kExitInput);
        EXPECT_THAT(listed.err, HasSubstr(std::string(input) + ": cannot open it"));
        EXPECT_EQ(pack({"extract", input, "--all", "-o", "C:\\out"}).code, Pack::kExitInput);
    }
    writeHostFile("drive_c/text.exe", "no installer at all");
    EXPECT_EQ(pack({"list", "C:\\text.exe"}).code, Pack::kExitPackage);
}

TEST_F(PackageExtractionTest, ADuplicateWhoseFileIsMissingNamesIt) {
    const std::string package = writePackage(manifestOf({entry("base", "shared"), entry("copy", "", "base")}), "m.pkg");
    patchRecord("m.pkg", "copy", 40, std::string("gone\0", 5));
    const Run listed = pack({"list", package});
    EXPECT_EQ(listed.code, Pack::kExitPackage);
    EXPECT_THAT(listed.err, HasSubstr("duplicate \"copy\": the file it shares, \"gone\", is not in its blob"));
    const Run extracted = pack({"extract", package, "copy", "-o", "C:\\out"});
    EXPECT_EQ(extracted.code, Pack::kExitPackage);
    EXPECT_THAT(extracted.err, HasSubstr("cannot extract \"copy\": it is a duplicate of \"gone\""));
}

TEST_F(PackageExtractionTest, ADuplicateAloneGetsTheDataItShares) {
    for (const bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid" : "plain");
        const std::string package = writePackage(
            manifestOf({entry("base", "shared bytes"), entry("other", "o"), entry("copy", "", "base")}, solid), "s.pkg");
        writeHostFile("drive_c/out/copy", "an older file, replaced");
        const Run run = pack({"extract", package, "copy", "-o", "C:\\out"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(readHostFile("drive_c/out/copy"), "shared bytes");
        EXPECT_EQ(folderNames("drive_c/out"), std::vector<std::string>{"copy"});
        std::filesystem::remove_all(host("drive_c/out"));
    }
}

TEST_F(PackageExtractionTest, EveryFileGetsTheLastRecordOfItsAliasAndDuplicatesACopy) {
    const std::map<std::string, std::string> expected = {
        {"base", "shared"}, {"copy", "shared"}, {"kept", "new bytes"}, {"twice", "the last record"}};
    for (const bool solid : {false, true}) {
        writeHostFile("drive_c/out/kept", "the user's file, replaced");
        const Run run = pack({"extract",
                              writePackage(manifestOf({entry("twice", "the first record"), entry("base", "shared"),
                                                       entry("copy", "", "base"), entry("twice", "the last record"),
                                                       entry("kept", "new bytes")},
                                                      solid),
                                           "t.pkg"),
                              "--all", "-o", "C:\\out"});
        ASSERT_EQ(run.code, 0) << run.err;
        std::map<std::string, std::string> extracted;
        for (const std::string& name : folderNames("drive_c/out"))
            extracted[name] = readHostFile("drive_c/out/" + name);
        EXPECT_EQ(extracted, expected) << (solid ? "solid" : "plain");
        std::filesystem::remove_all(host("drive_c/out"));
    }
}

TEST_F(PackageExtractionTest, AnInstallerWhoseTrailerDoesNotMatchWritesNothing) {
    ASSERT_EQ(buildSample().code, 0);
    std::string installer = readHostFile("drive_c/sample/setup.exe");
    installer[installer.size() / 2] ^= 0x55;   // a byte of the package, which the trailer covers
    writeHostFile("drive_c/sample/setup.exe", installer);
    const Run run = pack({"extract", "C:\\sample\\setup.exe", "--all", "-o", "C:\\out\\deep"});
    EXPECT_EQ(run.code, Pack::kExitChecksum);
    EXPECT_THAT(run.err, HasSubstr("its checksum trailer does not match"));
    EXPECT_FALSE(hostExists("drive_c/out"));
}

} // namespace
