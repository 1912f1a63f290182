/*
 * Checks the marker that tells an executable where its own package starts, and the choice between
 * that package and a file named on the command line. The test program itself is the executable
 * without a package, and a field built in memory is then patched by hand to give the other case.
 */
#include "package/PackageOffsetMarker.h"

#include "package/PackageFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PackageOffsetMarker, AnExecutableWithoutPackageCarriesTheUnpatchedMarker) {
    EXPECT_FALSE(isBinaryOffsetPatched());
    EXPECT_EQ(getPatchedBinaryOffset().present, 0);
}

TEST(PackageOffsetMarker, APatchedFieldGivesItsOffset) {
    std::string field = std::string("_BIN") + std::string(PackageFormat::offsetMarkerTail);
    ASSERT_EQ(field.size(), PackageFormat::offsetMarkerSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(field.data());
    EXPECT_FALSE(isOffsetMarkerPatched(bytes));
    EXPECT_EQ(readOffsetMarker(bytes).present, 0);
    // The explicit length keeps the leading zero byte, which would otherwise end the literal. Read
    // as little-endian, the bytes give 0x80021000; its top bit is set, so a signed 32-bit reading
    // would come out negative.
    field.replace(0, 4, std::string("\x00\x10\x02\x80", 4));
    EXPECT_TRUE(isOffsetMarkerPatched(bytes));
    const PatchedBinaryOffset patched = readOffsetMarker(bytes);
    EXPECT_EQ(patched.present, 1);
    EXPECT_EQ(patched.offset, 0x80021000u);
}

TEST(PackageOffsetMarker, CommandLineFileWinsOverTheOwnPackage) {
    struct Case {
        bool fileGiven;
        int32_t binaryOffset;
        PatchedBinaryOffset marker;
        PackageSourceKind kind;
        int64_t offset;
        bool verify;
    };
    // Without a file, the marker's 8192 wins and the 4096 passed alongside is ignored; with a
    // file, even an offset of 0 is taken as given.
    const Case cases[] = {
        {true, 4096, {0, 0}, PackageSourceKind::CommandLineFile, 4096, false},
        {true, 4096, {1, 8192}, PackageSourceKind::CommandLineFile, 4096, false},
        {true, 0, {1, 8192}, PackageSourceKind::CommandLineFile, 0, false},
        {false, 4096, {1, 8192}, PackageSourceKind::OwnExecutable, 8192, true},
        {false, 4096, {0, 0}, PackageSourceKind::None, 0, false},
    };
    for (const Case& c : cases) {
        const PackageSource source = choosePackageSource(c.fileGiven, c.binaryOffset, c.marker);
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(source.offset, c.offset);
        EXPECT_EQ(source.verifyChecksum, c.verify);
    }
}

} // namespace
