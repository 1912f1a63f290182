#include "tools/pack/BlobWriter.h"

#include "package/PackageFormat.h"
#include "tools/pack/EntryContents.h"
#include "tools/pack/ParallelDeflate.h"
#include "tools/pack/RecordSequence.h"
#include "tools/pack/SolidBlob.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace Pack {

namespace {

using RecordBytes = std::array<uint8_t, PackageFormat::fileRecordSize>;

// A file record as it will be written: a duplicate carries the digest of the data it shares and no size.
struct PlannedRecord {
    const PackEntry* entry = nullptr;
    MD5::Digest digest{};
    uint64_t size = 0;
    bool duplicate = false;
    bool digestPending = false;   // found while the file is compressed (plain blobs)
};

// Every check of the blob, before a byte is written. The digests a plain blob's files do not know yet
// are found as they are compressed; all others are needed first (a solid blob's records lie inside its
// streams, and a duplicate's record carries the digest of the data it shares).
bool planRecords(std::span<const PackEntry* const> entries, const BlobOptions& options,
                 std::vector<PlannedRecord>& records, uint64_t& expandedSize, std::string& error) {
    for (const PackEntry* entry : entries) {
        if (!checkEntry(*entry, options, error))
            return false;
    }
    const bool plain = options.compression == BlobCompression::Plain;
    std::unordered_map<const PackEntry*, std::size_t> indexOf;
    records.reserve(entries.size());
    for (const PackEntry* entry : entries) {
        const bool duplicate = !entry->duplicateOf.empty();
        indexOf[entry] = records.size();
        PlannedRecord record{entry, {}, duplicate ? 0 : contentSize(*entry), duplicate, false};
        record.digestPending = !duplicate && plain && !digestKnown(*entry);
        if (!duplicate && !record.digestPending && !contentDigest(*entry, record.digest, error))
            return false;
        records.push_back(record);
    }
    expandedSize = PackageFormat::fileRecordSize;
    RecordBytes scratch{};
    for (PlannedRecord& record : records) {
        if (record.duplicate) {
            const PackEntry* target = resolveDuplicate(entries, *record.entry, error);
            if (target == nullptr)
                return false;
            PlannedRecord& shared = records[indexOf.at(target)];
            if (shared.digestPending && !contentDigest(*target, shared.digest, error))
                return false;
            shared.digestPending = false;
            record.digest = shared.digest;
        }
        if (!encodeFileRecord(scratch, *record.entry, record.digest, record.size, 0, error))
            return false;
        expandedSize += PackageFormat::fileRecordSize + record.size;
    }
    return true;
}

bool appendRecord(PackOutput& output, const PlannedRecord& record, uint64_t storedSize, std::string& error) {
    RecordBytes bytes{};
    return encodeFileRecord(bytes, *record.entry, record.digest, record.size, storedSize, error) &&
           output.append(bytes, error);
}

bool appendEndRecord(PackOutput& output, std::string& error) {
    RecordBytes bytes{};
    encodeEndRecord(bytes);
    return output.append(bytes, error);
}

// A plain blob's streams: the files that are not duplicates, in order.
class FileStreams : public DeflateSources {
public:
    explicit FileStreams(const std::vector<PlannedRecord>& records) : records_(records) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!records[i].duplicate)
                files_.push_back(i);
        }
    }
    std::size_t count() const override { return files_.size(); }
    uint64_t size(std::size_t stream) const override { return records_[files_[stream]].size; }
    bool read(std::size_t stream, uint64_t offset, std::span<uint8_t> into, std::string& error) const override {
        return readContents(*records_[files_[stream]].entry, offset, into, error);
    }
    std::size_t recordOf(std::size_t stream) const { return files_[stream]; }

private:
    const std::vector<PlannedRecord>& records_;
    std::vector<std::size_t> files_;
};

// Writes each file's record before its stream, and its stored size once the stream is complete.
class PlainBlobSink : public DeflateSink {
public:
    PlainBlobSink(PackOutput& output, const std::vector<PlannedRecord>& records, const FileStreams& streams)
        : output_(output), records_(records), streams_(streams) {}

    bool streamBegins(std::size_t stream, std::string& error) override {
        if (!writeRecordsBefore(streams_.recordOf(stream), error))
            return false;
        recordPosition_ = output_.size();
        return appendRecord(output_, records_[next_++], 0, error);
    }
    bool streamBytes(std::span<const uint8_t> bytes, std::string& error) override {
        return output_.append(bytes, error);
    }
    bool streamEnds(std::size_t stream, uint64_t compressedSize, const MD5::Digest& digest,
                    std::string& error) override {
        std::array<uint8_t, 8> field{};
        PackageFormat::putI64(field, 0, int64_t(compressedSize));
        return output_.overwrite(recordPosition_ + PackageFormat::recordStoredSize, field, error) &&
               (!records_[streams_.recordOf(stream)].digestPending ||
                output_.overwrite(recordPosition_ + PackageFormat::recordDigest, digest, error));
    }
    // The duplicates after the last file, and the end record.
    bool finish(std::string& error) { return writeRecordsBefore(records_.size(), error) && appendEndRecord(output_, error); }

private:
    bool writeRecordsBefore(std::size_t end, std::string& error) {
        for (; next_ < end; ++next_) {
            if (!appendRecord(output_, records_[next_], 0, error))
                return false;
        }
        return true;
    }

    PackOutput& output_;
    const std::vector<PlannedRecord>& records_;
    const FileStreams& streams_;
    std::size_t next_ = 0;
    uint64_t recordPosition_ = 0;
};

// A solid blob's streams: its stripes of the record sequence, which is put together as it is read.
class StripeStreams : public DeflateSources {
public:
    StripeStreams(const std::vector<PlannedRecord>& records, uint64_t total, uint32_t stripes)
        : records_(records), total_(total), stripes_(stripes) {
        uint64_t position = 0;
        for (const PlannedRecord& record : records) {
            starts_.push_back(position);
            position += PackageFormat::fileRecordSize + record.size;
        }
        starts_.push_back(position);   // the end record
    }
    std::size_t count() const override { return stripes_; }
    uint64_t size(std::size_t stream) const override {
        return begin(stream + 1) - begin(stream);
    }
    bool read(std::size_t stream, uint64_t offset, std::span<uint8_t> into, std::string& error) const override {
        uint64_t position = begin(stream) + offset;
        std::size_t index = std::size_t(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
        for (std::size_t done = 0; done < into.size(); ++index) {
            const uint64_t within = position - starts_[index];
            const bool endRecord = index == records_.size();
            const uint64_t extent = PackageFormat::fileRecordSize + (endRecord ? 0 : records_[index].size);
            const std::size_t length = std::size_t(std::min<uint64_t>(extent - within, into.size() - done));
            const std::span<uint8_t> part = into.subspan(done, length);
            if (!readRecordPart(index, within, part, error))
                return false;
            done += length;
            position += length;
        }
        return true;
    }

private:
    uint64_t begin(std::size_t stripe) const { return stripeStart(total_, stripes_, uint32_t(stripe)); }

    // Bytes from `within` of record index and its data.
    bool readRecordPart(std::size_t index, uint64_t within, std::span<uint8_t> part, std::string& error) const {
        std::size_t taken = 0;
        if (within < PackageFormat::fileRecordSize) {
            RecordBytes record{};
            if (index == records_.size())
                encodeEndRecord(record);
            else if (!encodeFileRecord(record, *records_[index].entry, records_[index].digest, records_[index].size,
                                       records_[index].size, error))
                return false;
            taken = std::min<std::size_t>(part.size(), std::size_t(PackageFormat::fileRecordSize - within));
            std::copy_n(record.begin() + std::ptrdiff_t(within), taken, part.begin());
            within += taken;
        }
        return taken == part.size() ||
               readContents(*records_[index].entry, within - PackageFormat::fileRecordSize, part.subspan(taken), error);
    }

    const std::vector<PlannedRecord>& records_;
    uint64_t total_;
    uint32_t stripes_;
    std::vector<uint64_t> starts_;
};

// Appends the stripes' streams after the header and fills in the stripe table as each one ends.
class SolidBlobSink : public DeflateSink {
public:
    SolidBlobSink(PackOutput& output, uint64_t total, uint32_t stripes)
        : output_(output), header_(solidHeader(stripes)), total_(total), stripes_(stripes), start_(output.size()) {}

    bool begin(std::string& error) { return output_.append(header_, error); }
    bool streamBegins(std::size_t, std::string&) override {
        streamStart_ = output_.size() - start_;
        return true;
    }
    bool streamBytes(std::span<const uint8_t> bytes, std::string& error) override {
        return output_.append(bytes, error);
    }
    bool streamEnds(std::size_t stream, uint64_t compressedSize, const MD5::Digest&, std::string& error) override {
        const uint32_t index = uint32_t(stream);
        if (!checkStripeStream(index, compressedSize, error))
            return false;
        const uint64_t begin = stripeStart(total_, stripes_, index);
        putStripe(header_, index, begin, stripeStart(total_, stripes_, index + 1) - begin, streamStart_, compressedSize);
        return true;
    }
    bool finish(std::string& error) { return output_.overwrite(start_, header_, error); }

private:
    PackOutput& output_;
    std::vector<uint8_t> header_;
    uint64_t total_;
    uint32_t stripes_;
    uint64_t start_;
    uint64_t streamStart_ = 0;
};

} // namespace

bool writeBlob(std::span<const PackEntry* const> entries, const BlobOptions& options, const BlobWriting& writing,
               PackOutput& output, WrittenBlob& blob, std::string& error) {
    blob = WrittenBlob{};
    if (entries.size() > 0xffffffffu) {
        error = "too many entries";
        return false;
    }
    std::vector<PlannedRecord> records;
    uint64_t expandedSize = 0;
    if (!planRecords(entries, options, records, expandedSize, error))
        return false;
    const bool solid = options.compression == BlobCompression::Solid;
    if (solid && !checkStripes(expandedSize, options.stripes, error))
        return false;
    // A blob of one piece is not worth the threads.
    const bool digestsPending = std::any_of(records.begin(), records.end(),
                                            [](const PlannedRecord& record) { return record.digestPending; });
    const DeflateOptions deflating{options.level, expandedSize > writing.pieceSize ? writing.threads : 0,
                                   writing.pieceSize, digestsPending};
    const uint64_t start = output.size();
    if (solid) {
        const StripeStreams stripes(records, expandedSize, options.stripes);
        SolidBlobSink sink(output, expandedSize, options.stripes);
        if (!sink.begin(error) || !deflateStreams(stripes, deflating, sink, error) || !sink.finish(error))
            return false;
    } else {
        const FileStreams files(records);
        PlainBlobSink sink(output, records, files);
        if (!deflateStreams(files, deflating, sink, error) || !sink.finish(error))
            return false;
    }
    blob = {output.size() - start, expandedSize, uint32_t(entries.size())};
    return true;
}

} // namespace Pack
