#include "tools/pack/PackageBuilder.h"

#include "package/PackageFormat.h"
#include "tools/pack/ChecksumTrailer.h"
#include "tools/pack/InstallationsRegion.h"
#include "tools/pack/InstallerStub.h"
#include "tools/pack/PackageFaults.h"
#include "tools/pack/RecordSequence.h"
#include "tools/pack/SolidBlob.h"

#include <algorithm>
#include <optional>

namespace Pack {

namespace {

struct EncodedBlob {
    std::vector<uint8_t> bytes;  // empty: the package has no such blob
    uint64_t expandedSize = 0;
    uint32_t fileCount = 0;
};

struct PackageImage {
    std::vector<uint8_t> bytes;
    std::optional<InstallationsRegion> region;
    std::size_t regionStart = 0;
    bool cutShort = false;  // a fault ended the file inside the package
};

const char* blobName(BlobKind kind) {
    return kind == BlobKind::Header ? "header blob" : "data blob";
}

const BlobOptions& optionsOf(const PackManifest& manifest, BlobKind kind) {
    return kind == BlobKind::Header ? manifest.headerBlob : manifest.dataBlob;
}

std::vector<const PackEntry*> entriesOf(const PackManifest& manifest, BlobKind kind) {
    std::vector<const PackEntry*> entries;
    for (const PackEntry& entry : manifest.entries) {
        if (entry.blob == kind) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

bool targetsBlob(PackageFault fault) {
    return isRecordFault(fault) || isStripeFault(fault) || fault == PackageFault::TruncatedBlob;
}

bool checkManifest(const PackManifest& manifest, std::string& error) {
    if (!manifest.separateHeaderBlob && !entriesOf(manifest, BlobKind::Header).empty()) {
        error = "a package without a separate header blob cannot hold header-blob entries";
        return false;
    }
    const PackageFault fault = manifest.fault;
    if (!targetsBlob(fault)) {
        return true;
    }
    const char* blob = blobName(manifest.faultBlob);
    if (entriesOf(manifest, manifest.faultBlob).empty()) {
        error = "the fault " + faultName(fault) + " needs entries in the " + blob;
        return false;
    }
    const bool needsSolid = isStripeFault(fault) || fault == PackageFault::SolidSizeMismatch;
    if (needsSolid && optionsOf(manifest, manifest.faultBlob).compression != BlobCompression::Solid) {
        error = "the fault " + faultName(fault) + " needs a solid " + blob;
        return false;
    }
    return true;
}

bool encodeBlob(const PackManifest& manifest, BlobKind kind, EncodedBlob& blob, std::string& error) {
    const std::vector<const PackEntry*> entries = entriesOf(manifest, kind);
    if (entries.empty()) {
        return true;
    }
    if (entries.size() > 0xffffffffu) {
        error = "too many entries";
        return false;
    }
    const BlobOptions& options = optionsOf(manifest, kind);
    const bool faultHere = manifest.faultBlob == kind;
    RecordSequence sequence;
    if (!writeRecordSequence(entries, options, sequence, error)) {
        return false;
    }
    if (faultHere && isRecordFault(manifest.fault) && !applyRecordFault(manifest.fault, sequence, error)) {
        return false;
    }
    blob.expandedSize = sequence.expandedSize;
    blob.fileCount = uint32_t(entries.size());
    if (options.compression == BlobCompression::Plain) {
        blob.bytes = std::move(sequence.bytes);
        return true;
    }
    if (!writeSolidBlob(sequence.bytes, options.stripes, options.level, blob.bytes, error)) {
        return false;
    }
    if (faultHere && isStripeFault(manifest.fault)) {
        applyStripeFault(manifest.fault, blob.bytes);
    }
    return true;
}

bool writeHeader(std::span<uint8_t> header, const PackManifest& manifest, const EncodedBlob& headerBlob,
                 const EncodedBlob& dataBlob, uint64_t installationsOffset, std::string& error) {
    // The header blob's sizes are 32-bit fields, the stored one signed.
    if (headerBlob.bytes.size() > 0x7fffffffu || headerBlob.expandedSize > 0xffffffffu) {
        error = "the header blob is too large (" + std::to_string(headerBlob.expandedSize) +
                " bytes uncompressed, at most 2 GiB stored and 4 GiB uncompressed)";
        return false;
    }
    std::copy(PackageFormat::packageMagic.begin(), PackageFormat::packageMagic.end(), header.begin());
    PackageFormat::putI64(header, PackageFormat::headerDataExpandedSize, int64_t(dataBlob.expandedSize));
    PackageFormat::putI64(header, PackageFormat::headerDataStoredSize, int64_t(dataBlob.bytes.size()));
    PackageFormat::putU32(header, PackageFormat::headerDataFileCount, dataBlob.fileCount);
    PackageFormat::putU32(header, PackageFormat::headerFlags, manifest.separateHeaderBlob ? PackageFormat::separateHeaderBlobFlag : 0);
    PackageFormat::putU32(header, PackageFormat::headerHeaderExpandedSize, uint32_t(headerBlob.expandedSize));
    PackageFormat::putU32(header, PackageFormat::headerHeaderStoredSize, uint32_t(headerBlob.bytes.size()));
    PackageFormat::putU32(header, PackageFormat::headerHeaderFileCount, headerBlob.fileCount);
    PackageFormat::putI64(header, PackageFormat::headerInstallationsOffset, int64_t(installationsOffset));
    return true;
}

bool encodeRegion(const PackManifest& manifest, PackageImage& image, std::string& error) {
    if (manifest.installations.empty() && !manifest.writeEmptyInstallationsRegion) {
        InstallationsRegion none;
        return applyRegionFault(manifest.fault, none, error);
    }
    InstallationsRegion& region = image.region.emplace();
    return writeInstallationsRegion(manifest.installations, region, error) &&
           applyRegionFault(manifest.fault, region, error);
}

// Ends the file inside the package where a fault asks for it.
void cutPackage(const PackManifest& manifest, PackageImage& image, std::size_t blobStart, std::size_t blobSize) {
    if (manifest.fault == PackageFault::HeaderCutShort) {
        image.bytes.resize(PackageFormat::packageHeaderSize / 2);
        image.cutShort = true;
    } else if (manifest.fault == PackageFault::TruncatedBlob) {
        image.bytes.resize(blobStart + blobSize / 2);
        image.cutShort = true;
    }
}

bool assemblePackage(const PackManifest& manifest, PackageImage& image, std::string& error) {
    if (!checkManifest(manifest, error)) {
        return false;
    }
    EncodedBlob headerBlob;
    EncodedBlob dataBlob;
    for (BlobKind kind : {BlobKind::Header, BlobKind::Data}) {
        if (!encodeBlob(manifest, kind, kind == BlobKind::Header ? headerBlob : dataBlob, error)) {
            error = std::string(blobName(kind)) + ": " + error;
            return false;
        }
    }
    if (!encodeRegion(manifest, image, error)) {
        return false;
    }
    const std::size_t headerBlobStart = PackageFormat::packageHeaderSize;
    const std::size_t dataBlobStart = headerBlobStart + headerBlob.bytes.size();
    const std::size_t regionStart = dataBlobStart + dataBlob.bytes.size();
    image.regionStart = image.region ? regionStart : 0;
    image.bytes.assign(PackageFormat::packageHeaderSize, 0);
    if (!writeHeader(image.bytes, manifest, headerBlob, dataBlob, image.regionStart, error)) {
        return false;
    }
    PackageFormat::append(image.bytes, headerBlob.bytes);
    PackageFormat::append(image.bytes, dataBlob.bytes);
    if (image.region) {
        PackageFormat::append(image.bytes, image.region->bytes);
    }
    const bool faultInHeaderBlob = manifest.faultBlob == BlobKind::Header;
    cutPackage(manifest, image, faultInHeaderBlob ? headerBlobStart : dataBlobStart,
               faultInHeaderBlob ? headerBlob.bytes.size() : dataBlob.bytes.size());
    return true;
}

bool checkCapabilities(std::span<const uint8_t> stub, const PackManifest& manifest, std::string& error) {
    std::vector<StubCapability> needed;
    for (BlobKind kind : {BlobKind::Header, BlobKind::Data}) {
        if (optionsOf(manifest, kind).compression == BlobCompression::Solid && !entriesOf(manifest, kind).empty()) {
            needed.push_back(StubCapability::SolidBlobs);
        }
    }
    for (TrailerKind trailer : manifest.trailers) {
        if (trailer == TrailerKind::V2Sum) {
            needed.push_back(StubCapability::V2SumTrailer);
        } else if (trailer == TrailerKind::V3Sum) {
            needed.push_back(StubCapability::V3SumTrailer);
        }
    }
    for (StubCapability capability : needed) {
        if (!stubHasCapability(stub, capability)) {
            error = "the stub cannot read this package: it does not carry \"" +
                    std::string(capabilityText(capability)) + "\"";
            return false;
        }
    }
    return true;
}

// The installer reads every package offset, nested ones too, as a signed 32-bit number.
bool checkPackageOffsets(uint64_t packageOffset, const PackageImage& image, std::string& error) {
    std::vector<uint64_t> offsets{packageOffset};
    if (image.region) {
        for (std::size_t position : image.region->packagePositions) {
            offsets.push_back(packageOffset + image.regionStart + position);
        }
    }
    for (uint64_t offset : offsets) {
        if (offset > PackageFormat::maxPackageOffset) {
            error = "a package would begin at byte " + std::to_string(offset) +
                    " of the installer file; it must begin below 2 GiB";
            return false;
        }
    }
    return true;
}

bool appendTrailers(const PackManifest& manifest, uint64_t packageOffset, std::vector<uint8_t>& installer,
                    std::string& error) {
    if (isInstallerFault(manifest.fault) && manifest.trailers.empty()) {
        error = "the fault " + faultName(manifest.fault) + " needs a trailer";
        return false;
    }
    std::size_t lastTrailer = installer.size();
    for (TrailerKind trailer : manifest.trailers) {
        lastTrailer = installer.size();
        if (!appendChecksumTrailer(installer, trailer, packageOffset, error)) {
            return false;
        }
    }
    if (isInstallerFault(manifest.fault)) {
        applyTrailerFault(manifest.fault, installer, lastTrailer, trailerMarker(manifest.trailers.back()).size());
    }
    return true;
}

} // namespace

bool buildPackage(const PackManifest& manifest, std::vector<uint8_t>& package, std::string& error) {
    package.clear();
    if (isInstallerFault(manifest.fault)) {
        error = "the fault " + faultName(manifest.fault) + " applies to installer files only";
        return false;
    }
    PackageImage image;
    if (!assemblePackage(manifest, image, error)) {
        return false;
    }
    package = std::move(image.bytes);
    return true;
}

bool buildInstaller(std::span<const uint8_t> stub, const PackManifest& manifest, std::vector<uint8_t>& installer,
                    std::string& error) {
    installer.clear();
    std::size_t marker = 0;
    if (!findOffsetMarker(stub, marker, error)) {
        return false;
    }
    if (manifest.requireStubCapabilities && !checkCapabilities(stub, manifest, error)) {
        return false;
    }
    const uint64_t packageOffset = stub.size();
    PackageImage image;
    if (!assemblePackage(manifest, image, error) || !checkPackageOffsets(packageOffset, image, error)) {
        return false;
    }
    std::vector<uint8_t> file(stub.begin(), stub.end());
    patchOffsetMarker(file, marker, uint32_t(packageOffset));
    PackageFormat::append(file, image.bytes);
    if (!image.cutShort && !appendTrailers(manifest, packageOffset, file, error)) {
        return false;
    }
    installer = std::move(file);
    return true;
}

} // namespace Pack
