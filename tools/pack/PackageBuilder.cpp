#include "tools/pack/PackageBuilder.h"

#include "package/PackageFormat.h"
#include "tools/pack/BlobWriter.h"
#include "tools/pack/ChecksumTrailer.h"
#include "tools/pack/InstallationsRegion.h"
#include "tools/pack/InstallerStub.h"
#include "tools/pack/RecordSequence.h"
#include "tools/pack/SolidBlob.h"
#include "tools/pack/WorkQueue.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Pack {

namespace {

// The most compression workers a build starts, however many processors the machine has.
constexpr uint32_t kMostWorkers = 64;

struct PackageImage {
    std::optional<InstallationsRegion> region;
    uint64_t regionStart = 0;
    PackageLayout layout;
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

// The blob built whole in memory, so that the stages can rewrite its record sequence and solid blob.
bool writeStagedBlob(const std::vector<const PackEntry*>& entries, const BlobOptions& options, BlobKind kind,
                     BuildStages& stages, PackOutput& output, WrittenBlob& blob, std::string& error) {
    if (entries.size() > 0xffffffffu) {
        error = "too many entries";
        return false;
    }
    RecordSequence sequence;
    if (!writeRecordSequence(entries, options, sequence, error) || !stages.rewriteRecords(kind, sequence, error)) {
        return false;
    }
    std::vector<uint8_t> bytes = std::move(sequence.bytes);
    if (options.compression == BlobCompression::Solid) {
        std::vector<uint8_t> solid;
        if (!writeSolidBlob(bytes, options.stripes, options.level, solid, error)) {
            return false;
        }
        stages.rewriteSolidBlob(kind, solid);
        bytes = std::move(solid);
    }
    blob = {bytes.size(), sequence.expandedSize, uint32_t(entries.size())};
    return output.append(bytes, error);
}

bool writeBlobOf(const PackManifest& manifest, BlobKind kind, BuildStages* stages, PackOutput& output,
                 WrittenBlob& blob, std::string& error) {
    const std::vector<const PackEntry*> entries = entriesOf(manifest, kind);
    if (entries.empty()) {
        return true;
    }
    const BlobOptions& options = optionsOf(manifest, kind);
    if (stages) {
        return writeStagedBlob(entries, options, kind, *stages, output, blob, error);
    }
    const BlobWriting writing{WorkQueue::automaticThreads(kMostWorkers)};
    return writeBlob(entries, options, writing, output, blob, error);
}

bool writeHeader(std::span<uint8_t> header, const PackManifest& manifest, const WrittenBlob& headerBlob,
                 const WrittenBlob& dataBlob, uint64_t installationsOffset, std::string& error) {
    // The header blob's sizes are 32-bit fields, the stored one signed.
    if (headerBlob.storedSize > 0x7fffffffu || headerBlob.expandedSize > 0xffffffffu) {
        error = "the header blob is too large (" + std::to_string(headerBlob.expandedSize) +
                " bytes uncompressed, at most 2 GiB stored and 4 GiB uncompressed)";
        return false;
    }
    std::copy(PackageFormat::packageMagic.begin(), PackageFormat::packageMagic.end(), header.begin());
    PackageFormat::putI64(header, PackageFormat::headerDataExpandedSize, int64_t(dataBlob.expandedSize));
    PackageFormat::putI64(header, PackageFormat::headerDataStoredSize, int64_t(dataBlob.storedSize));
    PackageFormat::putU32(header, PackageFormat::headerDataFileCount, dataBlob.fileCount);
    PackageFormat::putU32(header, PackageFormat::headerFlags, manifest.separateHeaderBlob ? PackageFormat::separateHeaderBlobFlag : 0);
    PackageFormat::putU32(header, PackageFormat::headerHeaderExpandedSize, uint32_t(headerBlob.expandedSize));
    PackageFormat::putU32(header, PackageFormat::headerHeaderStoredSize, uint32_t(headerBlob.storedSize));
    PackageFormat::putU32(header, PackageFormat::headerHeaderFileCount, headerBlob.fileCount);
    PackageFormat::putI64(header, PackageFormat::headerInstallationsOffset, int64_t(installationsOffset));
    return true;
}

bool hasRegion(const PackManifest& manifest) {
    return !manifest.installations.empty() || manifest.writeEmptyInstallationsRegion;
}

// The installations region, its packages copied in pieces; with stages built whole first, for them to
// rewrite.
bool writeRegion(const PackManifest& manifest, PackageImage& image, BuildStages* stages, PackOutput& output,
                 std::string& error) {
    if (!hasRegion(manifest)) {
        return !stages || stages->rewriteRegion(nullptr, error);
    }
    InstallationsRegion& region = image.region.emplace();
    if (!stages) {
        return appendInstallationsRegion(manifest.installations, output, region, error);
    }
    return writeInstallationsRegion(manifest.installations, region, error) && stages->rewriteRegion(&region, error) &&
           output.append(region.bytes, error);
}

// Appends the package: a header left blank, the blobs as they are compressed, the installations region,
// and then the header filled in. Its offsets count from the package's first byte.
bool writePackage(const PackManifest& manifest, bool installerFile, PackOutput& output, BuildStages* stages,
                  PackageImage& image, std::string& error) {
    if (!checkManifest(manifest, error) || (stages && !stages->checkManifest(manifest, installerFile, error))) {
        return false;
    }
    const uint64_t start = output.size();
    std::array<uint8_t, PackageFormat::packageHeaderSize> header{};
    if (!output.append(header, error)) {
        return false;
    }
    WrittenBlob headerBlob;
    WrittenBlob dataBlob;
    for (BlobKind kind : {BlobKind::Header, BlobKind::Data}) {
        if (!writeBlobOf(manifest, kind, stages, output, kind == BlobKind::Header ? headerBlob : dataBlob, error)) {
            error = std::string(blobName(kind)) + ": " + error;
            return false;
        }
    }
    const uint64_t headerBlobStart = PackageFormat::packageHeaderSize;
    const uint64_t dataBlobStart = headerBlobStart + headerBlob.storedSize;
    const uint64_t regionStart = dataBlobStart + dataBlob.storedSize;
    if (!writeRegion(manifest, image, stages, output, error)) {
        return false;
    }
    image.regionStart = image.region ? regionStart : 0;
    image.layout = {std::size_t(headerBlobStart), std::size_t(headerBlob.storedSize), std::size_t(dataBlobStart),
                    std::size_t(dataBlob.storedSize)};
    return writeHeader(header, manifest, headerBlob, dataBlob, image.regionStart, error) &&
           output.overwrite(start, header, error);
}

// Lets the stages rewrite the package that ends bytes, from its first byte at start: true when they cut
// it short.
bool rewritePackageIn(std::vector<uint8_t>& bytes, std::size_t start, const PackageLayout& layout, BuildStages& stages) {
    std::vector<uint8_t> package(bytes.begin() + std::ptrdiff_t(start), bytes.end());
    const bool cutShort = stages.rewritePackage(package, layout);
    bytes.resize(start);
    PackageFormat::append(bytes, package);
    return cutShort;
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

bool appendTrailers(const PackManifest& manifest, uint64_t packageOffset, PackOutput& output, uint64_t& lastTrailer,
                    std::string& error) {
    lastTrailer = output.size();
    for (TrailerKind trailer : manifest.trailers) {
        lastTrailer = output.size();
        if (!appendChecksumTrailer(output, trailer, packageOffset, error)) {
            return false;
        }
    }
    return true;
}

// The stub with its marker patched, the package, the trailers. With stages the output must be the bytes
// of `whole`, which the package and installer stages rewrite.
bool writeInstallerFile(std::span<const uint8_t> stub, const PackManifest& manifest, PackOutput& output,
                        BuildStages* stages, std::vector<uint8_t>* whole, std::string& error) {
    std::size_t marker = 0;
    if (!findOffsetMarker(stub, marker, error)) {
        return false;
    }
    if (manifest.requireStubCapabilities && !checkCapabilities(stub, manifest, error)) {
        return false;
    }
    const uint64_t packageOffset = stub.size();
    if (!checkPackageOffsets(packageOffset, PackageImage{}, error)) {
        return false;
    }
    const uint64_t start = output.size();
    std::array<uint8_t, 4> patched{};
    patchOffsetMarker(patched, 0, uint32_t(packageOffset));
    PackageImage image;
    if (!output.append(stub, error) || !output.overwrite(start + marker, patched, error) ||
        !writePackage(manifest, true, output, stages, image, error) || !checkPackageOffsets(packageOffset, image, error)) {
        return false;
    }
    if (stages && whole && rewritePackageIn(*whole, std::size_t(packageOffset), image.layout, *stages)) {
        return true;
    }
    uint64_t lastTrailer = 0;
    if (!appendTrailers(manifest, packageOffset, output, lastTrailer, error)) {
        return false;
    }
    if (stages && whole && !manifest.trailers.empty()) {
        stages->rewriteInstaller(*whole, std::size_t(lastTrailer), trailerMarker(manifest.trailers.back()).size());
    }
    return true;
}

} // namespace

bool buildPackage(const PackManifest& manifest, std::vector<uint8_t>& package, std::string& error,
                  BuildStages* stages) {
    package.clear();
    std::vector<uint8_t> bytes;
    MemoryOutput output(bytes);
    PackageImage image;
    if (!writePackage(manifest, false, output, stages, image, error)) {
        return false;
    }
    if (stages) {
        rewritePackageIn(bytes, 0, image.layout, *stages);
    }
    package = std::move(bytes);
    return true;
}

bool buildInstaller(std::span<const uint8_t> stub, const PackManifest& manifest, std::vector<uint8_t>& installer,
                    std::string& error, BuildStages* stages) {
    installer.clear();
    std::vector<uint8_t> bytes;
    MemoryOutput output(bytes);
    if (!writeInstallerFile(stub, manifest, output, stages, &bytes, error)) {
        return false;
    }
    installer = std::move(bytes);
    return true;
}

bool writeInstaller(std::span<const uint8_t> stub, const PackManifest& manifest, PackOutput& output,
                    std::string& error) {
    return writeInstallerFile(stub, manifest, output, nullptr, nullptr, error);
}

} // namespace Pack
