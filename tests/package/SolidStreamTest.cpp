// A solid blob read where it lies with a ring far smaller than its files: every file's bytes whatever the
// order of the reads (in order, backwards, from several threads at once), and a damaged stripe found when
// the records are walked.
#include "package/SolidStream.h"

#include "package/DecompressManager.h"
#include "tests/package/PackageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <thread>

namespace {

using PackageTest::Bytes;
using PackageTest::takeText;
using testing::HasSubstr;

constexpr std::size_t kStubSize = 4096;
// 65536 bytes, against more than 4 million in the data blob, so what was read a while ago has left
// the ring and must be inflated again.
constexpr int64_t kSmallRing = 64 << 10;

// Small files around one that spans stripes and is many times the ring.
Pack::PackManifest manifest() {
    Pack::PackManifest built;
    built.entries.push_back(PackageTest::file("install.xml", PackageTest::bytesOf("<x/>"), Pack::BlobKind::Header));
    for (uint32_t i = 0; i < 12; ++i) {
        // File 5 has 3145728 bytes, 48 times the ring. The others grow from 1000 bytes to 88109
        // and pass the ring's size between file 8 (64352) and file 9 (72271), so some fit into it
        // and some do not. The seeds differ, so bytes taken from the wrong file are noticed.
        const std::size_t size = i == 5 ? std::size_t(3 << 20) : std::size_t(1000 + 7919 * i);
        built.entries.push_back(PackageTest::file("file" + std::to_string(i), PackageTest::noise(size, i + 1)));
    }
    built.entries.push_back(PackageTest::file("zeros", Bytes(700000, 0)));
    built.dataBlob.compression = Pack::BlobCompression::Solid;
    built.dataBlob.stripes = 4;
    return built;
}

class SolidStreamTest : public PackageTest::PackageMachine {
protected:
    // Opens the data blob of `installer` with a small ring and walks its records.
    std::string open(const Bytes& installer, SolidStream& stream, PackageFileEntries& entries) {
        // The package manager is used just to learn the size of the stored header blob; the stream
        // then reads through a file handle of its own. The result is the error text of whichever
        // step failed, or "" once the records have been walked.
        const std::string path = writeFile("setup.exe", installer);
        DecompressManager package;
        KUtils::ErrorRecord* error = nullptr;
        package.init(error, path.c_str(), kStubSize, FileManager::kLoadHeaderTable);
        EXPECT_EQ(takeText(error), "");
        const PackageFormat::PackageHeader& header = package.getPackageHeader();
        // The data blob follows the stub, the package header and the stored header blob, in that
        // order.
        const int64_t position = int64_t(kStubSize) + int64_t(PackageFormat::packageHeaderSize) + header.headerStoredSize();
        Platform::ReadOnlyFile file;
        EXPECT_EQ(file.open(path), 0u);
        if (!stream.open(error, std::move(file), position, header.dataStoredSize()))
            stream.readRecords(error, entries);
        return takeText(error);
    }
};

TEST_F(SolidStreamTest, EveryOrderOfReadsGivesEveryFilesBytes) {
    const Pack::PackManifest built = manifest();
    SolidStream stream(kSmallRing);
    PackageFileEntries entries(100);
    ASSERT_EQ(open(PackageTest::buildInstaller(built, kStubSize), stream, entries), "");
    // install.xml goes into the header blob, so 13 of the 14 manifest entries are expected here,
    // and record i belongs to manifest entry i + 1.
    ASSERT_EQ(entries.count, int32_t(built.entries.size()) - 1);

    const auto expected = [&](int32_t i) { return built.entries[std::size_t(i) + 1].data; };
    const auto read = [&](int32_t i, bool intoStream = false) {
        const PackageFileEntry& entry = entries[i];
        // An entry's position is that of its record; the file's bytes start right behind it.
        const int64_t position = entry.position + int64_t(PackageFormat::fileRecordSize);
        Bytes bytes(std::size_t(entry.record.uncompressedSize()));
        KUtils::ErrorRecord* error = nullptr;
        if (intoStream) {
            // Inflated past the ring, straight into the pieces written.
            PackageTest::CollectingStream out;
            stream.copyTo(error, position, int64_t(bytes.size()), out, {});
            bytes = out.bytes;
        } else {
            stream.copyTo(error, position, int64_t(bytes.size()), bytes.data());
        }
        EXPECT_EQ(takeText(error), "");
        return bytes;
    };
    std::vector<int32_t> inOrder(std::size_t(entries.count));
    for (int32_t i = 0; i < entries.count; ++i)
        inOrder[std::size_t(i)] = i;
    std::vector<int32_t> backwards(inOrder.rbegin(), inOrder.rend());
    // Going backwards asks for bytes in front of those just read, and the last pass shows that the
    // stream still reads forwards afterwards.
    for (const std::vector<int32_t>* order : {&inOrder, &backwards, &inOrder}) {
        for (int32_t i : *order)
            EXPECT_TRUE(read(i) == expected(i)) << entries[i].record.alias();
    }
    for (const bool intoStream : {true, false}) {
        for (const std::vector<int32_t>* order : {&inOrder, &backwards}) {
            for (int32_t i : *order) {
                // Both ways of copying share one stream, so each file is read by one and at once
                // again by the other, with either going first. A copy that left the stream in a
                // state that does not match its position would spoil the second read.
                EXPECT_TRUE(read(i, intoStream) == expected(i)) << entries[i].record.alias();
                EXPECT_TRUE(read(i, !intoStream) == expected(i)) << "again, " << entries[i].record.alias();
            }
        }
    }

    // Workers taking the files in turn reach the stream slightly out of order.
    std::vector<std::thread> workers;
    // Mismatches are counted across the threads and checked once after the join, when no worker
    // can still add to them.
    std::atomic<int32_t> wrong{0};
    for (int32_t w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            // Worker w takes files w, w + 4, w + 8 and so on. Worker 1 thus gets the large file 5
            // while the others ask for files on both sides of it.
            for (int32_t i = w; i < entries.count; i += 4)
                if (read(i) != expected(i))
                    ++wrong;
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(SolidStreamTest, ADamagedStripeIsFoundWhenTheRecordsAreWalked) {
    const Pack::PackManifest built = manifest();
    Bytes installer = PackageTest::buildInstaller(built, kStubSize);
    // The intact installer is opened first, to learn from its records where the large file lies in
    // the uncompressed data.
    SolidStream sound(kSmallRing);
    PackageFileEntries entries(100);
    ASSERT_EQ(open(installer, sound, entries), "");
    // A stripe that holds only bytes of the large file: the walk from record to record need not inflate it.
    const PackageFileEntry& large = entries[5];
    // An uncompressed position in the middle of file 5, far from any record. The loop below looks
    // for the stripe that covers it.
    const int64_t middle = large.position + int64_t(PackageFormat::fileRecordSize) + large.record.storedSize() / 2;
    std::vector<uint8_t> header(installer.begin() + kStubSize, installer.begin() + kStubSize + PackageFormat::packageHeaderSize);
    PackageFormat::PackageHeader packageHeader;
    std::copy(header.begin(), header.end(), packageHeader.bytes);
    // The same sum as in open(), here as an index into the installer's bytes.
    const std::size_t blob = kStubSize + PackageFormat::packageHeaderSize + std::size_t(packageHeader.headerStoredSize());
    const std::span<const uint8_t> table(installer.data() + blob + PackageFormat::solidHeaderSize,
                                         4 * PackageFormat::stripeDescriptorSize);
    std::size_t damaged = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = i * PackageFormat::stripeDescriptorSize;
        const int64_t start = PackageFormat::getI64(table, at + PackageFormat::stripeUncompressedOffset);
        const int64_t size = PackageFormat::getI64(table, at + PackageFormat::stripeUncompressedSize);
        // Uncompressed ranges are half-open, so a position on a border belongs to the later
        // stripe. The compressed offset counts from the start of the blob, which is why `blob` is
        // added, and half the compressed size leads into the middle of the stream.
        if (start <= middle && middle < start + size)
            damaged = blob + std::size_t(PackageFormat::getI64(table, at + PackageFormat::stripeCompressedOffset) +
                                         PackageFormat::getI64(table, at + PackageFormat::stripeCompressedSize) / 2);
    }
    // Zero is left if no stripe covered the position; the next line would then change the stub
    // instead.
    ASSERT_NE(damaged, 0u);
    // XOR with a non-zero value changes the byte whatever it held before.
    installer[damaged] ^= 0x55;
    SolidStream stream(kSmallRing);
    // The second walk has to start from an empty list. `large` refers into this list and must not
    // be used from here on.
    entries.destroyItems();
    EXPECT_THAT(open(installer, stream, entries), HasSubstr("Uncompressing data failed"));
}

} // namespace
