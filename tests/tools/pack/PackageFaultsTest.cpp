#include "tests/tools/pack/faults/PackageFaults.h"

#include "tests/tools/pack/PackageChecker.h"
#include "tools/pack/PackageBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using PackCheck::Bytes;
using PackCheck::bytesOf;
using testing::HasSubstr;

constexpr std::size_t stubSize = 4096;

Pack::PackEntry entry(const std::string& alias, Bytes data, Pack::BlobKind blob = Pack::BlobKind::Data) {
    Pack::PackEntry e;
    e.alias = alias;
    e.data = std::move(data);
    e.blob = blob;
    return e;
}

// Header and data blob both solid with two stripes, a duplicate in each, one embedded installation.
Pack::PackManifest faultableManifest() {
    Pack::PackManifest manifest;
    manifest.entries.push_back(entry("install.xml", bytesOf(std::string(2000, 'x')), Pack::BlobKind::Header));
    manifest.entries.push_back(entry("logo.png", bytesOf(std::string(900, 'p')), Pack::BlobKind::Header));
    Pack::PackEntry headerCopy;
    headerCopy.alias = "logo2.png";
    headerCopy.duplicateOf = "logo.png";
    headerCopy.blob = Pack::BlobKind::Header;
    manifest.entries.push_back(headerCopy);
    manifest.entries.push_back(entry("a.bin", bytesOf(std::string(3000, 'a'))));
    manifest.entries.push_back(entry("b.bin", bytesOf(std::string(4000, 'b'))));
    Pack::PackEntry copy;
    copy.alias = "c.bin";
    copy.duplicateOf = "b.bin";
    manifest.entries.push_back(copy);
    for (Pack::BlobOptions* blob : {&manifest.headerBlob, &manifest.dataBlob}) {
        blob->compression = Pack::BlobCompression::Solid;
        blob->stripes = 2;
    }
    Pack::PackManifest inner;
    inner.entries.push_back(entry("install.xml", bytesOf("<inner/>"), Pack::BlobKind::Header));
    Pack::EmbeddedInstallation installation;
    installation.name = "inner";
    std::string error;
    EXPECT_TRUE(Pack::buildPackage(inner, installation.package, error)) << error;
    manifest.installations.push_back(installation);
    return manifest;
}

struct Built {
    Bytes file;
    PackCheck::HeaderFields header;
    std::size_t blobStart = 0;   // of the fault's target blob
    std::size_t blobSize = 0;
    std::span<const uint8_t> blob() const { return std::span<const uint8_t>(file).subspan(blobStart, blobSize); }
};

// The installer of the manifest with the fault in `blob` (PackageFault::None: the sound one).
Built build(const Pack::PackManifest& manifest, Pack::PackageFault fault = Pack::PackageFault::None,
            Pack::BlobKind blob = Pack::BlobKind::Data) {
    Built built;
    std::string error;
    Pack::PackageFaults faults(fault, blob);
    EXPECT_TRUE(Pack::buildInstaller(PackCheck::makeStub(stubSize), manifest, built.file, error, &faults)) << error;
    if (built.file.size() < stubSize + 72 || !PackCheck::readHeader(built.file, stubSize, built.header, error)) {
        return built;
    }
    const bool header = blob == Pack::BlobKind::Header;
    built.blobStart = stubSize + 72 + (header ? 0 : std::size_t(built.header.headerStoredSize));
    built.blobSize = std::size_t(header ? built.header.headerStoredSize : built.header.dataStoredSize);
    return built;
}

std::string readError(const Bytes& file) {
    PackCheck::PackageView view;
    std::string error;
    return PackCheck::readPackage(file, stubSize, view, error) ? std::string() : error;
}

bool trailerValid(const Bytes& file) {
    std::string marker, error;
    return PackCheck::checkTrailer(file, file.size() - 23, stubSize, marker, error);
}

PackCheck::Stripe lastStripe(const Built& built) {
    std::vector<PackCheck::Stripe> stripes;
    std::string error;
    EXPECT_TRUE(PackCheck::readStripes(built.blob(), stripes, error)) << error;
    return stripes.back();
}

struct FaultCase {
    Pack::PackageFault fault;
    Pack::BlobKind blob;
    std::function<void(const Built& faulty, const Built& sound)> check;
};

std::vector<FaultCase> faultCases() {
    using Pack::BlobKind;
    using Pack::PackageFault;
    return {
        {PackageFault::RecordSizeLies, BlobKind::Data,
         [](const Built& b, const Built&) {
             EXPECT_THAT(readError(b.file), HasSubstr("\"a.bin\" overflows the blob"));
             EXPECT_TRUE(trailerValid(b.file)) << "the checksum still matches, so the reader meets the record";
         }},
        {PackageFault::RecordSizeLies, BlobKind::Header,
         [](const Built& b, const Built&) {
             EXPECT_THAT(readError(b.file), HasSubstr("header blob: record data of \"install.xml\" overflows"));
         }},
        {PackageFault::TruncatedBlob, BlobKind::Data,
         [](const Built& b, const Built& sound) {
             EXPECT_EQ(b.file.size(), b.blobStart + sound.blobSize / 2) << "the file ends inside the blob";
             EXPECT_EQ(b.header.dataStoredSize, sound.header.dataStoredSize) << "the header still claims all of it";
         }},
        {PackageFault::TruncatedBlob, BlobKind::Header,
         [](const Built& b, const Built& sound) { EXPECT_EQ(b.file.size(), b.blobStart + sound.blobSize / 2); }},
        {PackageFault::StripeNegativeOffset, BlobKind::Data,
         [](const Built& b, const Built&) {
             std::vector<PackCheck::Stripe> stripes;
             std::string error;
             ASSERT_TRUE(PackCheck::readStripes(b.blob(), stripes, error));
             EXPECT_EQ(stripes[0].uncompressedOffset, -1);
             EXPECT_THAT(readError(b.file), HasSubstr("stripe 0 lies outside"));
             EXPECT_TRUE(trailerValid(b.file));
         }},
        {PackageFault::StripeNegativeSize, BlobKind::Data,
         [](const Built& b, const Built&) { EXPECT_EQ(lastStripe(b).compressedSize, -1); }},
        {PackageFault::StripeOffsetOutsideBlob, BlobKind::Header,
         [](const Built& b, const Built&) { EXPECT_EQ(lastStripe(b).compressedOffset, int64_t(b.blobSize) + 1); }},
        {PackageFault::StripeSizeOutsideBlob, BlobKind::Data,
         [](const Built& b, const Built&) {
             const PackCheck::Stripe stripe = lastStripe(b);
             EXPECT_EQ(stripe.compressedOffset + stripe.compressedSize, int64_t(b.blobSize) + 1);
             EXPECT_THAT(readError(b.file), HasSubstr("stripe 1 lies outside"));
         }},
        {PackageFault::DuplicateCycle, BlobKind::Data,
         [](const Built& b, const Built&) {
             EXPECT_EQ(readError(b.file), "") << "the record walk itself is sound";
             PackCheck::PackageView view;
             std::string error;
             ASSERT_TRUE(PackCheck::readPackage(b.file, stubSize, view, error));
             EXPECT_EQ(PackCheck::extract(view.data, "c.bin"), std::nullopt) << "c.bin -> b.bin -> c.bin";
             EXPECT_EQ(PackCheck::extract(view.data, "b.bin"), std::nullopt);
             EXPECT_EQ(view.data.records[1].sourceName, "c.bin");
             EXPECT_EQ(PackCheck::extract(view.data, "a.bin"), bytesOf(std::string(3000, 'a')));
             EXPECT_EQ(PackCheck::extract(view.headerBlob, "logo2.png"), bytesOf(std::string(900, 'p')));
         }},
        {PackageFault::SolidSizeMismatch, BlobKind::Header,
         [](const Built& b, const Built&) {
             EXPECT_THAT(readError(b.file), HasSubstr("\"install.xml\" has differing sizes"));
         }},
        {PackageFault::InstallationSizeLeavesRegion, BlobKind::Data,
         [](const Built& b, const Built&) {
             EXPECT_THAT(readError(b.file), HasSubstr("installation 0 data leaves the region"));
             EXPECT_TRUE(trailerValid(b.file));
         }},
        {PackageFault::TrailerWrongDigest, BlobKind::Data,
         [](const Built& b, const Built& sound) {
             ASSERT_EQ(b.file.size(), sound.file.size());
             std::size_t differing = 0;
             for (std::size_t i = 0; i < b.file.size(); ++i) {
                 differing += b.file[i] != sound.file[i];
             }
             EXPECT_EQ(differing, 1u);
             EXPECT_FALSE(trailerValid(b.file));
         }},
        {PackageFault::TrailerCutDigest, BlobKind::Data,
         [](const Built& b, const Built& sound) {
             EXPECT_EQ(b.file.size(), sound.file.size() - 8);
             std::string marker, error;
             EXPECT_FALSE(PackCheck::checkTrailer(b.file, b.file.size() - 15, stubSize, marker, error));
             EXPECT_THAT(error, HasSubstr("cut short"));
         }},
        {PackageFault::HeaderCutShort, BlobKind::Data,
         [](const Built& b, const Built&) { EXPECT_EQ(b.file.size(), stubSize + 36); }},
    };
}

TEST(PackageFaults, EachFaultBreaksThePackageInItsOneWay) {
    const Pack::PackManifest sound = faultableManifest();
    ASSERT_EQ(readError(build(sound).file), "");
    for (const FaultCase& faultCase : faultCases()) {
        SCOPED_TRACE(Pack::faultName(faultCase.fault) + " in the " +
                     (faultCase.blob == Pack::BlobKind::Header ? "header" : "data") + " blob");
        faultCase.check(build(sound, faultCase.fault, faultCase.blob),
                        build(sound, Pack::PackageFault::None, faultCase.blob));
    }
}

TEST(PackageFaults, RecordSizeLiesInAPlainBlob) {
    Pack::PackManifest manifest = faultableManifest();
    manifest.dataBlob.compression = Pack::BlobCompression::Plain;
    EXPECT_THAT(readError(build(manifest, Pack::PackageFault::RecordSizeLies).file),
                HasSubstr("\"a.bin\" overflows the blob"));
}

TEST(PackageFaults, FaultWithoutWhatItBreaksIsRefused) {
    struct Case {
        Pack::PackageFault fault;
        std::function<void(Pack::PackManifest&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {Pack::PackageFault::StripeNegativeSize,
         [](Pack::PackManifest& m) { m.dataBlob.compression = Pack::BlobCompression::Plain; }, "needs a solid data blob"},
        {Pack::PackageFault::SolidSizeMismatch,
         [](Pack::PackManifest& m) { m.dataBlob.compression = Pack::BlobCompression::Plain; }, "needs a solid data blob"},
        {Pack::PackageFault::TruncatedBlob,
         [](Pack::PackManifest& m) { std::erase_if(m.entries, [](auto& e) { return e.blob == Pack::BlobKind::Data; }); },
         "needs entries in the data blob"},
        {Pack::PackageFault::DuplicateCycle,
         [](Pack::PackManifest& m) { std::erase_if(m.entries, [](auto& e) { return !e.duplicateOf.empty(); }); },
         "needs a duplicate entry"},
        {Pack::PackageFault::InstallationSizeLeavesRegion, [](Pack::PackManifest& m) { m.installations.clear(); },
         "needs an embedded installation"},
        {Pack::PackageFault::TrailerWrongDigest, [](Pack::PackManifest& m) { m.trailers.clear(); }, "needs a trailer"},
    };
    for (const Case& c : cases) {
        Pack::PackManifest manifest = faultableManifest();
        c.change(manifest);
        Pack::PackageFaults faults(c.fault);
        Bytes installer;
        std::string error;
        EXPECT_FALSE(Pack::buildInstaller(PackCheck::makeStub(stubSize), manifest, installer, error, &faults))
            << Pack::faultName(c.fault);
        EXPECT_THAT(error, HasSubstr(c.reason));
        EXPECT_TRUE(installer.empty());
    }
}

TEST(PackageFaults, TrailerFaultIsRefusedForAPackageAlone) {
    Pack::PackageFaults faults(Pack::PackageFault::TrailerCutDigest);
    Bytes package;
    std::string error;
    EXPECT_FALSE(Pack::buildPackage(faultableManifest(), package, error, &faults));
    EXPECT_THAT(error, HasSubstr("installer files only"));
}

} // namespace
