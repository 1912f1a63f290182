// Packages broken on purpose for the reader's failure tests: PackageFaults is the build stages of
// PackageBuilder that put one deliberate defect into a package or an installer file, each at the stage of
// the build where it lives (a record sequence, a solid blob's stripe table, the installations region, the
// assembled package or the trailer), and refuse a manifest that lacks what the defect breaks.
//
//   Pack::PackageFaults faults(Pack::PackageFault::TruncatedBlob, Pack::BlobKind::Header);
//   Pack::buildInstaller(stub, manifest, installer, error, &faults);
#pragma once

#include "tools/pack/PackageBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Pack {

// One deliberate defect. "Target blob" is the blob the stages are made for.
enum class PackageFault : uint8_t {
    None,
    RecordSizeLies,                 // target blob: the first file record's stored size runs past the blob end
    TruncatedBlob,                  // the file ends halfway through the target blob
    StripeNegativeOffset,           // solid target blob: stripe 0's uncompressed offset is -1
    StripeNegativeSize,             // solid target blob: the last stripe's compressed size is -1
    StripeOffsetOutsideBlob,        // solid target blob: the last stripe starts one byte past the blob end
    StripeSizeOutsideBlob,          // solid target blob: the last stripe runs one byte past the blob end
    DuplicateCycle,                 // target blob: the first duplicate's chain is closed into a loop
    SolidSizeMismatch,              // solid target blob: the first file's uncompressed size exceeds the blob
    InstallationSizeLeavesRegion,   // the last embedded installation claims one byte more than the region holds
    TrailerWrongDigest,             // installer: one byte of the last trailer's digest differs
    TrailerCutDigest,               // installer: the file ends 8 bytes into the last trailer's digest
    HeaderCutShort,                 // the file ends halfway through the 72-byte package header
};

std::string faultName(PackageFault fault);

class PackageFaults : public BuildStages {
public:
    explicit PackageFaults(PackageFault fault, BlobKind blob = BlobKind::Data) : fault_(fault), blob_(blob) {}

    bool checkManifest(const PackManifest& manifest, bool installerFile, std::string& error) override;
    bool rewriteRecords(BlobKind blob, RecordSequence& sequence, std::string& error) override;
    void rewriteSolidBlob(BlobKind blob, std::vector<uint8_t>& bytes) override;
    bool rewriteRegion(InstallationsRegion* region, std::string& error) override;
    bool rewritePackage(std::vector<uint8_t>& package, const PackageLayout& layout) override;
    void rewriteInstaller(std::vector<uint8_t>& installer, std::size_t lastTrailer, std::size_t markerSize) override;

private:
    PackageFault fault_;
    BlobKind blob_;
};

} // namespace Pack
