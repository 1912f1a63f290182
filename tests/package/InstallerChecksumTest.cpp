/*
 * Builds installers that end in checksum trailers, changes single bytes or the tail, and checks
 * whether verifyInstallerChecksum accepts the file. installerWith makes the bytes and the
 * fixture's verify writes them out and runs the check. Flipping a byte shows whether it lies in
 * the hashed range; appending bytes shows how far from the end a trailer is still found.
 */
#include "package/InstallerChecksum.h"

#include "package/PackageFormat.h"
#include "tests/package/PackageTestSupport.h"
#include "tests/tools/pack/faults/PackageFaults.h"

#include <gtest/gtest.h>

namespace {

using PackageTest::Bytes;
using PackageTest::bytesOf;

// Larger than 5000 on purpose of the V2Sum checks: that range starts at byte 5000, which must lie
// inside the stub to differ from a range that starts at the package.
constexpr std::size_t kStubSize = 6000;

// The trailers are written in the order given, so the last one ends the file. An empty list gives
// an installer without a trailer.
Bytes installerWith(std::vector<Pack::TrailerKind> trailers,
                    Pack::PackageFault fault = Pack::PackageFault::None, std::size_t dataSize = 3000) {
    Pack::PackManifest manifest;
    manifest.entries = {PackageTest::file("install.xml", bytesOf("<TarvoGroupInstallation/>"), Pack::BlobKind::Header),
                        PackageTest::file("data.bin", PackageTest::noise(dataSize, 5))};
    manifest.trailers = std::move(trailers);
    Pack::PackageFaults faults(fault);
    return PackageTest::buildInstaller(manifest, kStubSize, &faults);
}

void append(Bytes& bytes, const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

class InstallerChecksumTest : public PackageTest::PackageMachine {
protected:
    // Overwrites the same setup.exe on each call, so only the latest bytes are on disk. The
    // default offset is where the package starts.
    bool verify(const Bytes& file, uint32_t offset = kStubSize) {
        return verifyInstallerChecksum(writeFile("setup.exe", file).c_str(), offset);
    }
};

TEST_F(InstallerChecksumTest, EachTrailerKindCoversItsRange) {
    using Pack::TrailerKind;
    for (TrailerKind kind : {TrailerKind::Md5Sum, TrailerKind::V2Sum, TrailerKind::V3Sum}) {
        SCOPED_TRACE(int(kind));
        const Bytes installer = installerWith({kind});
        EXPECT_TRUE(verify(installer));
        Bytes inPackage = installer;
        inPackage[kStubSize + 100] ^= 1;
        EXPECT_FALSE(verify(inPackage)) << "one byte of the package flipped";
        Bytes digest = installer;
        digest.back() ^= 1;
        EXPECT_FALSE(verify(digest)) << "one byte of the digest flipped";
    }
    // Bytes before each range's start are not covered.
    Bytes stubByte = installerWith({TrailerKind::V3Sum});
    // The V3Sum range starts at the package offset, 6000 here, so byte 10 of the stub is outside
    // it.
    stubByte[10] ^= 1;
    EXPECT_TRUE(verify(stubByte));
    Bytes early = installerWith({TrailerKind::V2Sum});
    // Bytes 4999 and 5000 sit on either side of the start of the V2Sum range. The first flip stays
    // in place during the second check, which is harmless as it is not covered.
    early[4999] ^= 1;
    EXPECT_TRUE(verify(early));
    early[5000] ^= 1;
    EXPECT_FALSE(verify(early));
}

TEST_F(InstallerChecksumTest, ARangeOfManyPiecesIsHashedInOrder) {
    // The range is read a piece of 1 MiB at a time, ahead of the hashing: more pieces than are read ahead.
    const Bytes installer = installerWith({Pack::TrailerKind::V3Sum}, Pack::PackageFault::None, (5u << 20) + 123);
    EXPECT_TRUE(verify(installer));
    // Picks the first byte of the second piece, one inside the fifth, and one near the end of the
    // range. The trailer takes 23 bytes, 7 for the marker and 16 for the digest, so 30 bytes
    // before the end is still hashed data.
    for (const std::size_t at : {std::size_t(kStubSize + (1u << 20)), std::size_t(kStubSize + (4u << 20) + 7),
                                 installer.size() - 30}) {
        Bytes damaged = installer;
        damaged[at] ^= 0x40;
        EXPECT_FALSE(verify(damaged)) << "byte " << at;
    }
    // The flag is set before the call and the file is undamaged, so false can only come from the
    // stop.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(verifyInstallerChecksum(writeFile("setup.exe", installer).c_str(), kStubSize, &stop))
        << "a stopped pass answers false";
}

TEST_F(InstallerChecksumTest, TheTrailerNearestTheEndWins) {
    Bytes installer = installerWith({Pack::TrailerKind::Md5Sum, Pack::TrailerKind::V3Sum});
    EXPECT_TRUE(verify(installer));
    installer.back() ^= 1;
    EXPECT_FALSE(verify(installer)) << "the older \"MD5SUM: \" trailer still matches, but is not the one used";
}

TEST_F(InstallerChecksumTest, BytesAppendedAfterTheTrailerAreIgnored) {
    Bytes signature = installerWith({Pack::TrailerKind::V3Sum});
    append(signature, std::string(3000, 's'));
    EXPECT_TRUE(verify(signature));
    // A marker without its whole digest is no trailer: the search goes on to the real one before it.
    Bytes cutMarker = installerWith({Pack::TrailerKind::V3Sum});
    // Only 8 bytes follow this marker, fewer than the 16 of a digest.
    append(cutMarker, "sig v3sum: 12345678");
    EXPECT_TRUE(verify(cutMarker));
}

TEST_F(InstallerChecksumTest, FilesWithoutAUsableTrailerFail) {
    EXPECT_FALSE(verify(installerWith({}))) << "no trailer";
    EXPECT_FALSE(verify(installerWith({Pack::TrailerKind::V3Sum}, Pack::PackageFault::TrailerCutDigest)));
    Bytes far = installerWith({Pack::TrailerKind::V3Sum});
    // With the 23 bytes of the trailer itself this fills the search window exactly; the single
    // byte added next pushes the marker's first byte out of it.
    append(far, std::string(PackageFormat::trailerSearchSize - 23, 'f'));
    EXPECT_TRUE(verify(far)) << "the trailer starts at the first byte searched";
    append(far, "f");
    EXPECT_FALSE(verify(far)) << "a trailer that starts more than 20,000 bytes before the end is not found";

    // "v3sum: " at the package offset itself covers nothing.
    Bytes empty = PackageTest::makeStub(kStubSize);
    append(empty, "v3sum: ");
    // The digest is the correct one for zero bytes, so the check fails because the range is empty
    // and not because of a mismatch.
    const MD5::Digest nothing = MD5::digest(std::span<const uint8_t>());
    empty.insert(empty.end(), nothing.begin(), nothing.end());
    EXPECT_FALSE(verify(empty));
    EXPECT_FALSE(verify(bytesOf(std::string(23, 'x'))));
    EXPECT_FALSE(verifyInstallerChecksum("C:\\packages\\missing.exe", 0));
    EXPECT_FALSE(verifyInstallerChecksum(nullptr, 0));
}

TEST_F(InstallerChecksumTest, V3TrailerNeedsThePackageOffset) {
    const Bytes installer = installerWith({Pack::TrailerKind::V3Sum});
    EXPECT_TRUE(verify(installer, kStubSize));
    // Moving the offset by one byte drops the first package byte from the hashed range, so the
    // digest no longer matches.
    EXPECT_FALSE(verify(installer, kStubSize + 1));
    EXPECT_FALSE(verify(installer, uint32_t(installer.size()))) << "the offset lies past the marker";
}

} // namespace
