/*
 * Feeds parseManifest text built in memory: one well-formed manifest whose entries are compared
 * field by field, then malformed lines that must each be refused by number.
 */
#include "tools/downloader/Manifest.h"

#include <gtest/gtest.h>

namespace {

const std::string kDigest(64, 'a');

TEST(Manifest, EntriesAreReadWithCommentsBlankLinesAndCrLf) {
    std::vector<ManifestEntry> entries;
    std::string error;
    // Fields are parted by a space, a tab or two spaces, and the path runs to the end of the line,
    // so the space inside it survives.
    ASSERT_TRUE(parseManifest("# the library\r\n\r\n" + kDigest + " 12 metals/steel.mat\r\n" +
                                  std::string(64, 'B') + "\t0  textures/rough wood.png\n",
                              entries, error))
        << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "metals/steel.mat");
    EXPECT_EQ(entries[0].size, 12u);
    EXPECT_EQ(entries[1].sha256, std::string(64, 'b')) << "digests are compared in lower case";
    EXPECT_EQ(entries[1].path, "textures/rough wood.png");
}

TEST(Manifest, MalformedLinesAreRefusedWithTheirNumber) {
    const char* lines[] = {
        "abc 12 file",                    // short digest
        "%s 12",                          // no path
        "%s twelve file",                 // size not a number
        "%s -1 file",                     // negative size
        "%s 12 ../outside",               // climbs out
        "%s 12 a/../../outside",
        "%s 12 /etc/passwd",              // absolute
        "%s 12 C:/Windows/file",          // drive
        "%s 12 a\\b",                     // other separator
        "%s 12 a//b",                     // empty component
        "%s 12 ./a",
    };
    for (const char* line : lines) {
        // The first pattern has no %s, so the extra argument is ignored; the others become a valid
        // 64-digit digest and the faulty rest.
        char text[256];
        std::snprintf(text, sizeof text, line, kDigest.c_str());
        std::vector<ManifestEntry> entries;
        std::string error;
        EXPECT_FALSE(parseManifest(std::string("# first\n") + text + "\n", entries, error)) << text;
        EXPECT_EQ(error, "Malformed manifest line 2") << text;
    }
}

} // namespace
