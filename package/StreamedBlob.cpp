/*
 * Walks a blob's records and inflates or copies file contents in pieces of at most 4 MiB, so that
 * no blob or file has to be held whole. Package reads go through readExactly, which turns a short
 * read into an error. The walk yields entry positions counted from the start of the blob, so a
 * caller adds the blob's own position and the record size before it inflates. Both inflating
 * functions only supply compressed pieces through a callback; the loop in inflatePieces drives the
 * inflater, bounds the output and reports damage. A null result means success throughout.
 */
#include "package/StreamedBlob.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>
#include <zlib.h>

#include "core/Memory.h"
#include "package/Inflate.h"
#include "package/PackageFormat.h"
#include "package/PieceWriter.h"
#include "package/ZlibStreamInflater.h"
#include "platform/ErrorCodes.h"

using KUtils::ErrorRecord;

namespace StreamedBlob {

namespace {

constexpr int64_t kRecordSize = int64_t(PackageFormat::fileRecordSize);
// Inflation errors carry this source although inflatePieces raises them, so that they read like
// those of the whole-buffer inflation.
constexpr const char* kInflateSource = "DecompressHelpers::zlibDecompress";
// What a stream may inflate to beyond its recorded size, as the whole-buffer extraction allows.
constexpr int64_t kInflationSlack = 1024;

// An errno of 0 would give a message without a cause, so ENOMEM takes its place. The reason string
// is owned here and released only after makeError has used its text.
ErrorRecord* allocationError(ErrorRecord*& error, const char* source, int64_t size) {
    PString* reason = KUtils::getErrnoText(errno ? errno : ENOMEM);
    KUtils::makeError(error, source, -5, "Failed to allocate memory for the decompressed file (size: %lld, message: %s)",
                      static_cast<long long>(size), PString::text(reason) ? PString::text(reason) : "");
    PString::release(reason);
    return error;
}

// Asks for at least one byte, so that a null result means failure even for size 0. The caller has
// to test for it.
PackageBytes allocate(int64_t size) {
    return PackageBytes(static_cast<uint8_t*>(KUtils::memAlloc(static_cast<size_t>(std::max<int64_t>(size, 1)))));
}

ErrorRecord* writeAll(ErrorRecord*& error, PStream& out, const uint8_t* bytes, uint32_t count) {
    ErrorRecord* cause = nullptr;
    if (out.WriteBuffer(cause, bytes, count))
        return KUtils::wrapError(error, cause, "DecompressManager::extractFileTo", -9,
                                 "Failed writing the extracted file");
    return nullptr;
}

// Gives the next piece of the compressed stream: `piece` and `count`, 0 when there is no more.
using InputPieces = std::function<ErrorRecord*(ErrorRecord*& error, const uint8_t*& piece, uint32_t& count)>;

// Each round refills the input if it is used up, inflates into an output piece and submits what
// was produced. A piece given by nextInput must stay unchanged until the following call, because
// the inflater reads from it in place. On damage, the pieces submitted before it have already gone
// to the writer, so `out` may hold part of the file.
ErrorRecord* inflatePieces(ErrorRecord*& error, const InputPieces& nextInput,
                           const PackageFormat::PackageFileRecord& record, PStream& out,
                           const FileManager::ExtractionProgress& progress, int64_t& written) {
    written = 0;
    const int64_t limit = record.uncompressedSize() + kInflationSlack;
    // The limit also sizes the output piece: a recorded size of 10 gives a limit and a piece of
    // 1034 bytes, while 100 MiB gives a piece of 4 MiB.
    const uint32_t outputSize = uint32_t(std::clamp<int64_t>(limit, 1, kPieceSize));
    PieceWriter writer(out, outputSize, limit);
    ZlibStreamInflater inflater;
    z_stream& stream = inflater.stream();
    int result = Z_OK;
    bool tooLong = false;
    while (result != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            const uint8_t* piece = nullptr;
            uint32_t count = 0;
            if (nextInput(error, piece, count))
                return error;
            // A complete stream ends with four check bytes that are read only after its last
            // inflated byte, so no output of such a stream is still pending here. The result is
            // not Z_STREAM_END, which leads to the data error below.
            if (count == 0)
                break;   // the stream is cut short
            stream.next_in = const_cast<Bytef*>(piece);
            stream.avail_in = count;
        }
        uint8_t* output = writer.nextPiece(error);
        if (!output)
            return error;
        stream.next_out = output;
        stream.avail_out = outputSize;
        result = inflater.inflate();
        if (result == Z_MEM_ERROR)
            return allocationError(error, "DecompressManager::extractFileTo", int64_t(sizeof stream));
        // Z_BUF_ERROR is not damage by itself: the input may just have run out, and the next round
        // fetches more.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            break;
        const uint32_t produced = outputSize - stream.avail_out;
        // Tested before submit, so the piece that crosses the limit is dropped whole and `written`
        // stays within the limit. With a limit of 1034, a longer stream fills the first piece
        // exactly and fails on the first byte of the second.
        if (written + produced > limit) {
            tooLong = true;
            break;
        }
        writer.submit(produced);
        written += produced;
        if (produced > 0 && progress)
            progress(written, record.uncompressedSize());
        // No progress despite input and an empty output piece would repeat forever, so the loop
        // gives up and the stream counts as damaged.
        if (result == Z_BUF_ERROR && stream.avail_in > 0)
            break;
    }
    // The writer is finished before the stream is judged, so a write failure is reported rather
    // than damage found in the same run.
    if (writer.finish(error))
        return error;
    if (result == Z_STREAM_END && !tooLong)
        return nullptr;
    // Only output beyond the limit gives the buffer error; a bad header, damaged data, a wrong
    // check and a stream cut short all give the data error.
    const int code = tooLong ? Inflate::kBufferError : Inflate::kDataError;
    ErrorRecord* cause = nullptr;
    KUtils::makeError(cause, kInflateSource, code, "Encountered error in zlib decompression!");
    return KUtils::wrapError(error, cause, "DecompressManager::extractFile", -1, "ZLib decompression error.");
}

} // namespace

// Reads in turns of at most kPieceSize, which keeps each count within 32 bits: 10 MiB is read as
// 4, 4 and 2 MiB. A size of 0 succeeds without touching the file.
ErrorRecord* readExactly(ErrorRecord*& error, const Platform::ReadOnlyFile& file, int64_t position, void* into,
                         int64_t size, const char* source) {
    auto* bytes = static_cast<uint8_t*>(into);
    for (int64_t done = 0; done < size;) {
        const uint32_t wanted = uint32_t(std::min<int64_t>(size - done, kPieceSize));
        uint32_t got = 0;
        if (const uint32_t code = file.readAt(position + done, bytes + done, wanted, got))
            return KUtils::makeError(error, source, -6, "Failed reading the package at offset %lld (error %u)",
                                     static_cast<long long>(position + done), code);
        if (got < wanted)
            return KUtils::makeError(error, source, -3,
                                     "Truncated package: %lld bytes at offset %lld, the file ends after %lld",
                                     static_cast<long long>(size), static_cast<long long>(position),
                                     static_cast<long long>(done + got));
        done += got;
    }
    return nullptr;
}

ErrorRecord* readRecords(ErrorRecord*& error, const Platform::ReadOnlyFile& file, int64_t blobPosition, int64_t size,
                         PackageFileEntries& entries) {
    constexpr const char* kSource = "DecompressHelpers::readCompressHeaders";
    std::vector<uint8_t> window;
    int64_t windowStart = 0;   // within the blob
    int64_t position = 0;
    for (;;) {
        // The end record needs a full record's room too, so a sequence that stops without one ends
        // in this error instead of running past the blob.
        if (size - position < kRecordSize)
            return KUtils::makeError(error, kSource, -4, "Buffer overflow (size: %lld, offset: %lld)!",
                                     static_cast<long long>(size), static_cast<long long>(position));
        // The window is empty at first, which forces the first read. Later a record that is not
        // wholly inside moves the window to its own start: with 616-byte records and a window of
        // 4194304 bytes from 0, a record at 4194000 would end at 4194616, so the window is read
        // again from 4194000.
        if (position < windowStart || position + kRecordSize > windowStart + int64_t(window.size())) {
            // Records of small files lie close together: one read brings many of them.
            window.resize(std::size_t(std::min<int64_t>(size - position, kPieceSize)));
            windowStart = position;
            if (readExactly(error, file, blobPosition + position, window.data(), int64_t(window.size()), kSource))
                return error;
        }
        PackageFileEntry entry;
        entry.position = position;
        std::memcpy(entry.record.bytes, window.data() + (position - windowStart), PackageFormat::fileRecordSize);
        const uint32_t tag = entry.record.tag();
        if (tag == PackageFormat::endRecordTag)
            return nullptr;
        if (tag != PackageFormat::fileRecordTag)
            return KUtils::makeError(error, kSource, -2, "Encountered invalid compressed file version!");
        // The sizes are checked before storedSize is used to step to the next record.
        if (DecompressHelpers::checkRecordSizes(error, entry.record, position, size, 0))
            return error;
        // Entries are added behind those already in the list, and those added before a later error
        // stay there.
        if (!entries.setCount(entries.count + 1))
            return KUtils::makeError(error, kSource, -5, "Failed to allocate memory for the file entries (size: %d)",
                                     int(entries.count) + 1);
        entries[entries.count - 1] = entry;
        // Skips the file's stored bytes unread: a 616-byte record at 0 with 100 stored bytes puts
        // the next record at 716.
        position += kRecordSize + entry.record.storedSize();
    }
}

ErrorRecord* inflateTo(ErrorRecord*& error, const Platform::ReadOnlyFile& file, int64_t dataPosition,
                       const PackageFormat::PackageFileRecord& record, PStream& out,
                       const FileManager::ExtractionProgress& progress, int64_t& written) {
    const int64_t stored = record.storedSize();
    const uint32_t pieceSize = uint32_t(std::clamp<int64_t>(stored, 1, kPieceSize));
    PackageBytes piece = allocate(pieceSize);
    if (!piece)
        return allocationError(error, "DecompressManager::extractFileTo", pieceSize);
    int64_t read = 0;
    // The one buffer is overwritten on each call, which works because inflatePieces asks again
    // only when the previous piece is used up.
    const InputPieces next = [&](ErrorRecord*& failure, const uint8_t*& bytes, uint32_t& count) -> ErrorRecord* {
        // For 5 MiB stored the counts are 4 MiB, 1 MiB and then 0, which tells inflatePieces that
        // the input has ended.
        count = uint32_t(std::min<int64_t>(stored - read, pieceSize));
        bytes = piece.get();
        if (count > 0 && readExactly(failure, file, dataPosition + read, piece.get(), count,
                                     "DecompressManager::extractFileTo"))
            return failure;
        read += count;
        return nullptr;
    };
    return inflatePieces(error, next, record, out, progress, written);
}

ErrorRecord* inflateMemoryTo(ErrorRecord*& error, const uint8_t* stored, int64_t storedSize,
                             const PackageFormat::PackageFileRecord& record, PStream& out,
                             const FileManager::ExtractionProgress& progress, int64_t& written) {
    int64_t taken = 0;
    // Hands out pointers into `stored` without copying, so that memory must stay valid until
    // inflatePieces returns. This source has no way to fail.
    const InputPieces next = [&](ErrorRecord*&, const uint8_t*& bytes, uint32_t& count) -> ErrorRecord* {
        count = uint32_t(std::min<int64_t>(storedSize - taken, kPieceSize));
        bytes = stored + taken;
        taken += count;
        return nullptr;
    };
    return inflatePieces(error, next, record, out, progress, written);
}

// Progress hears the running total after each piece, 4, 8 and 9 MiB for a size of 9 MiB, and
// nothing at all for size 0.
ErrorRecord* writeTo(ErrorRecord*& error, const uint8_t* bytes, int64_t size, PStream& out,
                     const FileManager::ExtractionProgress& progress) {
    for (int64_t done = 0; done < size;) {
        const uint32_t count = uint32_t(std::min<int64_t>(size - done, kPieceSize));
        if (writeAll(error, out, bytes + done, count))
            return error;
        done += count;
        if (progress)
            progress(done, size);
    }
    return nullptr;
}

} // namespace StreamedBlob
