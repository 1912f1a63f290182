/*
 * Serves ranges of a solid blob's inflated bytes from the package file while keeping only a
 * bounded window of them in memory. open must succeed first: it checks the stripe table and sets
 * the order and ring size that the rest relies on. Each read borrows a cursor (one inflater plus a
 * ring of its latest output) through acquire, runs readWith, which moves forward by inflateNext,
 * and gives it back with release. The mutex guards only the choice of cursor; the busy flag then
 * gives the borrower sole use of it. readRecords lists the file records at the blob's start and in
 * between their contents, then inflates every stripe not yet seen whole before it accepts them.
 */
#include "package/SolidStream.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

#include "package/Inflate.h"
#include "package/PackageFormat.h"
#include "package/PieceWriter.h"
#include "package/StreamedBlob.h"
#include "package/ZlibStreamInflater.h"

using KUtils::ErrorRecord;

namespace {

// Errors made here carry these two names as their source rather than a SolidStream method.
constexpr const char* kSource = "StripedSolidDecompressor::stripedDecompressData";
constexpr const char* kRecordsSource = "DecompressHelpers::readCompressHeaders";
constexpr int64_t kRecordSize = int64_t(PackageFormat::fileRecordSize);
constexpr int64_t kTableStart = int64_t(PackageFormat::solidHeaderSize);
// Compressed bytes a cursor reads at once.
constexpr int64_t kInputPiece = 1 << 20;

} // namespace

SolidStream::~SolidStream() {
    for (const std::unique_ptr<Cursor>& cursor : cursors_)
        endStripe(*cursor);
}

// Reads only the header and stripe table, at most 20 + 256 x 32 = 8212 bytes; the streams are left
// for the cursors. It takes no lock, so it has to finish before other threads start reading.
ErrorRecord* SolidStream::open(ErrorRecord*& error, Platform::ReadOnlyFile file, int64_t position, int64_t size) {
    const int64_t tableEnd = kTableStart + int64_t(PackageFormat::maxStripes) * int64_t(PackageFormat::stripeDescriptorSize);
    // A blob shorter than the largest possible table is read only to its own end, and a negative
    // size counts as 0.
    std::vector<uint8_t> start(std::size_t(std::clamp<int64_t>(size, 0, tableEnd)));
    if (StreamedBlob::readExactly(error, file, position, start.data(), int64_t(start.size()),
                                  "DecompressHelpers::decompressBlob") ||
        parseSolidHeader(error, start.data(), int64_t(start.size()), table_, count_))
        return error;
    // The real end of the table, where streams may begin: 3 stripes give 20 + 3 x 32 = 116.
    const int64_t headerSize = kTableStart + int64_t(count_) * int64_t(PackageFormat::stripeDescriptorSize);
    if (checkSolidStripeTable(error, table_, count_, headerSize, size, total_))
        return error;
    for (uint32_t i = 0; i < count_; ++i) {
        if (checkSolidStripeSource(error, table_, i, headerSize, size))
            return error;
    }
    // order_ maps an ordinal (rank by inflated offset) to a table index. Stripes with offsets 100
    // and 0 give order_ = {1, 0}. Cursors and inflatedWhole_ use ordinals; error messages,
    // failedStripe and the results of readRecords use table indices, so the two must not be mixed.
    order_.resize(count_);
    for (uint32_t i = 0; i < count_; ++i)
        order_[i] = i;
    // The stripes tile the inflated bytes: in offset order each begins where the one before ends.
    std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        // An empty stripe has the same offset as the one after it; the stable sort keeps such ties
        // in table order.
        return table_[a].uncompressedOffset < table_[b].uncompressedOffset;
    });
    inflatedWhole_ = std::make_unique<std::atomic<bool>[]>(count_);
    file_ = std::move(file);
    blobPosition_ = position;
    // Each possible cursor gets an equal share of ringLimit_, but no more than the whole output
    // needs. The capacity is at least 1 even for an empty output, because positions are taken
    // modulo it.
    ringCapacity_ = std::clamp<int64_t>(total_, 1, std::max<int64_t>(ringLimit_ / kMostCursors, 1));
    return nullptr;
}

// Returns an ordinal, not a table index. Empty stripes never match, and a position that no stripe
// covers gives 0.
uint32_t SolidStream::stripeOf(int64_t position) const {
    // The last in offset order beginning at or before the byte with bytes of its own.
    uint32_t ordinal = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        const SolidStripe& stripe = table_[order_[i]];
        if (stripe.uncompressedOffset <= position && position < stripe.uncompressedOffset + stripe.uncompressedSize)
            ordinal = i;
    }
    return ordinal;
}

// Picks among the idle cursors in this order: one whose ring has the byte, the nearest one still
// inflating towards it in the same stripe, a new one while fewer than kMostCursors exist, then the
// one cheapest to lose. Every call must be paired with release.
SolidStream::Cursor& SolidStream::acquire(int64_t position) {
    const uint32_t ordinal = stripeOf(position);
    std::unique_lock<std::mutex> hold(pool_);
    for (;;) {
        Cursor* holding = nullptr;   // its ring has the byte
        Cursor* leading = nullptr;   // inflating that stripe, short of the byte: the nearest
        Cursor* oldest = nullptr;    // the one to take over: done with its stripe, else the least used lately
        for (const std::unique_ptr<Cursor>& cursor : cursors_) {
            // A busy cursor's fields change without the lock, so they must not even be looked at
            // here.
            if (cursor->busy)
                continue;
            if (position >= cursor->ringStart && position < cursor->ringEnd)
                holding = cursor.get();
            else if (cursor->inflating && cursor->current == ordinal && position >= cursor->ringEnd &&
                     (!leading || cursor->ringEnd > leading->ringEnd))
                leading = cursor.get();
            // A cursor in the middle of a stripe is spared while an idle one has finished its own,
            // since taking it over throws away inflation that would have to be repeated from the
            // stripe's start.
            if (!oldest || (oldest->inflating && !cursor->inflating) ||
                (oldest->inflating == cursor->inflating && cursor->lastUse < oldest->lastUse))
                oldest = cursor.get();
        }
        Cursor* chosen = holding ? holding : leading;
        if (!chosen && cursors_.size() < kMostCursors) {
            // A cursor of its own, so that the position another stripe's reader reached is kept for it.
            cursors_.push_back(std::make_unique<Cursor>());
            // The vector holds pointers, so growing it does not move the cursors that other
            // threads are using.
            chosen = cursors_.back().get();
        }
        if (!chosen)
            chosen = oldest;
        if (chosen) {
            chosen->busy = true;
            chosen->lastUse = ++uses_;
            return *chosen;
        }
        // Reached only when all kMostCursors cursors are busy. The search starts afresh after
        // waking, as the rings have moved on.
        cursorFree_.wait(hold);
    }
}

void SolidStream::release(Cursor& cursor) {
    {
        // Clearing the flag under the lock also makes the borrower's changes to the cursor visible
        // to the next thread that acquires it.
        const std::lock_guard<std::mutex> hold(pool_);
        cursor.busy = false;
    }
    cursorFree_.notify_one();
}

// Drops the inflater only. The ring, its bounds and `current` stay, so the bytes already inflated
// can still be read and stripeFailure can still name the stripe.
void SolidStream::endStripe(Cursor& cursor) {
    cursor.inflater.reset();
    cursor.inflating = false;
}

// Puts the cursor at the first byte of a stripe, the only place where a zlib stream can be
// entered.
void SolidStream::startStripe(Cursor& cursor, uint32_t ordinal) {
    endStripe(cursor);
    const SolidStripe& stripe = table_[order_[ordinal]];
    // Bytes of the stripes before stay readable when this one continues them.
    if (cursor.ringEnd != stripe.uncompressedOffset)
        cursor.ringStart = stripe.uncompressedOffset;
    // Byte p always lies at p % ringCapacity_, so the ring needs no clearing between stripes. With
    // a capacity of 100 and ringEnd at 250, byte 180 stays in slot 80 when the next stripe begins
    // at 250.
    cursor.ringEnd = stripe.uncompressedOffset;
    cursor.current = ordinal;
    cursor.inputRead = 0;
    cursor.input.clear();
    if (cursor.ring.empty())
        cursor.ring.resize(std::size_t(ringCapacity_));
    cursor.inflater = std::make_unique<ZlibStreamInflater>();
    cursor.inflating = true;
}

// Besides making the error, notes the stripe and result in the cursor. A failedStripe of 0 or more
// is how readRecords and verifyRest tell a bad stripe from a file that could not be read.
ErrorRecord* SolidStream::stripeFailure(ErrorRecord*& error, Cursor& cursor, int result) {
    endStripe(cursor);
    const uint32_t index = order_[cursor.current];
    cursor.failedStripe = index;
    cursor.failedResult = result;
    return KUtils::makeError(error, kSource, -29,
                             "Decompressor (chunk %d) : Uncompressing data failed (compressed size: %d bytes, "
                             "result: %d, %s)",
                             int(index), int32_t(table_[index].compressedSize), result, zlibResultText(result));
}

// Advances the current stripe by one step: on success it has either produced at least one byte or
// reached the stream's end. With `direct` the bytes go to the caller's buffer and bypass the ring.
// The cursor must be inflating.
ErrorRecord* SolidStream::inflateNext(ErrorRecord*& error, Cursor& cursor, uint8_t* direct, uint32_t directRoom) {
    const SolidStripe& stripe = table_[order_[cursor.current]];
    z_stream& stream = cursor.inflater->stream();
    const int64_t stripeEnd = stripe.uncompressedOffset + stripe.uncompressedSize;
    for (;;) {
        // Input is refilled only once zlib has used up the last piece, because next_in points into
        // cursor.input and resizing that earlier would pull it away.
        if (stream.avail_in == 0 && cursor.inputRead < stripe.compressedSize) {
            cursor.input.resize(std::size_t(std::min<int64_t>(stripe.compressedSize - cursor.inputRead, kInputPiece)));
            if (StreamedBlob::readExactly(error, file_, blobPosition_ + stripe.compressedOffset + cursor.inputRead,
                                          cursor.input.data(), int64_t(cursor.input.size()), kSource))
                return error;
            // Counted only after the read succeeded, so a failed read leaves the position in the
            // stream unchanged.
            cursor.inputRead += int64_t(cursor.input.size());
            stream.next_in = cursor.input.data();
            stream.avail_in = uInt(cursor.input.size());
        }
        // Once the stripe's bytes are all there, one byte of room shows whether the stream claims more.
        uint8_t beyond = 0;
        const int64_t remaining = stripeEnd - cursor.ringEnd;
        // Output stops at the ring's physical end, so a single call never wraps: with a capacity
        // of 100 and ringEnd at 250, `at` is 50 and at most 50 bytes are asked for.
        const int64_t at = cursor.ringEnd % ringCapacity_;
        const uInt room = remaining <= 0 ? 1
                          : direct      ? uInt(std::min<int64_t>(remaining, directRoom))
                                        : uInt(std::min({remaining, int64_t(kPieceSize), ringCapacity_ - at}));
        stream.next_out = remaining <= 0 ? &beyond : direct ? direct : cursor.ring.data() + at;
        stream.avail_out = room;
        const int result = cursor.inflater->inflate();
        const uInt produced = room - stream.avail_out;
        if (remaining <= 0 && produced > 0)
            return stripeFailure(error, cursor, Inflate::kBufferError);
        if (remaining > 0) {
            // From here the window is at most ringCapacity_ long: with a capacity of 100, a window
            // of 150 to 250 that gains 50 bytes becomes 200 to 300.
            cursor.ringEnd += produced;
            // Bytes inflated past the ring leave it holding nothing.
            cursor.ringStart = direct ? cursor.ringEnd : std::max(cursor.ringStart, cursor.ringEnd - ringCapacity_);
        }
        // The stream must end exactly at the stripe's end. A short one fails with kOk as its
        // result, since zlib itself had no complaint.
        if (result == Z_STREAM_END) {
            if (cursor.ringEnd != stripeEnd)
                return stripeFailure(error, cursor, Inflate::kOk);
            endStripe(cursor);
            // Relaxed order is enough: the flag publishes no other data, and a reader that misses
            // it merely inflates the stripe again.
            inflatedWhole_[cursor.current].store(true, std::memory_order_relaxed);
            return nullptr;
        }
        if (result == Z_MEM_ERROR)
            return stripeFailure(error, cursor, Inflate::kMemoryError);
        // Z_BUF_ERROR only means that no progress was possible in this call; the loop goes round
        // to supply more input, or the check below ends it.
        if (result != Z_OK && result != Z_BUF_ERROR)
            return stripeFailure(error, cursor, Inflate::kDataError);
        if (stream.avail_in == 0 && cursor.inputRead == stripe.compressedSize && produced == 0)
            return stripeFailure(error, cursor, Inflate::kDataError);   // cut short
        if (produced > 0)
            return nullptr;
    }
}

// On success the byte at `position` is in the ring. If a cursor is inside stripe 0 to 1000 with
// 600 to 900 in its ring, byte 700 is there at once, byte 950 is inflated onwards, and byte 500
// restarts the stripe from 0.
ErrorRecord* SolidStream::reach(ErrorRecord*& error, Cursor& cursor, int64_t position) {
    if (position >= cursor.ringStart && position < cursor.ringEnd)
        return nullptr;
    const uint32_t ordinal = stripeOf(position);
    const bool ahead = cursor.inflating && ordinal == cursor.current && position >= cursor.ringEnd;
    if (!ahead)
        startStripe(cursor, ordinal);
    // A step adds no more than ringCapacity_ bytes, so the wanted byte cannot be overwritten by
    // the step that produces it.
    while (cursor.ringEnd <= position) {
        // The stripe ended without reaching the byte, as happens for a position that no stripe
        // covers.
        if (!cursor.inflating)
            return stripeFailure(error, cursor, Inflate::kOk);
        if (inflateNext(error, cursor))
            return error;
    }
    return nullptr;
}

// The range must lie within the ring's window. It may wrap: with a capacity of 100, 50 bytes from
// position 270 are 30 from slot 70 and 20 from slot 0.
void SolidStream::takeFromRing(const Cursor& cursor, int64_t position, uint8_t* into, uint32_t count) const {
    const int64_t at = position % ringCapacity_;
    const uint32_t first = uint32_t(std::min<int64_t>(count, ringCapacity_ - at));
    std::memcpy(into, cursor.ring.data() + at, first);
    std::memcpy(into + first, cursor.ring.data(), count - first);
}

ErrorRecord* SolidStream::readWith(ErrorRecord*& error, Cursor& cursor, int64_t position, uint8_t* into,
                                   uint32_t count, bool direct) {
    while (count > 0) {
        uint32_t taken = 0;
        // Inflating straight into `into` saves a copy, but works only when the next byte wanted is
        // the next one the stream yields. Bytes still in the ring are taken through the other
        // branch first.
        if (direct && cursor.inflating && position == cursor.ringEnd) {
            if (inflateNext(error, cursor, into, count))
                return error;
            // This is 0 when the step only found the stream's end; the next round then goes
            // through reach, which starts the following stripe.
            taken = uint32_t(cursor.ringEnd - position);
        } else {
            if (reach(error, cursor, position))
                return error;
            taken = uint32_t(std::min<int64_t>(count, cursor.ringEnd - position));
            takeFromRing(cursor, position, into, taken);
        }
        position += taken;
        into += taken;
        count -= taken;
    }
    return nullptr;
}

// A cursor is borrowed for one piece at a time, so long copies share the pool with other readers.
// The next acquire finds the position again by ring or stripe.
ErrorRecord* SolidStream::copyTo(ErrorRecord*& error, int64_t position, int64_t size, uint8_t* into) {
    for (int64_t done = 0; done < size;) {
        const uint32_t count = uint32_t(std::min<int64_t>(size - done, kPieceSize));
        Cursor& cursor = acquire(position + done);
        const bool failed = readWith(error, cursor, position + done, into + done, count) != nullptr;
        release(cursor);
        if (failed)
            return error;
        done += count;
    }
    return nullptr;
}

// Pieces go directly into the writer's buffers. An empty range still runs through finish.
ErrorRecord* SolidStream::copyTo(ErrorRecord*& error, int64_t position, int64_t size, PStream& out,
                                 const FileManager::ExtractionProgress& progress) {
    PieceWriter writer(out, uint32_t(std::clamp<int64_t>(size, 1, kPieceSize)), size);
    for (int64_t done = 0; done < size;) {
        const uint32_t count = uint32_t(std::min<int64_t>(size - done, kPieceSize));
        uint8_t* piece = writer.nextPiece(error);
        if (!piece)
            return error;
        {
            // The writing into `out` is done without the cursor, so that another reader may take it meanwhile.
            Cursor& cursor = acquire(position + done);
            const bool failed = readWith(error, cursor, position + done, piece, count, true) != nullptr;
            release(cursor);
            if (failed)
                return error;
        }
        writer.submit(count);
        done += count;
        if (progress)
            progress(done, size);
    }
    return writer.finish(error);
}

// Inflates each stripe that no cursor has finished and that has not failed yet, just to learn its
// result. A bad stripe is noted in `results` and the walk goes on; only a failed file read returns
// an error. failedStripe must be -1 on entry.
ErrorRecord* SolidStream::verifyRest(ErrorRecord*& error, Cursor& cursor, std::vector<int32_t>& results) {
    for (uint32_t ordinal = 0; ordinal < count_; ++ordinal) {
        if (inflatedWhole_[ordinal].load(std::memory_order_relaxed) || results[order_[ordinal]] != 0)
            continue;
        ErrorRecord* failure = nullptr;
        // A cursor already partway through this stripe carries on from there.
        if (!cursor.inflating || cursor.current != ordinal)
            startStripe(cursor, ordinal);
        while (!failure && cursor.inflating)
            inflateNext(failure, cursor);
        if (failure && cursor.failedStripe < 0) {
            error = failure;   // the package could not be read
            return error;
        }
        // 0 in `results` means no failure, so a failure whose own result is 0 is stored as 1 and
        // turned back when readRecords reports it.
        if (failure)
            results[std::size_t(cursor.failedStripe)] = cursor.failedResult == 0 ? 1 : cursor.failedResult;
        KUtils::releaseError(failure);
        cursor.failedStripe = -1;
    }
    return nullptr;
}

// Keeps one cursor for the whole walk, and Release gives it back on every return. A fault in the
// records is held in recordError until all stripes are checked, because a damaged stripe could be
// its cause and is reported instead.
ErrorRecord* SolidStream::readRecords(ErrorRecord*& error, PackageFileEntries& entries) {
    Cursor& cursor = acquire(0);
    struct Release {
        SolidStream& stream;
        Cursor& cursor;
        ~Release() { stream.release(cursor); }
    } released{*this, cursor};
    std::vector<int32_t> results(count_, 0);
    ErrorRecord* recordError = nullptr;
    cursor.failedStripe = -1;
    for (int64_t position = 0;;) {
        if (total_ - position < kRecordSize) {
            KUtils::makeError(recordError, kRecordsSource, -4, "Buffer overflow (size: %lld, offset: %lld)!",
                              static_cast<long long>(total_), static_cast<long long>(position));
            break;
        }
        PackageFileEntry entry;
        entry.position = position;
        if (readWith(recordError, cursor, position, entry.record.bytes, uint32_t(kRecordSize))) {
            // No stripe was blamed, so the file itself could not be read, and checking the other
            // stripes is pointless.
            if (cursor.failedStripe < 0) {
                error = recordError;
                return error;
            }
            results[std::size_t(cursor.failedStripe)] = cursor.failedResult == 0 ? 1 : cursor.failedResult;
            cursor.failedStripe = -1;
            break;
        }
        const uint32_t tag = entry.record.tag();
        if (tag == PackageFormat::endRecordTag)
            break;
        if (tag != PackageFormat::fileRecordTag) {
            KUtils::makeError(recordError, kRecordsSource, -2, "Encountered invalid compressed file version!");
            break;
        }
        // Has to come before storedSize is used to move `position`.
        if (DecompressHelpers::checkRecordSizes(recordError, entry.record, position, total_, 1))
            break;
        if (!entries.setCount(entries.count + 1)) {
            KUtils::makeError(recordError, kRecordsSource, -5, "Failed to allocate memory for the file entries (size: %d)",
                              int(entries.count) + 1);
            break;
        }
        entries[entries.count - 1] = entry;
        // Steps over the file's contents to the next record. A jump into another stripe leaves the
        // rest of this one, and any stripe between, to verifyRest.
        position += kRecordSize + entry.record.storedSize();
    }
    // Every stripe is sound before any record is believed, as when the blob is inflated whole.
    ErrorRecord* unreadable = nullptr;
    if (verifyRest(unreadable, cursor, results)) {
        KUtils::releaseError(recordError);
        error = unreadable;
        return error;
    }
    // Of several bad stripes the one lowest in the table is reported, whatever order they were
    // inflated in.
    for (uint32_t i = 0; i < count_; ++i) {
        if (results[i] == 0)
            continue;
        KUtils::releaseError(recordError);
        const int result = results[i] == 1 ? Inflate::kOk : results[i];
        return KUtils::makeError(error, kSource, -29,
                                 "Decompressor (chunk %d) : Uncompressing data failed (compressed size: %d bytes, "
                                 "result: %d, %s)",
                                 int(i), int32_t(table_[i].compressedSize), result, zlibResultText(result));
    }
    if (recordError) {
        error = recordError;
        return error;
    }
    return nullptr;
}
