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

constexpr const char* kSource = "StripedSolidDecompressor::stripedDecompressData";
constexpr const char* kRecordsSource = "DecompressHelpers::readCompressHeaders";
constexpr int64_t kRecordSize = int64_t(PackageFormat::fileRecordSize);
constexpr int64_t kTableStart = int64_t(PackageFormat::solidHeaderSize);

} // namespace

SolidStream::~SolidStream() {
    endStripe();
}

ErrorRecord* SolidStream::open(ErrorRecord*& error, Platform::ReadOnlyFile file, int64_t position, int64_t size) {
    const int64_t tableEnd = kTableStart + int64_t(PackageFormat::maxStripes) * int64_t(PackageFormat::stripeDescriptorSize);
    std::vector<uint8_t> start(std::size_t(std::clamp<int64_t>(size, 0, tableEnd)));
    if (StreamedBlob::readExactly(error, file, position, start.data(), int64_t(start.size()),
                                  "DecompressHelpers::decompressBlob") ||
        parseSolidHeader(error, start.data(), int64_t(start.size()), table_, count_))
        return error;
    const int64_t headerSize = kTableStart + int64_t(count_) * int64_t(PackageFormat::stripeDescriptorSize);
    if (checkSolidStripeTable(error, table_, count_, headerSize, size, total_))
        return error;
    for (uint32_t i = 0; i < count_; ++i) {
        if (checkSolidStripeSource(error, table_, i, headerSize, size))
            return error;
    }
    order_.resize(count_);
    for (uint32_t i = 0; i < count_; ++i)
        order_[i] = i;
    // The stripes tile the inflated bytes: in offset order each begins where the one before ends.
    std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        return table_[a].uncompressedOffset < table_[b].uncompressedOffset;
    });
    inflatedWhole_.assign(count_, false);
    file_ = std::move(file);
    blobPosition_ = position;
    ringCapacity_ = std::clamp<int64_t>(total_, 1, std::max<int64_t>(ringLimit_, 1));
    return nullptr;
}

void SolidStream::endStripe() {
    inflater_.reset();
    inflating_ = false;
}

void SolidStream::startStripe(uint32_t ordinal) {
    endStripe();
    const SolidStripe& stripe = table_[order_[ordinal]];
    // Bytes of the stripes before stay readable when this one continues them.
    if (ringEnd_ != stripe.uncompressedOffset)
        ringStart_ = stripe.uncompressedOffset;
    ringEnd_ = stripe.uncompressedOffset;
    current_ = ordinal;
    inputRead_ = 0;
    input_.clear();
    if (ring_.empty())
        ring_.resize(std::size_t(ringCapacity_));
    inflater_ = std::make_unique<ZlibStreamInflater>();
    inflating_ = true;
}

ErrorRecord* SolidStream::stripeFailure(ErrorRecord*& error, int result) {
    endStripe();
    const uint32_t index = order_[current_];
    failedStripe_ = index;
    failedResult_ = result;
    return KUtils::makeError(error, kSource, -29,
                             "Decompressor (chunk %d) : Uncompressing data failed (compressed size: %d bytes, "
                             "result: %d, %s)",
                             int(index), int32_t(table_[index].compressedSize), result, zlibResultText(result));
}

ErrorRecord* SolidStream::inflateNext(ErrorRecord*& error, uint8_t* direct, uint32_t directRoom) {
    const SolidStripe& stripe = table_[order_[current_]];
    z_stream& stream = inflater_->stream();
    const int64_t stripeEnd = stripe.uncompressedOffset + stripe.uncompressedSize;
    for (;;) {
        if (stream.avail_in == 0 && inputRead_ < stripe.compressedSize) {
            input_.resize(std::size_t(std::min<int64_t>(stripe.compressedSize - inputRead_, kPieceSize)));
            if (StreamedBlob::readExactly(error, file_, blobPosition_ + stripe.compressedOffset + inputRead_,
                                          input_.data(), int64_t(input_.size()), kSource))
                return error;
            inputRead_ += int64_t(input_.size());
            stream.next_in = input_.data();
            stream.avail_in = uInt(input_.size());
        }
        // Once the stripe's bytes are all there, one byte of room shows whether the stream claims more.
        uint8_t beyond = 0;
        const int64_t remaining = stripeEnd - ringEnd_;
        const int64_t at = ringEnd_ % ringCapacity_;
        const uInt room = remaining <= 0 ? 1
                          : direct      ? uInt(std::min<int64_t>(remaining, directRoom))
                                        : uInt(std::min({remaining, int64_t(kPieceSize), ringCapacity_ - at}));
        stream.next_out = remaining <= 0 ? &beyond : direct ? direct : ring_.data() + at;
        stream.avail_out = room;
        const int result = inflater_->inflate();
        const uInt produced = room - stream.avail_out;
        if (remaining <= 0 && produced > 0)
            return stripeFailure(error, Inflate::kBufferError);
        if (remaining > 0) {
            ringEnd_ += produced;
            // Bytes inflated past the ring leave it holding nothing.
            ringStart_ = direct ? ringEnd_ : std::max(ringStart_, ringEnd_ - ringCapacity_);
        }
        if (result == Z_STREAM_END) {
            if (ringEnd_ != stripeEnd)
                return stripeFailure(error, Inflate::kOk);
            endStripe();
            inflatedWhole_[current_] = true;
            return nullptr;
        }
        if (result == Z_MEM_ERROR)
            return stripeFailure(error, Inflate::kMemoryError);
        if (result != Z_OK && result != Z_BUF_ERROR)
            return stripeFailure(error, Inflate::kDataError);
        if (stream.avail_in == 0 && inputRead_ == stripe.compressedSize && produced == 0)
            return stripeFailure(error, Inflate::kDataError);   // cut short
        if (produced > 0)
            return nullptr;
    }
}

ErrorRecord* SolidStream::reach(ErrorRecord*& error, int64_t position) {
    if (position >= ringStart_ && position < ringEnd_)
        return nullptr;
    // The stripe holding the byte: the last in offset order beginning at or before it with bytes of its own.
    uint32_t ordinal = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        const SolidStripe& stripe = table_[order_[i]];
        if (stripe.uncompressedOffset <= position && position < stripe.uncompressedOffset + stripe.uncompressedSize)
            ordinal = i;
    }
    const bool ahead = inflating_ && ordinal == current_ && position >= ringEnd_;
    if (!ahead)
        startStripe(ordinal);
    while (ringEnd_ <= position) {
        if (!inflating_)
            return stripeFailure(error, Inflate::kOk);
        if (inflateNext(error))
            return error;
    }
    return nullptr;
}

void SolidStream::takeFromRing(int64_t position, uint8_t* into, uint32_t count) const {
    const int64_t at = position % ringCapacity_;
    const uint32_t first = uint32_t(std::min<int64_t>(count, ringCapacity_ - at));
    std::memcpy(into, ring_.data() + at, first);
    std::memcpy(into + first, ring_.data(), count - first);
}

ErrorRecord* SolidStream::readLocked(ErrorRecord*& error, int64_t position, uint8_t* into, uint32_t count,
                                     bool direct) {
    while (count > 0) {
        uint32_t taken = 0;
        if (direct && inflating_ && position == ringEnd_) {
            if (inflateNext(error, into, count))
                return error;
            taken = uint32_t(ringEnd_ - position);
        } else {
            if (reach(error, position))
                return error;
            taken = uint32_t(std::min<int64_t>(count, ringEnd_ - position));
            takeFromRing(position, into, taken);
        }
        position += taken;
        into += taken;
        count -= taken;
    }
    return nullptr;
}

ErrorRecord* SolidStream::copyTo(ErrorRecord*& error, int64_t position, int64_t size, uint8_t* into) {
    const std::lock_guard<std::mutex> turn(turn_);
    for (int64_t done = 0; done < size;) {
        const uint32_t count = uint32_t(std::min<int64_t>(size - done, kPieceSize));
        if (readLocked(error, position + done, into + done, count))
            return error;
        done += count;
    }
    return nullptr;
}

ErrorRecord* SolidStream::copyTo(ErrorRecord*& error, int64_t position, int64_t size, PStream& out,
                                 const FileManager::ExtractionProgress& progress) {
    PieceWriter writer(out, uint32_t(std::clamp<int64_t>(size, 1, kPieceSize)), size);
    for (int64_t done = 0; done < size;) {
        const uint32_t count = uint32_t(std::min<int64_t>(size - done, kPieceSize));
        uint8_t* piece = writer.nextPiece(error);
        if (!piece)
            return error;
        {
            // The writing into `out` is done outside the turn, so that readers of other files go on meanwhile.
            const std::lock_guard<std::mutex> turn(turn_);
            if (readLocked(error, position + done, piece, count, true))
                return error;
        }
        writer.submit(count);
        done += count;
        if (progress)
            progress(done, size);
    }
    return writer.finish(error);
}

ErrorRecord* SolidStream::verifyRest(ErrorRecord*& error, std::vector<int32_t>& results) {
    for (uint32_t ordinal = 0; ordinal < count_; ++ordinal) {
        if (inflatedWhole_[ordinal] || results[order_[ordinal]] != 0)
            continue;
        ErrorRecord* failure = nullptr;
        if (!inflating_ || current_ != ordinal)
            startStripe(ordinal);
        while (!failure && inflating_)
            inflateNext(failure);
        if (failure && failedStripe_ < 0) {
            error = failure;   // the package could not be read
            return error;
        }
        if (failure)
            results[std::size_t(failedStripe_)] = failedResult_ == 0 ? 1 : failedResult_;
        KUtils::releaseError(failure);
        failedStripe_ = -1;
    }
    return nullptr;
}

ErrorRecord* SolidStream::readRecords(ErrorRecord*& error, PackageFileEntries& entries) {
    const std::lock_guard<std::mutex> turn(turn_);
    std::vector<int32_t> results(count_, 0);
    ErrorRecord* recordError = nullptr;
    failedStripe_ = -1;
    for (int64_t position = 0;;) {
        if (total_ - position < kRecordSize) {
            KUtils::makeError(recordError, kRecordsSource, -4, "Buffer overflow (size: %lld, offset: %lld)!",
                              static_cast<long long>(total_), static_cast<long long>(position));
            break;
        }
        PackageFileEntry entry;
        entry.position = position;
        if (readLocked(recordError, position, entry.record.bytes, uint32_t(kRecordSize))) {
            if (failedStripe_ < 0) {
                error = recordError;
                return error;
            }
            results[std::size_t(failedStripe_)] = failedResult_ == 0 ? 1 : failedResult_;
            failedStripe_ = -1;
            break;
        }
        const uint32_t tag = entry.record.tag();
        if (tag == PackageFormat::endRecordTag)
            break;
        if (tag != PackageFormat::fileRecordTag) {
            KUtils::makeError(recordError, kRecordsSource, -2, "Encountered invalid compressed file version!");
            break;
        }
        if (DecompressHelpers::checkRecordSizes(recordError, entry.record, position, total_, 1))
            break;
        if (!entries.setCount(entries.count + 1)) {
            KUtils::makeError(recordError, kRecordsSource, -5, "Failed to allocate memory for the file entries (size: %d)",
                              int(entries.count) + 1);
            break;
        }
        entries[entries.count - 1] = entry;
        position += kRecordSize + entry.record.storedSize();
    }
    // Every stripe is sound before any record is believed, as when the blob is inflated whole.
    ErrorRecord* unreadable = nullptr;
    if (verifyRest(unreadable, results)) {
        KUtils::releaseError(recordError);
        error = unreadable;
        return error;
    }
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
