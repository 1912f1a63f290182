#include "tools/pack/PackageBuilder.h"

#include "package/PackageFormat.h"
#include "tools/pack/ChecksumTrailer.h"
#include "tools/pack/InstallationsRegion.h"
#include "tools/pack/InstallerStub.h"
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
    bool cutShort = false;  // a stage ended the file inside the package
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

bool checkManifest(const PackManifest& manifest, std::string& error) {
    if (!manifest.separateHeaderBlob && !entriesOf(manifest, BlobKind::Header).empty()) {
        error = "a package without a separate header blob cannot hold header-blob entries";
        return false;
    }
    return true;
}

bool encodeBlob(const PackManifest& manifest, BlobKind kind, EncodedBlob& blob, BuildStages* stages,
                std::string& error) {
    const std::vector<const PackEntry*> entries = entriesOf(manifest, kind);
    if (entries.empty()) {
        return true;
    }
    if (entries.size() > 0xffffffffu) {
        error = "too many entries";
        return false;
    }
    const BlobOptions& options = optionsOf(manifest, kind);
    RecordSequence sequence;
    if (!writeRecordSequence(entries, options, sequence, error)) {
        return false;
    }
    if (stages && !stages->rewriteRecords(kind, sequence, error)) {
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
    if (stages) {
        stages->rewriteSolidBlob(kind, blob.bytes);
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

bool encodeRegion(const PackManifest& manifest, PackageImage& image, BuildStages* stages, std::string& error) {
    if (manifest.installations.empty() && !manifest.writeEmptyInstallationsRegion) {
        return !stages || stages->rewriteRegion(nullptr, error);
    }
    InstallationsRegion& region = image.region.emplace();
    return writeInstallationsRegion(manifest.installations, region, error) &&
           (!stages || stages->rewriteRegion(&region, error));
}

bool assemblePackage(const PackManifest& manifest, bool installerFile, PackageImage& image, BuildStages* stages,
                     std::string& error) {
    if (!checkManifest(manifest, error) || (stages && !stages->checkManifest(manifest, installerFile, error))) {
        return false;
    }
    EncodedBlob headerBlob;
    EncodedBlob dataBlob;
    for (BlobKind kind : {BlobKind::Header, BlobKind::Data}) {
        if (!encodeBlob(manifest, kind, kind == BlobKind::Header ? headerBlob : dataBlob, stages, error)) {
            error = std::string(blobName(kind)) + ": " + error;
            return false;
        }
    }
    if (!encodeRegion(manifest, image, stages, error)) {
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
    if (stages) {
        const PackageLayout layout{headerBlobStart, headerBlob.bytes.size(), dataBlobStart, dataBlob.bytes.size()};
        image.cutShort = stages->rewritePackage(image.bytes, layout);
    }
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
                    BuildStages* stages, std::string& error) {
    std::size_t lastTrailer = installer.size();
    for (TrailerKind trailer : manifest.trailers) {
        lastTrailer = installer.size();
        if (!appendChecksumTrailer(installer, trailer, packageOffset, error)) {
            return false;
        }
    }
    if (stages && !manifest.trailers.empty()) {
        stages->rewriteInstaller(installer, lastTrailer, trailerMarker(manifest.trailers.back()).size());
    }
    return true;
}

} // namespace

bool buildPackage(const PackManifest& manifest, std::vector<uint8_t>& package, std::string& error,
                  BuildStages* stages) {
    package.clear();
    PackageImage image;
    if (!assemblePackage(manifest, false, image, stages, error)) {
        return false;
    }
    package = std::move(image.bytes);
    return true;
}

bool buildInstaller(std::span<const uint8_t> stub, const PackManifest& manifest, std::vector<uint8_t>& installer,
                    std::string& error, BuildStages* stages) {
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
    if (!assemblePackage(manifest, true, image, stages, error) || !checkPackageOffsets(packageOffset, image, error)) {
        return false;
    }
    std::vector<uint8_t> file(stub.begin(), stub.end());
    patchOffsetMarker(file, marker, uint32_t(packageOffset));
    PackageFormat::append(file, image.bytes);
    if (!image.cutShort && !appendTrailers(manifest, packageOffset, file, stages, error)) {
        return false;
    }
    installer = std::move(file);
    return true;
}

} // namespace Pack
