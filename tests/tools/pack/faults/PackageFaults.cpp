/*
 * Edits the bytes of a package under construction so that it carries the one defect held in
 * fault_. Each stage method compares fault_, and where it matters blob_, with what it handles and
 * leaves its input alone otherwise, so a single object can be passed through every stage.
 * checkManifest turns down unsuitable manifests up front, and the later stages lean on that: they
 * take a first record or a stripe table for granted. Defects that depend on the built records are
 * refused later, by the record and region stages, through the error text.
 */
#include "tests/tools/pack/faults/PackageFaults.h"

#include "package/PackageFormat.h"
#include "tools/pack/SolidBlob.h"

#include <algorithm>

namespace Pack {

namespace {

// The span points into sequence.bytes, so writing through it changes the sequence itself; it stays
// valid only while that vector is not resized.
std::span<uint8_t> recordAt(RecordSequence& sequence, std::size_t position) {
    return std::span<uint8_t>(sequence.bytes).subspan(position, PackageFormat::fileRecordSize);
}

// Reads up to the first zero byte, or the whole width when the text fills its field and has no
// terminator.
std::string textField(std::span<const uint8_t> record, std::size_t offset, std::size_t width) {
    const auto begin = record.begin() + std::ptrdiff_t(offset);
    const auto end = std::find(begin, begin + std::ptrdiff_t(width), uint8_t(0));
    return std::string(begin, end);
}

// The record the installer's look-up finds for alias: the last one of that alias.
std::span<uint8_t> findLastRecord(RecordSequence& sequence, const std::string& alias) {
    // Walks backwards so that with a repeated alias the later record wins. An empty span means
    // that no record has the alias.
    for (auto it = sequence.fileRecordPositions.rbegin(); it != sequence.fileRecordPositions.rend(); ++it) {
        const std::span<uint8_t> record = recordAt(sequence, *it);
        if (textField(record, PackageFormat::recordAlias, PackageFormat::recordAliasWidth) == alias) {
            return record;
        }
    }
    return {};
}

bool isDuplicateRecord(std::span<const uint8_t> record) {
    return (PackageFormat::getU32(record, PackageFormat::recordFlags) & PackageFormat::duplicateFlag) != 0;
}

// Turns the data entry at the end of the first duplicate's chain into a duplicate of that first one.
bool closeDuplicateCycle(RecordSequence& sequence, std::string& error) {
    // The flags in duplicates run parallel to fileRecordPositions, so the index found here also
    // selects the record's position.
    const auto first = std::find(sequence.duplicates.begin(), sequence.duplicates.end(), true);
    if (first == sequence.duplicates.end()) {
        error = "the fault DuplicateCycle needs a duplicate entry in its blob";
        return false;
    }
    const std::span<uint8_t> start =
        recordAt(sequence, sequence.fileRecordPositions[std::size_t(first - sequence.duplicates.begin())]);
    const std::string startAlias = textField(start, PackageFormat::recordAlias, PackageFormat::recordAliasWidth);
    std::span<uint8_t> last = start;
    // Follows source names until a record without the duplicate flag. With A a duplicate of B and
    // B holding data, the walk starts at A and stops at B; B then gets the flag and the source
    // name A, so looking up either one goes A, B, A without end.
    while (isDuplicateRecord(last)) {
        // The writer resolved every chain, so each step finds a record and the walk ends.
        last = findLastRecord(sequence, textField(last, PackageFormat::recordSourceName, PackageFormat::recordSourceNameWidth));
    }
    PackageFormat::putU32(last, PackageFormat::recordFlags, PackageFormat::getU32(last, PackageFormat::recordFlags) | PackageFormat::duplicateFlag);
    return putTextField(last, PackageFormat::recordSourceName, PackageFormat::recordSourceNameWidth, startAlias, "alias", error);
}

// Skips duplicates, which name another entry as their source. The span is empty when the blob has
// nothing but duplicates, and the caller has to test for that.
std::span<uint8_t> firstDataRecord(RecordSequence& sequence) {
    for (std::size_t i = 0; i < sequence.fileRecordPositions.size(); ++i) {
        if (!sequence.duplicates[i]) {
            return recordAt(sequence, sequence.fileRecordPositions[i]);
        }
    }
    return {};
}

} // namespace

std::string faultName(PackageFault fault) {
    switch (fault) {
    case PackageFault::None: return "None";
    case PackageFault::RecordSizeLies: return "RecordSizeLies";
    case PackageFault::TruncatedBlob: return "TruncatedBlob";
    case PackageFault::StripeNegativeOffset: return "StripeNegativeOffset";
    case PackageFault::StripeNegativeSize: return "StripeNegativeSize";
    case PackageFault::StripeOffsetOutsideBlob: return "StripeOffsetOutsideBlob";
    case PackageFault::StripeSizeOutsideBlob: return "StripeSizeOutsideBlob";
    case PackageFault::DuplicateCycle: return "DuplicateCycle";
    case PackageFault::SolidSizeMismatch: return "SolidSizeMismatch";
    case PackageFault::InstallationSizeLeavesRegion: return "InstallationSizeLeavesRegion";
    case PackageFault::TrailerWrongDigest: return "TrailerWrongDigest";
    case PackageFault::TrailerCutDigest: return "TrailerCutDigest";
    case PackageFault::HeaderCutShort: return "HeaderCutShort";
    }
    // Reached only by a value that matches no enumerator, since each case above returns.
    return "unknown fault " + std::to_string(int(fault));
}

namespace {

bool isRecordFault(PackageFault fault) {
    return fault == PackageFault::RecordSizeLies || fault == PackageFault::DuplicateCycle ||
           fault == PackageFault::SolidSizeMismatch;
}

bool isStripeFault(PackageFault fault) {
    return fault == PackageFault::StripeNegativeOffset || fault == PackageFault::StripeNegativeSize ||
           fault == PackageFault::StripeOffsetOutsideBlob || fault == PackageFault::StripeSizeOutsideBlob;
}

bool isInstallerFault(PackageFault fault) {
    return fault == PackageFault::TrailerWrongDigest || fault == PackageFault::TrailerCutDigest;
}

// The faults that depend on blob_. The others, on the region, the trailer or the package header,
// ignore the chosen blob.
bool targetsBlob(PackageFault fault) {
    return isRecordFault(fault) || isStripeFault(fault) || fault == PackageFault::TruncatedBlob;
}

const char* blobName(BlobKind kind) {
    return kind == BlobKind::Header ? "header blob" : "data blob";
}

bool hasEntries(const PackManifest& manifest, BlobKind kind) {
    return std::any_of(manifest.entries.begin(), manifest.entries.end(),
                       [kind](const PackEntry& entry) { return entry.blob == kind; });
}

bool applyRecordFault(PackageFault fault, RecordSequence& sequence, std::string& error) {
    if (fault == PackageFault::DuplicateCycle) {
        return closeDuplicateCycle(sequence, error);
    }
    if (fault == PackageFault::RecordSizeLies) {
        // The next record would begin past the end of the sequence.
        const std::span<uint8_t> record = recordAt(sequence, sequence.fileRecordPositions.front());
        const int64_t stored = PackageFormat::getI64(record, PackageFormat::recordStoredSize);
        // Adding the length of the whole sequence overshoots wherever the record lies: in a
        // sequence of 500 bytes, a stored size of 20 becomes 520.
        PackageFormat::putI64(record, PackageFormat::recordStoredSize, stored + int64_t(sequence.bytes.size()));
        return true;
    }
    if (fault == PackageFault::SolidSizeMismatch) {
        const std::span<uint8_t> record = firstDataRecord(sequence);
        if (record.empty()) {
            error = "the fault SolidSizeMismatch needs a file that is not a duplicate in its blob";
            return false;
        }
        // More than the whole blob holds, so a copy by this size leaves the blob from any record.
        const int64_t stored = PackageFormat::getI64(record, PackageFormat::recordStoredSize);
        // Only the uncompressed size changes. The stored size keeps its true value, so stepping
        // from record to record by it still works.
        PackageFormat::putI64(record, PackageFormat::recordUncompressedSize, stored + int64_t(sequence.bytes.size()));
    }
    return true;
}

void applyStripeFault(PackageFault fault, std::vector<uint8_t>& solidBlob) {
    // Needs a blob with at least one stripe: the count is unsigned, so zero minus one would wrap
    // to a huge index.
    const uint32_t last = PackageFormat::getU32(solidBlob, PackageFormat::solidStripeCountField) - 1;
    const int64_t blobSize = int64_t(solidBlob.size());
    switch (fault) {
    case PackageFault::StripeNegativeOffset:
        PackageFormat::putI64(solidBlob, stripeFieldPosition(0, PackageFormat::stripeUncompressedOffset), -1);
        break;
    case PackageFault::StripeNegativeSize:
        PackageFormat::putI64(solidBlob, stripeFieldPosition(last, PackageFormat::stripeCompressedSize), -1);
        break;
    case PackageFault::StripeOffsetOutsideBlob:
        PackageFormat::putI64(solidBlob, stripeFieldPosition(last, PackageFormat::stripeCompressedOffset), blobSize + 1);
        break;
    case PackageFault::StripeSizeOutsideBlob: {
        // The size is worked out from the stripe's own offset so that it ends exactly one byte too
        // far. In a blob of 1000 bytes with the last stripe at 900, the size becomes 101 and the
        // end 1001.
        const int64_t offset = PackageFormat::getI64(solidBlob, stripeFieldPosition(last, PackageFormat::stripeCompressedOffset));
        PackageFormat::putI64(solidBlob, stripeFieldPosition(last, PackageFormat::stripeCompressedSize), blobSize - offset + 1);
        break;
    }
    default:
        break;
    }
}

bool applyRegionFault(PackageFault fault, InstallationsRegion& region, std::string& error) {
    if (fault != PackageFault::InstallationSizeLeavesRegion) {
        return true;
    }
    if (region.recordPositions.empty()) {
        error = "the fault InstallationSizeLeavesRegion needs an embedded installation";
        return false;
    }
    // The last record is taken because one extra byte in an earlier one could still fall inside
    // the region.
    const std::span<uint8_t> record =
        std::span<uint8_t>(region.bytes).subspan(region.recordPositions.back(), PackageFormat::installationRecordSize);
    PackageFormat::putI64(record, PackageFormat::installationDataSize, PackageFormat::getI64(record, PackageFormat::installationDataSize) + 1);
    return true;
}

} // namespace

// The order of the checks matters: trailer faults are settled first, then faults without a target
// blob pass, and only the rest are tested for entries and compression. An installation fault
// passes here and is judged in rewriteRegion.
bool PackageFaults::checkManifest(const PackManifest& manifest, bool installerFile, std::string& error) {
    if (isInstallerFault(fault_) && !installerFile) {
        error = "the fault " + faultName(fault_) + " applies to installer files only";
        return false;
    }
    if (isInstallerFault(fault_) && manifest.trailers.empty()) {
        error = "the fault " + faultName(fault_) + " needs a trailer";
        return false;
    }
    if (!targetsBlob(fault_)) {
        return true;
    }
    const char* blob = blobName(blob_);
    if (!hasEntries(manifest, blob_)) {
        error = "the fault " + faultName(fault_) + " needs entries in the " + blob;
        return false;
    }
    const BlobOptions& options = blob_ == BlobKind::Header ? manifest.headerBlob : manifest.dataBlob;
    // Stripe faults edit the stripe table, which belongs to a solid blob, so a plain one is
    // refused here.
    const bool needsSolid = isStripeFault(fault_) || fault_ == PackageFault::SolidSizeMismatch;
    if (needsSolid && options.compression != BlobCompression::Solid) {
        error = "the fault " + faultName(fault_) + " needs a solid " + blob;
        return false;
    }
    return true;
}

bool PackageFaults::rewriteRecords(BlobKind blob, RecordSequence& sequence, std::string& error) {
    // Short-circuits to true for another blob or another kind of fault; false comes only from a
    // fault that could not be applied, with error filled in.
    return blob != blob_ || !isRecordFault(fault_) || applyRecordFault(fault_, sequence, error);
}

void PackageFaults::rewriteSolidBlob(BlobKind blob, std::vector<uint8_t>& bytes) {
    if (blob == blob_ && isStripeFault(fault_)) {
        applyStripeFault(fault_, bytes);
    }
}

bool PackageFaults::rewriteRegion(InstallationsRegion* region, std::string& error) {
    // A null region is treated as one without records, so the installation fault reports its
    // missing installation and other faults still succeed.
    InstallationsRegion none;
    return applyRegionFault(fault_, region ? *region : none, error);
}

// Returns true only when the package was cut, and false when it is unchanged.
bool PackageFaults::rewritePackage(std::vector<uint8_t>& package, const PackageLayout& layout) {
    if (fault_ == PackageFault::HeaderCutShort) {
        package.resize(PackageFormat::packageHeaderSize / 2);
        return true;
    }
    if (fault_ == PackageFault::TruncatedBlob) {
        // Half of the blob's size is kept after its start: a blob at 100 with 50 bytes leaves a
        // package of 125 bytes. Anything behind that point goes too.
        const bool header = blob_ == BlobKind::Header;
        package.resize((header ? layout.headerBlobStart : layout.dataBlobStart) +
                       (header ? layout.headerBlobSize : layout.dataBlobSize) / 2);
        return true;
    }
    return false;
}

void PackageFaults::rewriteInstaller(std::vector<uint8_t>& installer, std::size_t lastTrailer, std::size_t markerSize) {
    // The digest follows directly after the trailer's marker.
    const std::size_t digestPosition = lastTrailer + markerSize;
    if (fault_ == PackageFault::TrailerWrongDigest) {
        // Flipping all eight bits guarantees a different byte whatever the digest was, and the
        // file keeps its length.
        installer[digestPosition] ^= 0xff;
    } else if (fault_ == PackageFault::TrailerCutDigest) {
        installer.resize(digestPosition + 8);
    }
}

} // namespace Pack
