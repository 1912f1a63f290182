// The data blob read where it lies in the installer file, and files extracted into a stream a piece at a
// time: the same bytes as the whole-buffer extraction, progress as the pieces are written, and damage or a
// failing stream reported instead of a short file taken for a whole one.
#include "package/DecompressManager.h"

#include "package/StreamedBlob.h"
#include "tests/package/PackageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using PackageTest::Bytes;
using PackageTest::takeText;
using PackageTest::bytesOf;
using testing::HasSubstr;

constexpr std::size_t kStubSize = 4096;
constexpr uint32_t kLoadAll =
    FileManager::kLoadHeaderTable | FileManager::kLoadDataTable | FileManager::kLoadInstallations;

// What one extraction left behind. A size of -1 shows that the extraction did not set it, and
// `progress` holds the running totals in the order they were reported.
struct Streamed {
    std::string error;
    Bytes bytes;
    int64_t size = -1;
    std::vector<int64_t> progress;
};

// Gives the bytes even when there is an error, so they may be just the first part of the file. A
// negative `failAfter` lets the stream take everything.
Streamed extractTo(FileManager& files, const char* alias, int64_t failAfter = -1) {
    Streamed result;
    PackageTest::CollectingStream out(failAfter);
    KUtils::ErrorRecord* error = nullptr;
    PackageFileEntry entry;
    files.extractFileTo(error, alias, out,
                        [&](int64_t written, int64_t) { result.progress.push_back(written); }, result.size, entry);
    result.error = takeText(error);
    result.bytes = out.bytes;
    return result;
}

// Files larger than a piece, so that they are inflated and written in several.
Pack::PackManifest largeManifest(Pack::BlobCompression compression) {
    using Pack::BlobKind;
    Pack::PackManifest manifest;
    // The run of 'z' compresses to almost nothing, while the noise around it keeps its size. The
    // fill needs kPieceSize to be at least 3000000 - 12345 = 2987655, or it would write past the
    // end of the vector.
    Bytes mixed = PackageTest::noise(StreamedBlob::kPieceSize + 12345, 7);
    std::fill(mixed.begin() + 1000, mixed.begin() + 3000000, uint8_t('z'));
    manifest.entries = {
        PackageTest::file("install.xml", bytesOf("<TarvoGroupInstallation/>"), BlobKind::Header),
        PackageTest::file("small.txt", bytesOf("small")),
        PackageTest::file("large.bin", mixed),
        PackageTest::file("zeros.bin", Bytes(3 * StreamedBlob::kPieceSize + 1, 0)),
    };
    manifest.dataBlob.compression = compression;
    // A large file in a solid blob of three stripes can run across a border between them, which a
    // plain blob does not have.
    manifest.dataBlob.stripes = compression == Pack::BlobCompression::Solid ? 3 : 1;
    return manifest;
}

class StreamedExtractionTest : public PackageTest::PackageMachine {};

TEST_F(StreamedExtractionTest, PiecesAreTheBytesOfTheWholeExtraction) {
    for (const Pack::BlobCompression compression : {Pack::BlobCompression::Plain, Pack::BlobCompression::Solid}) {
        const bool solid = compression == Pack::BlobCompression::Solid;
        SCOPED_TRACE(solid ? "solid" : "plain");
        const Pack::PackManifest manifest = largeManifest(compression);
        const std::string path = writeFile("setup.exe", PackageTest::buildInstaller(manifest, kStubSize));
        DecompressManager package;
        KUtils::ErrorRecord* error = nullptr;
        package.init(error, path.c_str(), kStubSize, kLoadAll);
        ASSERT_EQ(takeText(error), "");
        EXPECT_EQ(package.getDataTable().streamed, !solid) << "a plain data blob stays in the file";
        EXPECT_TRUE(package.getDataTable().blob == nullptr) << "solid or plain, the data blob is not loaded whole";

        // install.xml is part of this list although it lies in the header blob, so extraction into
        // a stream is covered for both blobs.
        for (const Pack::PackEntry& expected : manifest.entries) {
            SCOPED_TRACE(expected.alias);
            // extractTo and extractFile take turns on the same open package, so neither may depend
            // on where the other stopped reading.
            const Streamed got = extractTo(package, expected.alias.c_str());
            ASSERT_EQ(got.error, "");
            EXPECT_TRUE(got.bytes == expected.data);
            EXPECT_EQ(got.size, int64_t(expected.data.size()));
            // Has to stop the test here, since back() on an empty vector is undefined.
            ASSERT_FALSE(got.progress.empty());
            EXPECT_TRUE(std::is_sorted(got.progress.begin(), got.progress.end()));
            // The last report has to be the full size, or a progress display would stop short of
            // its end.
            EXPECT_EQ(got.progress.back(), int64_t(expected.data.size()));

            int64_t size = 0;
            InstallerFileUtils::FileData data;
            PackageFileEntry entry;
            package.extractFile(error, expected.alias.c_str(), size, data, entry);
            ASSERT_EQ(takeText(error), "");
            EXPECT_TRUE(Bytes(data.get(), data.get() + size) == expected.data) << "the whole extraction agrees";
        }
        // The file is one byte longer than three pieces, so it takes at least four writes, the
        // last of which may be a single byte.
        EXPECT_GT(extractTo(package, "zeros.bin").progress.size(), 3u) << "written in pieces";
        EXPECT_THAT(extractTo(package, "missing").error,
                    HasSubstr("Could not find requested alias in compressed binary (missing)!"));
    }
}

TEST_F(StreamedExtractionTest, AFailedWriteAndAPackageCutShortAreReported) {
    const Pack::PackManifest manifest = largeManifest(Pack::BlobCompression::Plain);
    const Bytes installer = PackageTest::buildInstaller(manifest, kStubSize);
    const std::string path = writeFile("setup.exe", installer);
    DecompressManager package;
    KUtils::ErrorRecord* error = nullptr;
    package.init(error, path.c_str(), kStubSize, kLoadAll);
    ASSERT_EQ(takeText(error), "");

    // The file has kPieceSize + 12345 bytes. The first piece fits under the limit, and the
    // remaining 12345 bytes do not fit into the 10 left, so the failure comes after a successful
    // write.
    const Streamed full = extractTo(package, "large.bin", int64_t(StreamedBlob::kPieceSize) + 10);
    // Both texts are looked for, because the stream's own reason has to stay in the chain beneath
    // the general message.
    EXPECT_THAT(full.error, HasSubstr("Failed writing the extracted file"));
    EXPECT_THAT(full.error, HasSubstr("disk full"));

    // The file shrinks under the open package: what it no longer holds is reported, never a short file.
    const std::string zeros = "zeros.bin";
    // The alias stands uncompressed in the file's record, so searching for its text finds the
    // record without reading the format.
    const auto record = std::search(installer.begin(), installer.end(), zeros.begin(), zeros.end());
    ASSERT_NE(record, installer.end());
    // Even at zlib's best ratio of about 1032 to 1, the file's nearly 9 million or more zeros take
    // over 8000 bytes. Keeping 400 from the alias onwards therefore cuts the stream and not just
    // its end.
    std::filesystem::resize_file(host("drive_c/packages/setup.exe"), std::size_t(record - installer.begin()) + 400);
    const Streamed cut = extractTo(package, "zeros.bin");
    EXPECT_THAT(cut.error, HasSubstr("Truncated package"));
    // The whole-buffer extraction reads from the same shortened file and has to report the same
    // cause.
    int64_t size = 0;
    InstallerFileUtils::FileData data;
    PackageFileEntry entry;
    package.extractFile(error, "zeros.bin", size, data, entry);
    EXPECT_THAT(takeText(error), HasSubstr("Truncated package"));
}

TEST_F(StreamedExtractionTest, DamagedStreamFailsAsTheWholeExtractionDoes) {
    Pack::PackManifest manifest = largeManifest(Pack::BlobCompression::Plain);
    Bytes installer = PackageTest::buildInstaller(manifest, kStubSize);
    // Garbage in the middle of large.bin's zlib stream, well after its record.
    const std::string marker = "large.bin";
    const auto at = std::search(installer.begin(), installer.end(), marker.begin(), marker.end());
    ASSERT_NE(at, installer.end());
    // The run of 'z' takes little room at the front of the stream, so this far in the bytes come
    // from the noise behind it. Both the record and the start of the stream stay intact, and the
    // error appears while inflating.
    std::fill(at + 700000, at + 700100, uint8_t(0xff));
    const std::string path = writeFile("setup.exe", installer);
    DecompressManager package;
    KUtils::ErrorRecord* error = nullptr;
    package.init(error, path.c_str(), kStubSize, kLoadAll);
    // Opening succeeds, since the damage lies in a file's contents and not in the tables that are
    // loaded here.
    ASSERT_EQ(takeText(error), "");
    const Streamed got = extractTo(package, "large.bin");
    EXPECT_THAT(got.error, HasSubstr("ZLib decompression error."));
    EXPECT_THAT(got.error, HasSubstr("Encountered error in zlib decompression!"));
    // In a plain blob each file has a zlib stream of its own, so damage to one stays there. It
    // also shows that a failed extraction leaves the package usable.
    EXPECT_EQ(extractTo(package, "small.txt").error, "") << "the other files are still read";
}

} // namespace
