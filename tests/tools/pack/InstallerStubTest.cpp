/*
 * Checks on in-memory stubs how the place for the package offset is found and filled, and when a
 * stub is fit for a package. findOffsetMarker gives a position, patchOffsetMarker writes the
 * offset there, and a later search must fail, so a stub cannot be given a second package.
 * buildInstaller compares what a manifest needs with the capabilities the stub names.
 * PackCheck::makeStub supplies the stubs, with chosen capabilities and the marker's true position.
 */
#include "tools/pack/InstallerStub.h"

#include "tests/tools/pack/PackageChecker.h"
#include "tools/pack/PackageBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using PackCheck::Bytes;
using testing::HasSubstr;

TEST(InstallerStub, FindsAndPatchesTheOneMarker) {
    std::size_t expected = 0;
    Bytes stub = PackCheck::makeStub(1000, {}, expected);
    std::size_t found = 0;
    std::string error;
    ASSERT_TRUE(Pack::findOffsetMarker(stub, found, error)) << error;
    EXPECT_EQ(found, expected);

    Pack::patchOffsetMarker(stub, found, 0x12345678);
    EXPECT_EQ(PackCheck::u32(stub, found), 0x12345678u);
    // Patching replaces the marker's first 4 bytes only. The 15 characters from offset 4 up to 19
    // stay as they were.
    EXPECT_EQ(std::string(stub.begin() + std::ptrdiff_t(found + 4), stub.begin() + std::ptrdiff_t(found + 19)),
              "ARYIMAGEOFFSET_");
    EXPECT_FALSE(Pack::findOffsetMarker(stub, found, error)) << "a patched stub carries a package already";
    EXPECT_THAT(error, HasSubstr("no unpatched package-offset marker"));
}

TEST(InstallerStub, StubWithTwoMarkersIsRefused) {
    Bytes stub = PackCheck::makeStub(500);
    const Bytes second = PackCheck::makeStub(500);
    // Two stubs end to end hold two valid markers. The search has to refuse them instead of
    // settling for the first match.
    stub.insert(stub.end(), second.begin(), second.end());
    std::size_t found = 0;
    std::string error;
    EXPECT_FALSE(Pack::findOffsetMarker(stub, found, error));
    EXPECT_THAT(error, HasSubstr("more than one"));
}

TEST(InstallerStub, MarkerWithoutItsClosingNulIsNoMarker) {
    std::size_t position = 0;
    Bytes stub = PackCheck::makeStub(500, {}, position);
    // Offset 19 holds the closing NUL, after the 4 bytes to patch and 15 more characters.
    // Everything before it still matches, so this byte alone decides.
    stub[position + 19] = 'X';
    std::size_t found = 0;
    std::string error;
    EXPECT_FALSE(Pack::findOffsetMarker(stub, found, error));
}

TEST(InstallerStub, PackageNeedingACapabilityTheStubLacksIsRefused) {
    // missing serves twice: it is the capability taken out of the stub and the text the error must
    // contain.
    struct Case {
        const char* missing;
        Pack::BlobCompression data;
        std::vector<Pack::TrailerKind> trailers;
    };
    const Case cases[] = {
        {"SupportsSolid64bitSizeZlib", Pack::BlobCompression::Solid, {}},
        {"SupportsSignedInstallers", Pack::BlobCompression::Plain, {Pack::TrailerKind::V2Sum}},
        {"SupportsInstallerWithChecksumOffset", Pack::BlobCompression::Plain, {Pack::TrailerKind::V3Sum}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> capabilities = PackCheck::allCapabilities();
        // The other capabilities stay in, so the refusal can only come from the one removed.
        std::erase(capabilities, std::string(c.missing));
        std::size_t marker = 0;
        const Bytes stub = PackCheck::makeStub(6000, capabilities, marker);
        Pack::PackManifest manifest;
        Pack::PackEntry entry;
        entry.alias = "a";
        entry.data = {1, 2, 3};
        manifest.entries.push_back(entry);
        manifest.dataBlob.compression = c.data;
        manifest.trailers = c.trailers;
        Bytes installer;
        std::string error;
        EXPECT_FALSE(Pack::buildInstaller(stub, manifest, installer, error)) << c.missing;
        EXPECT_THAT(error, HasSubstr(c.missing));

        // The same stub and manifest now build, which shows that the missing capability was the
        // only obstacle.
        manifest.requireStubCapabilities = false;
        EXPECT_TRUE(Pack::buildInstaller(stub, manifest, installer, error)) << error;
    }
}

// The stub names no capability and the check stays on, as requireStubCapabilities is left at its
// default. The entry has no data, so an empty file is packed as well.
TEST(InstallerStub, Md5SumTrailerAndPlainBlobsNeedNoCapability) {
    std::size_t marker = 0;
    const Bytes stub = PackCheck::makeStub(100, {}, marker);
    Pack::PackManifest manifest;
    Pack::PackEntry entry;
    entry.alias = "a";
    manifest.entries.push_back(entry);
    manifest.trailers = {Pack::TrailerKind::Md5Sum};
    Bytes installer;
    std::string error;
    EXPECT_TRUE(Pack::buildInstaller(stub, manifest, installer, error)) << error;
}

} // namespace
