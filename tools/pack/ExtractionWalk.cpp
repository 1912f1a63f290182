/*
 * Walks a blob on the calling thread and leaves the inflating, checking and writing of the chosen
 * files to the work queue. BlobWalk::run checks the blob's extent and looks at its first bytes to
 * pick walkSolid or walkPlain. What stops the reading goes into the WalkFailure and ends the pass,
 * while a fault of one file is kept in its record for whoever waits on it. The tasks refer to the
 * WalkedRecord and the ExtractedFiles, so both must outlive the queued work.
 */
#include "tools/pack/ExtractionWalk.h"

#include "core/ErrorChain.h"
#include "core/Memory.h"
#include "package/DecompressHelpers.h"
#include "package/Inflate.h"
#include "package/Md5.h"
#include "package/SolidDecompressor.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/ExtractionWalkSupport.h"
#include "tools/pack/ZlibInflation.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Pack {

namespace {

constexpr int64_t kRecordSize = int64_t(PackageFormat::fileRecordSize);
// Larger entries are inflated as a stream, a piece at a time, instead of into one buffer of their size.
constexpr int64_t kLargestWholeInflation = 32 << 20;
// Also what a streamed entry counts for in the queue, in place of its whole inflated size.
constexpr std::size_t kStreamPiece = 4 << 20;

// A digest of zero bytes throughout stands for none: such a file is checked by its size alone.
bool carriesDigest(const PackageFormat::PackageFileRecord& record) {
    static constexpr uint8_t kNoDigest[PackageFormat::recordDigestSize] = {};
    return std::memcmp(record.digest(), kNoDigest, sizeof kNoDigest) != 0;
}

// The compressed bytes of an entry, shared by the task that inflates them.
std::shared_ptr<uint8_t> allocateShared(int64_t size) {
    // At least one byte is requested, so size 0 is no special case. The block comes from memAlloc
    // and has to go back through memFree, hence the deleter. The caller must test the result for
    // null.
    return std::shared_ptr<uint8_t>(static_cast<uint8_t*>(KUtils::memAlloc(std::size_t(std::max<int64_t>(size, 1)))),
                                    [](uint8_t* block) { KUtils::memFree(block); });
}

// Inflates a plain entry to exactly its record's size, checks it and writes it.
void inflateAndWrite(ExtractedFiles& files, WalkedRecord& walked, const uint8_t* compressed, int64_t stored) {
    const PackageFormat::PackageFileRecord& record = walked.record;
    const int64_t size = record.uncompressedSize();
    std::unique_ptr<uint8_t[], PackageBytesDeleter> inflated(
        static_cast<uint8_t*>(KUtils::memAlloc(std::size_t(std::max<int64_t>(size, 1)))));
    if (!inflated) {
        walked.damage = chainText("DecompressManager::extractFile", -5,
                                  "Failed to allocate memory for the decompressed file (size: " + std::to_string(size) +
                                      ")");
        return;
    }
    uint64_t produced = 0;
    // The buffer holds just the size in the record, so running out of room means too much data.
    // Too little shows in `produced`: if 90 bytes come where the record gives 100, checkFileBytes
    // reports it.
    const int result = Inflate::zlibStream(inflated.get(), std::size_t(size), compressed, std::size_t(stored), produced);
    if (result == Inflate::kBufferError) {
        walked.damage = "its data inflates to more than the " + std::to_string(size) + " bytes its record gives";
        return;
    }
    if (result != Inflate::kOk) {
        walked.damage = zlibFailureText(result);
        return;
    }
    const std::span<const uint8_t> pieces[] = {{inflated.get(), std::size_t(produced)}};
    walked.damage = checkFileBytes(record, pieces, produced);
    // Nothing is written before the check has passed, which matters because the file may go
    // straight to its final name. An empty `partial` tells the reader of the record that there is
    // no file.
    if (walked.damage.empty() && !files.write(pieces, walked.partial, walked.outputFailure, walked.aliasTarget))
        walked.partial.clear();
}

// Inflates a large plain entry with zlib's streaming inflation, writing and hashing each piece as it comes.
void inflateStreamAndWrite(ExtractedFiles& files, WalkedRecord& walked, const uint8_t* compressed, int64_t stored) {
    const PackageFormat::PackageFileRecord& record = walked.record;
    ZlibInflation inflation(compressed, stored, kStreamPiece);
    MD5 md5;
    uint64_t produced = 0;
    // Ends in two ways: false with `stopped` set is a failure, false with an empty piece is the
    // regular end of the data.
    const auto next = [&](std::span<const uint8_t>& piece, bool& stopped) {
        // A failed inflation has set the damage itself; an excess has not, which is how the two
        // are told apart below. The excess is caught before its piece is handed on for writing.
        if (!inflation.next(piece, walked.damage) || int64_t(produced + piece.size()) > record.uncompressedSize()) {
            if (walked.damage.empty())
                walked.damage = "its data inflates to more than the " + std::to_string(record.uncompressedSize()) +
                                " bytes its record gives";
            stopped = true;
            return false;
        }
        produced += piece.size();
        md5.update(piece.data(), piece.size());
        return !piece.empty();
    };
    // Gets no aliasTarget, unlike the write of a whole entry: the digest is known only after the
    // last piece, when the bytes are already on disk.
    if (!files.writeEach(next, walked.partial, walked.outputFailure)) {
        walked.partial.clear();
        return;
    }
    walked.damage = checkSizeAndDigest(record, produced, md5.final());
    if (!walked.damage.empty())
        walked.partial.clear();   // left uncommitted, so deleted with the others
}

bool walkPlain(BlobWalk& walk, BlobKind kind, int64_t size, WalkedBlob& blob, WalkFailure& failure) {
    // `at` counts from the start of the blob, whereas the reader's position counts from the start
    // of the file.
    for (int64_t at = 0;;) {
        PackageFormat::PackageFileRecord record;
        if (!recordFits(size, at, failure))
            return false;
        if (!walk.reader.read(record.bytes, kRecordSize))
            return readFailure(walk.reader, failure);
        WalkedRecord* admitted = nullptr;
        if (!admitRecord(walk, kind, record, at, size, 0, blob, admitted, failure))
            return false;
        // Success without a record means the end record was met, the one regular way out of this
        // loop.
        if (!admitted)
            return true;
        WalkedRecord& walked = *admitted;
        const int64_t stored = record.storedSize();
        // Skipped entries stay in blob.records all the same, so that indexes match between passes
        // and duplicates can be resolved.
        if (!walked.chosen || stored <= 0) {
            if (walked.chosen)
                writeStoredNothing(walk, walked);
            if (!walk.reader.skipTo(walk.reader.position() + stored))
                return readFailure(walk.reader, failure);
        } else {
            std::shared_ptr<uint8_t> compressed = allocateShared(stored);
            if (!compressed)
                return allocationFailure("the compressed file", stored, failure);
            if (!walk.reader.read(compressed.get(), stored))
                return readFailure(walk.reader, failure);
            ExtractedFiles& files = walk.files;
            // An entry of exactly 32 MiB is still inflated whole; one byte more makes it a stream.
            const bool streamed = record.uncompressedSize() > kLargestWholeInflation;
            // The last argument is the memory the task stands for: 10 MiB stored that inflate to
            // 30 MiB count as 40 MiB, but 10 MiB that inflate to 100 MiB are streamed and count as
            // 14 MiB.
            walk.queue.submit(
                [&files, &walked, compressed, stored, streamed] {
                    if (streamed)
                        inflateStreamAndWrite(files, walked, compressed.get(), stored);
                    else
                        inflateAndWrite(files, walked, compressed.get(), stored);
                    // Has to be the task's last use of the record, since a waiter may free it from
                    // here on.
                    walked.finish();
                },
                stored + (streamed ? int64_t(kStreamPiece) : record.uncompressedSize()));
        }
        at += kRecordSize + stored;
    }
}

} // namespace

std::string checkFileBytes(const PackageFormat::PackageFileRecord& record, std::span<const std::span<const uint8_t>> pieces,
                           uint64_t size) {
    // A wrong size is reported without hashing. The empty digest passed here is not looked at,
    // because checkSizeAndDigest returns at its size test.
    if (int64_t(size) != record.uncompressedSize())
        return checkSizeAndDigest(record, size, {});
    if (!carriesDigest(record))
        return {};
    MD5 md5;
    for (std::span<const uint8_t> piece : pieces)
        md5.update(piece.data(), piece.size());
    return checkSizeAndDigest(record, size, md5.final());
}

std::string checkSizeAndDigest(const PackageFormat::PackageFileRecord& record, uint64_t size, const MD5::Digest& digest) {
    if (int64_t(size) != record.uncompressedSize())
        return "its data is " + std::to_string(size) + " bytes, its record gives " +
               std::to_string(record.uncompressedSize());
    if (carriesDigest(record) && std::memcmp(record.digest(), digest.data(), digest.size()) != 0)
        return "its MD5 digest differs from the one its record carries: its data is damaged";
    return {};
}

bool BlobWalk::run(BlobKind kind, int64_t position, int64_t size, int32_t count, WalkedBlob& blob, WalkFailure& failure) {
    // Set before any check, so it also holds for a blob whose walk fails.
    blob.present = true;
    KUtils::ErrorRecord* chain = nullptr;
    if (DecompressHelpers::checkBlobSize(chain, size, count, position, reader.size()))
        return packageFailure(chain, failure);
    if (!reader.skipTo(position))
        return readFailure(reader, failure);
    uint8_t head[PackageFormat::solidHeaderSize] = {};
    // A blob shorter than a solid header is taken as plain without a peek, which would reach past
    // the blob's end.
    const int64_t headSize = std::min<int64_t>(size, int64_t(sizeof head));
    // The first bytes tell a solid blob; a plain one is read from its start again.
    if (headSize == int64_t(sizeof head)) {
        if (!reader.peek(head, headSize))
            return readFailure(reader, failure);
        // The decompressor made here serves only as a test and is dropped. The peek has not moved
        // the reader, so either walk starts at the blob's first byte.
        if (createSolidDecompressor(head, headSize))
            return walkSolid(*this, kind, size, blob, failure);
    }
    return walkPlain(*this, kind, size, blob, failure);
}

} // namespace Pack
