/*
 * Builds small record sequences with the package builder's own writer, damages one field at a time
 * and checks how the reading side answers. Errors are compared as text, made from the error record
 * and then released, so a single error variable can serve several calls in a row. Look-ups run on
 * tables put together by hand, since they need aliases that repeat or lead in circles. The last
 * tests send whole blobs through a buffer stream and also check what the call leaves in its
 * outputs.
 */
#include "package/DecompressHelpers.h"

#include "core/PBufStream.h"
#include "tests/package/PackageTestSupport.h"
#include "tools/pack/RecordSequence.h"
#include "tools/pack/ZlibCompress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace {

using PackageTest::Bytes;
using PackageTest::bytesOf;
using testing::HasSubstr;

// Turns an error into its text and gives up both the text and the record. The characters are
// copied out before the PString is released. A call that went well yields "No error", so success
// is tested in the same way as failure.
std::string takeText(KUtils::ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

// The record sequence of a blob holding these entries, plain or solid, as the builder writes it.
Pack::RecordSequence sequenceOf(const std::vector<Pack::PackEntry>& entries, Pack::BlobCompression compression) {
    // The writer takes pointers, which lead into the caller's entries; nothing is copied here.
    std::vector<const Pack::PackEntry*> pointers;
    for (const Pack::PackEntry& entry : entries)
        pointers.push_back(&entry);
    Pack::BlobOptions options;
    options.compression = compression;
    Pack::RecordSequence sequence;
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failure the test
    // goes on with whatever the sequence holds.
    EXPECT_TRUE(Pack::writeRecordSequence(pointers, options, sequence, error)) << error;
    return sequence;
}

// Parses the bytes as the records of a blob and returns the error's text. The tests pass storedRaw
// as 1 for solid sequences and 0 for plain ones. The count is handed out whether or not the parse
// succeeded.
std::string parseError(const Bytes& bytes, int32_t storedRaw, int32_t* count = nullptr) {
    PackageFileEntries entries(100);
    KUtils::ErrorRecord* error = nullptr;
    DecompressHelpers::readCompressHeaders(error, bytes.data(), int64_t(bytes.size()), storedRaw, entries);
    if (count)
        *count = entries.count;
    return takeText(error);
}

TEST(DecompressHelpers, RecordSequenceParsesUpToItsEndRecord) {
    const Pack::RecordSequence sequence =
        sequenceOf({PackageTest::file("a", bytesOf("alpha")), PackageTest::file("b", bytesOf("beta"))},
                   Pack::BlobCompression::Solid);
    // The end record closes the sequence but is not counted: two files give 2.
    int32_t count = 0;
    EXPECT_EQ(parseError(sequence.bytes, 1, &count), "No error");
    EXPECT_EQ(count, 2);
    Bytes trailing = sequence.bytes;
    trailing.resize(trailing.size() + 100, 0xee);
    EXPECT_EQ(parseError(trailing, 1), "No error") << "bytes after the end record are not read";
}

TEST(DecompressHelpers, RecordsWhoseSizesLieAreRefused) {
    const Pack::RecordSequence plain =
        sequenceOf({PackageTest::file("a.txt", bytesOf(std::string(3000, 'a'))), PackageTest::file("b", bytesOf("b"))},
                   Pack::BlobCompression::Plain);
    const Pack::RecordSequence solid =
        sequenceOf({PackageTest::file("a.txt", bytesOf("alpha")), PackageTest::file("b", bytesOf("b"))},
                   Pack::BlobCompression::Solid);
    // The first record starts at offset 0, so a field's offset within a record is also its offset
    // in the buffer. The size is read back because it depends on how well zlib packs the 3000
    // letters.
    const int64_t plainStored = PackageFormat::getI64(plain.bytes, PackageFormat::recordStoredSize);
    // One damaged field: value is written over field in the first record, that of "a.txt", and
    // message must occur in the error's text.
    struct Case {
        const char* name;
        const Pack::RecordSequence* sequence;
        int32_t storedRaw;
        std::size_t field;
        int64_t value;
        std::string message;
    };
    // The solid case turns on "alpha" being 5 bytes long, so 6 contradicts the stored size. In the
    // case past the end, the stored size equals the whole buffer's length, which is too much once
    // the record in front of the data is counted.
    const Case cases[] = {
        // A stored size of -616 made the walk stand still on the first record for ever.
        {"stored size -616", &plain, 0, PackageFormat::recordStoredSize, -616,
         "-4: Stored size -616 of the record of \"a.txt\" at offset 0 leaves the blob"},
        {"stored size -1", &solid, 1, PackageFormat::recordStoredSize, -1, "Stored size -1"},
        {"stored size past the end", &plain, 0, PackageFormat::recordStoredSize, int64_t(plain.bytes.size()),
         "leaves the blob"},
        {"stored size so large the position overflows", &plain, 0, PackageFormat::recordStoredSize,
         std::numeric_limits<int64_t>::max(), "leaves the blob"},
        {"solid file with differing sizes", &solid, 1, PackageFormat::recordUncompressedSize, 6,
         "Uncompressed size 6 of \"a.txt\" differs from its stored size 5 in a solid blob!"},
        {"negative uncompressed size", &plain, 0, PackageFormat::recordUncompressedSize, -1,
         "Uncompressed size -1 of \"a.txt\" cannot come from"},
        {"more than the stream can inflate to", &plain, 0, PackageFormat::recordUncompressedSize,
         (plainStored + 1) * 1032 + 1, "cannot come from its " + std::to_string(plainStored) + " stored bytes!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so no change carries over to the next one.
        Bytes bytes = c.sequence->bytes;
        PackageFormat::putI64(bytes, c.field, c.value);
        EXPECT_THAT(parseError(bytes, c.storedRaw), HasSubstr(c.message));
    }
    // The other side of the last case's limit. Deflate expands at most about 1032 times; with 20
    // stored bytes, say, 21 * 1032 = 21672 would pass and 21673 would be refused.
    Bytes largest = plain.bytes;
    PackageFormat::putI64(largest, PackageFormat::recordUncompressedSize, (plainStored + 1) * 1032);
    EXPECT_EQ(parseError(largest, 0), "No error") << "the largest size a stream can inflate to is accepted";
}

TEST(DecompressHelpers, BrokenSequencesFailWithTheirMessages) {
    const Pack::RecordSequence sequence =
        sequenceOf({PackageTest::file("a", bytesOf("alpha"))}, Pack::BlobCompression::Solid);
    // One missing byte is enough to fail, as the parser needs the sequence up to its last byte.
    // The size in the message is that of the shortened buffer.
    Bytes cut = sequence.bytes;
    cut.pop_back();
    EXPECT_THAT(parseError(cut, 1), HasSubstr("-4: Buffer overflow (size: " + std::to_string(cut.size()) +
                                              ", offset: 621)!"));
    Bytes badTag = sequence.bytes;
    PackageFormat::putU32(badTag, PackageFormat::recordTag, 0x63280021);
    EXPECT_THAT(parseError(badTag, 1), HasSubstr("-2: Encountered invalid compressed file version!"));

    PackageFileEntries entries(100);
    KUtils::ErrorRecord* error = nullptr;
    // The size claims 100 bytes, so it is the null pointer alone that has to be caught.
    DecompressHelpers::readCompressHeaders(error, nullptr, 100, 0, entries);
    EXPECT_THAT(takeText(error), HasSubstr("-1: No supplied data buffer!"));
}

// A table of hand-made entries: {alias, duplicate of ("" for a file)}.
PackageFileTable tableOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    PackageFileTable table;
    for (const auto& [alias, of] : entries) {
        PackageFileEntry entry;
        // Only the tag, the flags and the two names are filled in, which is all these look-ups
        // need.
        PackageFormat::putU32(entry.record.bytes, PackageFormat::recordTag, PackageFormat::fileRecordTag);
        // An empty second text makes a plain file. Otherwise the entry is a duplicate, and its
        // source name field holds the alias of the entry it stands for.
        PackageFormat::putU32(entry.record.bytes, PackageFormat::recordFlags, of.empty() ? 0 : PackageFormat::duplicateFlag);
        std::memcpy(entry.record.bytes + PackageFormat::recordSourceName, of.data(), of.size());
        // The copy stops at the field's width, so an alias of exactly that width leaves no room
        // for a closing NUL.
        std::memcpy(entry.record.bytes + PackageFormat::recordAlias, alias.data(),
                    std::min(alias.size(), PackageFormat::recordAliasWidth));
        // The table grows by one before the entry is stored in the new last place: the first entry
        // makes the count 1 and goes to index 0.
        EXPECT_TRUE(table.entries.setCount(table.entries.count + 1));
        table.entries[table.entries.count - 1] = entry;
    }
    return table;
}

TEST(DecompressHelpers, LookUpFollowsDuplicatesAndStopsOnACycle) {
    // The indices run from 0 in this order, so the two entries named "a" are 0 and 3. "c" leads to
    // "b", then to "a", and ends at 3.
    const PackageFileTable table = tableOf({{"a", ""}, {"b", "a"}, {"c", "b"}, {"a", ""}, {"self", "self"},
                                            {"x", "y"}, {"y", "x"}, {"lost", "nowhere"}});
    EXPECT_EQ(findFileEntry(table, "a"), 3) << "the later entry of an alias wins";
    EXPECT_EQ(findFileEntry(table, "c"), 3) << "through a chain of two duplicates";
    EXPECT_EQ(findFileEntry(table, "missing"), kFileEntryNotFound);
    // "lost" has an entry of its own, but the alias it duplicates has none, so the answer is the
    // same as for an unknown alias.
    EXPECT_EQ(findFileEntry(table, "lost"), kFileEntryNotFound);
    EXPECT_EQ(findFileEntry(table, nullptr), kFileEntryNotFound);
    EXPECT_EQ(findFileEntry(table, "self"), kFileEntryEndlessDuplicates);
    // A circle of two entries, x to y and back, has to be noticed as well as an entry that names
    // itself.
    EXPECT_EQ(findFileEntry(table, "x"), kFileEntryEndlessDuplicates);
    EXPECT_EQ(findFileEntry(table, "A"), kFileEntryNotFound) << "aliases are compared byte for byte";
}

TEST(DecompressHelpers, AnAliasFillingItsWholeFieldIsReadWithinTheRecord) {
    // No NUL in the alias field: the last field of the record, so a C-string compare ran past its end.
    const std::string full(PackageFormat::recordAliasWidth, 'f');
    const PackageFileTable table = tableOf({{full, ""}});
    EXPECT_EQ(findFileEntry(table, full.c_str()), 0);
    // One character more than the field can hold: agreeing over the field's whole width must not
    // count as a match.
    EXPECT_EQ(findFileEntry(table, (full + "g").c_str()), kFileEntryNotFound);
    EXPECT_EQ(table.entries[0].record.alias().size(), PackageFormat::recordAliasWidth);
}

TEST(DecompressHelpers, ZlibDecompressChecksItsInputsAndReportsZlibResults) {
    const Bytes data = bytesOf(std::string(4000, 'z'));
    Bytes stream;
    std::string reason;
    ASSERT_TRUE(Pack::zlibCompress(data, -1, stream, reason)) << reason;
    Bytes out(5000);
    // The capacity goes in as the room in the output buffer and comes back as the number of bytes
    // produced, here 5000 in and 4000 out. It is therefore set again before each later call.
    int64_t capacity = int64_t(out.size());
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(DecompressHelpers::zlibDecompress(error, out.data(), capacity, stream.data(), int64_t(stream.size())),
              nullptr);
    EXPECT_EQ(capacity, 4000);

    // An empty, a negative and an oversized input. The last is 2^32, which would become 0 if it
    // were cut to 32 bits.
    for (int64_t size : {int64_t(0), int64_t(-1), int64_t(1) << 32}) {
        capacity = 5000;
        DecompressHelpers::zlibDecompress(error, out.data(), capacity, stream.data(), size);
        EXPECT_THAT(takeText(error), HasSubstr("-1: Invalid input parameters for zlib decompression!"));
    }
    // Room for 100 of the 4000 bytes: zlib reports -5, its buffer error, and the message carries
    // that code.
    capacity = 100;
    DecompressHelpers::zlibDecompress(error, out.data(), capacity, stream.data(), int64_t(stream.size()));
    EXPECT_THAT(takeText(error), HasSubstr("-5: Encountered error in zlib decompression!"));
    Bytes corrupt = stream;
    // Inverting the first byte spoils the zlib header, which gives -3, zlib's data error.
    corrupt[0] ^= 0xff;
    capacity = 5000;
    DecompressHelpers::zlibDecompress(error, out.data(), capacity, corrupt.data(), int64_t(corrupt.size()));
    EXPECT_THAT(takeText(error), HasSubstr("-3: Encountered error in zlib decompression!"));
}

// The error's text together with the table as the call left it, so that a test can also check what
// remains after a failure.
struct BlobRead {
    std::string error;
    PackageFileTable table;
};

// Reads a blob from the start of a stream over the bytes. The size is what the package claims and
// may differ from the real length, which the stream gets from the vector; this is how a truncated
// file is imitated. The stream is given the caller's own bytes, so they must live through the
// call.
BlobRead readBlob(Bytes& bytes, int64_t size, int32_t count) {
    PBufStream stream;
    KUtils::ErrorRecord* error = nullptr;
    stream.SetBuffer(error, bytes.data(), int32_t(bytes.size()));
    stream.Open(error);
    BlobRead read;
    // The same error variable has passed through SetBuffer and Open, so a failure there would also
    // show in the text.
    DecompressHelpers::decompressBlob(error, stream, size, count, read.table.blob, read.table.blobSize,
                                      read.table.storedRaw, read.table.entries);
    read.error = takeText(error);
    return read;
}

TEST(DecompressHelpers, BlobsAreReadWholeOrNotAtAll) {
    Bytes plain = sequenceOf({PackageTest::file("a", bytesOf("alpha")), PackageTest::file("b", bytesOf("beta")),
                              PackageTest::file("c", bytesOf("gamma"))},
                             Pack::BlobCompression::Plain)
                      .bytes;
    const int64_t size = int64_t(plain.size());
    // The count passed is 1 although the blob holds three files; the records themselves decide.
    BlobRead read = readBlob(plain, size, 1);
    EXPECT_EQ(read.error, "No error");
    EXPECT_EQ(read.table.entries.count, 3) << "the count is a hint";
    EXPECT_EQ(read.table.blobSize, size);
    EXPECT_EQ(read.table.storedRaw, 0);

    // A count far beyond what the blob can hold reserves only room for what fits.
    EXPECT_EQ(readBlob(plain, size, std::numeric_limits<int32_t>::max()).table.entries.count, 3);
    EXPECT_THAT(readBlob(plain, 0, 3).error,
                HasSubstr("2: Invalid size specification for data blob reading (cs: 0, cnt: 3)!"));
    EXPECT_THAT(readBlob(plain, size, 0).error, HasSubstr("(cs: " + std::to_string(size) + ", cnt: 0)!"));
    // One byte more than the stream holds. The read must fail and leave neither a blob nor any
    // entries behind.
    read = readBlob(plain, size + 1, 3);
    EXPECT_THAT(read.error, HasSubstr("-3: Truncated package: the blob at offset 0 needs " +
                                      std::to_string(size + 1) + " bytes, the file holds " + std::to_string(size)));
    EXPECT_FALSE(read.table.blob);
    EXPECT_EQ(read.table.entries.count, 0);
}

TEST(DecompressHelpers, SolidLookingBlobOfAnotherVersionIsReadAsPlain) {
    Bytes blob = sequenceOf({PackageTest::file("a", bytesOf("alpha"))}, Pack::BlobCompression::Plain).bytes;
    // The start of a plain blob is overwritten to look like a solid header. The date stamp is the
    // expected constant and the stripe count is 1, so the version 99 is what sets it apart.
    std::copy(PackageFormat::solidMagic.begin(), PackageFormat::solidMagic.end(), blob.begin());
    PackageFormat::putU32(blob, PackageFormat::solidVersionField, 99);
    PackageFormat::putU32(blob, PackageFormat::solidDateField, PackageFormat::solidDateStamp);
    PackageFormat::putU32(blob, PackageFormat::solidStripeCountField, 1);
    // This is the record parser's message for a bad tag, as in
    // BrokenSequencesFailWithTheirMessages, which shows that the bytes were taken for plain
    // records.
    EXPECT_THAT(readBlob(blob, int64_t(blob.size()), 1).error,
                HasSubstr("Encountered invalid compressed file version!"));
}

} // namespace
