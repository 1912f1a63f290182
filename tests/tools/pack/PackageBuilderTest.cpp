/*
 * Builds packages and installers from manifests held in memory and checks the resulting bytes,
 * field by field, with the reader in PackCheck. A typical test starts from sampleManifest(),
 * changes one thing, passes it through buildInstallerOf() and hands the bytes to readBack() with
 * the offset where the package begins. That offset is 4096 behind the default stub, the stub's own
 * size otherwise, and 0 for a package alone. Further tests cover manifests and stubs that must be
 * refused with a reason and no output.
 */
#include "tools/pack/PackageBuilder.h"

#include "package/Md5.h"
#include "tests/tools/pack/PackageChecker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using PackCheck::Bytes;
using PackCheck::bytesOf;
using testing::HasSubstr;

// A linear congruential generator that wraps at 32 bits and gives bits 16 to 23 of each state. The
// same size and seed always give the same bytes, so failures repeat, and the data has no long runs
// for zlib to shorten.
Bytes pseudoRandom(std::size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }
    return bytes;
}

// An entry that carries its own bytes. An empty sourceName is left for the builder, which writes
// the alias in its place.
Pack::PackEntry file(const std::string& alias, Bytes data, Pack::BlobKind blob = Pack::BlobKind::Data,
                     const std::string& sourceName = {}) {
    Pack::PackEntry entry;
    entry.alias = alias;
    entry.sourceName = sourceName;
    entry.data = std::move(data);
    entry.blob = blob;
    return entry;
}

// An entry without data that refers to another alias. The target is looked up in the same blob, so
// blob must match the blob of the entry named by "of".
Pack::PackEntry duplicate(const std::string& alias, const std::string& of, Pack::BlobKind blob = Pack::BlobKind::Data) {
    Pack::PackEntry entry;
    entry.alias = alias;
    entry.duplicateOf = of;
    entry.blob = blob;
    return entry;
}

// A description in the header blob and three files in the data blob, one of them empty.
Pack::PackManifest sampleManifest() {
    Pack::PackManifest manifest;
    manifest.entries.push_back(file("install.xml", bytesOf("<TarvoGroupInstallation/>"), Pack::BlobKind::Header));
    manifest.entries.push_back(file("binapp.exe", pseudoRandom(70000, 1), Pack::BlobKind::Data, "app.exe"));
    manifest.entries.push_back(file("readme.txt", bytesOf(std::string(5000, 'r'))));
    manifest.entries.push_back(file("empty.dat", {}));
    return manifest;
}

// A failed build is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The caller then goes on with whatever the builder left in installer.
Bytes buildInstallerOf(const Pack::PackManifest& manifest, const Bytes& stub) {
    Bytes installer;
    std::string error;
    EXPECT_TRUE(Pack::buildInstaller(stub, manifest, installer, error)) << error;
    return installer;
}

// Parses with the tests' reader instead of the builder's own code, so a layout mistake has to be
// made in both to go unnoticed. The offset counts from the start of the file, not of the package.
PackCheck::PackageView readBack(const Bytes& file, std::size_t offset) {
    PackCheck::PackageView view;
    std::string error;
    EXPECT_TRUE(PackCheck::readPackage(file, offset, view, error)) << error;
    return view;
}

TEST(PackageBuilder, InstallerIsStubWithPatchedMarkerThenPackageThenTrailer) {
    std::size_t marker = 0;
    const Bytes stub = PackCheck::makeStub(3000, PackCheck::allCapabilities(), marker);
    const Bytes installer = buildInstallerOf(sampleManifest(), stub);

    ASSERT_GT(installer.size(), stub.size());
    EXPECT_EQ(PackCheck::patchedOffset(installer, marker), stub.size());
    // Puts the marker's first four bytes back into a copy of the stub part. If the copy then
    // equals the stub, nothing else in it was touched.
    Bytes unpatched(installer.begin(), installer.begin() + std::ptrdiff_t(stub.size()));
    std::copy(stub.begin() + std::ptrdiff_t(marker), stub.begin() + std::ptrdiff_t(marker + 4),
              unpatched.begin() + std::ptrdiff_t(marker));
    EXPECT_EQ(unpatched, stub) << "only the marker's first four bytes change";

    const PackCheck::PackageView view = readBack(installer, stub.size());
    // The default trailer is the 7 characters "v3sum: " and a 16-byte sum, and nothing follows it.
    ASSERT_EQ(view.end + 7 + 16, installer.size());
    std::string kind, error;
    EXPECT_TRUE(PackCheck::checkTrailer(installer, view.end, stub.size(), kind, error)) << error;
    EXPECT_EQ(kind, "v3sum: ");
}

TEST(PackageBuilder, HeaderFieldsDescribeBothBlobs) {
    const Bytes installer = buildInstallerOf(sampleManifest(), PackCheck::makeStub());
    const PackCheck::PackageView view = readBack(installer, 4096);
    const PackCheck::HeaderFields& h = view.header;

    // Flag 1 goes with a separate header blob; a package without one has flags 0.
    EXPECT_EQ(h.flags, 1u);
    EXPECT_EQ(h.headerFileCount, 1u);
    EXPECT_EQ(h.dataFileCount, 3u);
    EXPECT_EQ(std::size_t(h.headerStoredSize), view.headerBlob.stored.size());
    EXPECT_EQ(std::size_t(h.dataStoredSize), view.data.stored.size());
    // A blob expands to one 616-byte record per file, the files' bytes and a closing block of 616
    // bytes. Here the description has 25 bytes, which gives 616 + 25 + 616 = 1257. The data blob
    // gives 3 * 616 + 75000 + 616 = 77464.
    EXPECT_EQ(h.headerExpandedSize, 616u + 25u + 616u);
    EXPECT_EQ(h.dataExpandedSize, 3 * 616 + 70000 + 5000 + 0 + 616);
    EXPECT_EQ(h.installationsOffset, 0) << "no installations, no region";
    EXPECT_TRUE(h.reservedIsZero);
}

TEST(PackageBuilder, PlainBlobRecordsHoldOneZlibStreamPerFile) {
    const Pack::PackManifest manifest = sampleManifest();
    const PackCheck::PackageView view = readBack(buildInstallerOf(manifest, PackCheck::makeStub()), 4096);

    ASSERT_FALSE(view.data.solid);
    ASSERT_EQ(view.data.records.size(), 3u);
    std::size_t expectedPosition = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const PackCheck::Record& record = view.data.records[i];
        // Entry 0 is the description in the header blob, so data record i belongs to entry i + 1.
        const Pack::PackEntry& entry = manifest.entries[i + 1];
        EXPECT_EQ(record.position, expectedPosition);
        EXPECT_EQ(record.alias, entry.alias);
        EXPECT_EQ(record.data, entry.data);
        EXPECT_EQ(record.flags, 0u);
        EXPECT_EQ(record.digest, MD5::digest(std::span<const uint8_t>(entry.data)));
        EXPECT_GT(record.storedSize, 0) << "even an empty file is a zlib stream, so it can be extracted";
        // Positions count stored bytes: the next record begins after this record's 616 bytes and
        // its compressed data.
        expectedPosition += 616 + std::size_t(record.storedSize);
    }
    EXPECT_EQ(view.data.records[0].sourceName, "app.exe");
    EXPECT_EQ(view.data.records[1].sourceName, "readme.txt") << "the alias stands in for a missing source name";
    EXPECT_LT(view.data.records[1].storedSize, 5000) << "compressed";
}

TEST(PackageBuilder, SolidBlobStoresFilesAsTheyAre) {
    Pack::PackManifest manifest = sampleManifest();
    // A solid blob is compressed as one sequence of records and data, split into stripes. The
    // single files are not compressed on their own, so their stored and uncompressed sizes are
    // equal and the sequence is as long as the expanded size in the header.
    manifest.dataBlob.compression = Pack::BlobCompression::Solid;
    manifest.dataBlob.stripes = 3;
    manifest.headerBlob.compression = Pack::BlobCompression::Solid;
    const PackCheck::PackageView view = readBack(buildInstallerOf(manifest, PackCheck::makeStub()), 4096);

    ASSERT_TRUE(view.data.solid);
    EXPECT_EQ(view.data.stripes.size(), 3u);
    EXPECT_EQ(view.data.sequence.size(), std::size_t(view.header.dataExpandedSize));
    ASSERT_EQ(view.data.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view.data.records[i].storedSize, view.data.records[i].uncompressedSize);
        EXPECT_EQ(view.data.records[i].data, manifest.entries[i + 1].data);
    }
    EXPECT_EQ(view.data.records[2].storedSize, 0) << "an empty file has no bytes in a solid blob";
    ASSERT_TRUE(view.headerBlob.solid);
    EXPECT_EQ(PackCheck::extract(view.headerBlob, "install.xml"), manifest.entries[0].data);
}

TEST(PackageBuilder, DuplicatesShareTheDataOfTheAliasTheyName) {
    Pack::PackManifest manifest = sampleManifest();
    manifest.entries.push_back(duplicate("copy.txt", "readme.txt"));
    // This makes a chain: copyofcopy.txt leads to copy.txt, which leads to readme.txt. Each record
    // keeps the alias it names directly in its source name field, while its digest is that of the
    // data at the end of the chain.
    manifest.entries.push_back(duplicate("copyofcopy.txt", "copy.txt"));
    const PackCheck::PackageView view = readBack(buildInstallerOf(manifest, PackCheck::makeStub()), 4096);

    ASSERT_EQ(view.data.records.size(), 5u);
    const PackCheck::Record& copy = view.data.records[3];
    // Flag 2 marks a duplicate. Both sizes are 0 because the bytes are stored once, with
    // readme.txt.
    EXPECT_EQ(copy.flags, 2u);
    EXPECT_EQ(copy.sourceName, "readme.txt");
    EXPECT_EQ(copy.storedSize, 0);
    EXPECT_EQ(copy.uncompressedSize, 0);
    EXPECT_EQ(copy.digest, view.data.records[1].digest);
    EXPECT_EQ(view.data.records[4].sourceName, "copy.txt");
    EXPECT_EQ(view.data.records[4].digest, view.data.records[1].digest);
    EXPECT_EQ(PackCheck::extract(view.data, "copyofcopy.txt"), manifest.entries[2].data);
}

TEST(PackageBuilder, LaterEntryOfAnAliasIsWrittenAfterTheEarlierAndWins) {
    Pack::PackManifest manifest;
    // The duplicate stands between two entries of the same alias. Both are written, but a look-up
    // by alias finds the later one, so "alias" gives "second" although only "first" came before
    // it.
    manifest.entries.push_back(file("same", bytesOf("first")));
    manifest.entries.push_back(duplicate("alias", "same"));
    manifest.entries.push_back(file("same", bytesOf("second")));
    const PackCheck::PackageView view = readBack(buildInstallerOf(manifest, PackCheck::makeStub()), 4096);

    ASSERT_EQ(view.data.records.size(), 3u);
    EXPECT_EQ(PackCheck::extract(view.data, "same"), bytesOf("second"));
    EXPECT_EQ(PackCheck::extract(view.data, "alias"), bytesOf("second"));
    EXPECT_EQ(view.data.records[1].digest, MD5::digest(std::span<const uint8_t>(bytesOf("second"))))
        << "a duplicate carries the digest of the entry the look-up finds";
}

TEST(PackageBuilder, PackageWithoutSeparateHeaderBlobPutsTheDataBlobRightAfterTheHeader) {
    Pack::PackManifest manifest;
    // Without a header blob the description has to be a data entry, which is what file() makes by
    // default.
    manifest.separateHeaderBlob = false;
    manifest.entries.push_back(file("install.xml", bytesOf("<x/>")));
    const Bytes installer = buildInstallerOf(manifest, PackCheck::makeStub());
    const PackCheck::PackageView view = readBack(installer, 4096);

    EXPECT_EQ(view.header.flags, 0u);
    EXPECT_EQ(view.header.headerStoredSize, 0);
    EXPECT_EQ(view.header.headerFileCount, 0u);
    EXPECT_EQ(PackCheck::extract(view.data, "install.xml"), bytesOf("<x/>"));
}

TEST(PackageBuilder, BlobWithoutEntriesIsLeftOut) {
    Pack::PackManifest manifest;
    manifest.entries.push_back(file("install.xml", bytesOf("<x/>"), Pack::BlobKind::Header));
    const PackCheck::PackageView view = readBack(buildInstallerOf(manifest, PackCheck::makeStub()), 4096);

    EXPECT_EQ(view.header.dataStoredSize, 0);
    EXPECT_EQ(view.header.dataFileCount, 0u);
    EXPECT_EQ(view.header.dataExpandedSize, 0);
    EXPECT_FALSE(view.data.present);
    // The package ends after its 72-byte header and the header blob: a data blob without entries
    // does not even leave a closing block.
    EXPECT_EQ(view.end, 4096 + 72 + std::size_t(view.header.headerStoredSize));
}

TEST(PackageBuilder, EmbeddedInstallationsArePackagesAtTheOffsetsTheRegionGives) {
    Pack::PackManifest inner;
    inner.entries.push_back(file("install.xml", bytesOf("<inner/>"), Pack::BlobKind::Header));
    inner.entries.push_back(file("lib.dll", pseudoRandom(3000, 7)));
    Pack::PackManifest manifest = sampleManifest();
    for (const char* name : {"first", "second"}) {
        Pack::EmbeddedInstallation installation;
        installation.name = name;
        std::string error;
        ASSERT_TRUE(Pack::buildPackage(inner, installation.package, error)) << error;
        manifest.installations.push_back(std::move(installation));
    }
    const Bytes installer = buildInstallerOf(manifest, PackCheck::makeStub());
    const PackCheck::PackageView view = readBack(installer, 4096);

    ASSERT_EQ(view.installationCount, 2u);
    // The header gives the region's place relative to the package, so the stub's 4096 bytes are
    // not part of it.
    EXPECT_EQ(view.header.installationsOffset,
              72 + view.header.headerStoredSize + view.header.dataStoredSize);
    EXPECT_EQ(view.installations[0].name, "first");
    EXPECT_EQ(view.installations[1].name, "second");
    // The region lies behind both blobs. Its first package comes after a 44-byte region header and
    // a 568-byte entry, and packageOffset counts from the start of the file.
    EXPECT_EQ(view.installations[0].packageOffset,
              4096 + std::size_t(view.header.installationsOffset) + 44 + 568);
    for (const PackCheck::InstallationView& installation : view.installations) {
        EXPECT_TRUE(installation.reservedIsZero);
        // Both installations were built from the same inner manifest, so the size of the first
        // holds for both.
        EXPECT_EQ(std::size_t(installation.size), manifest.installations[0].package.size());
        const PackCheck::PackageView nested = readBack(installer, installation.packageOffset);
        EXPECT_EQ(PackCheck::extract(nested.headerBlob, "install.xml"), bytesOf("<inner/>"));
        EXPECT_EQ(PackCheck::extract(nested.data, "lib.dll"), inner.entries[1].data);
    }
    std::string kind, error;
    // The outer trailer begins at view.end, behind the embedded packages, so changes in those
    // break its sum too.
    EXPECT_TRUE(PackCheck::checkTrailer(installer, view.end, 4096, kind, error)) << error;
}

TEST(PackageBuilder, EmptyInstallationsRegionOnRequest) {
    Pack::PackManifest manifest = sampleManifest();
    // Without this flag a manifest that has no installations gets no region and an
    // installationsOffset of 0.
    manifest.writeEmptyInstallationsRegion = true;
    const PackCheck::PackageView view = readBack(buildInstallerOf(manifest, PackCheck::makeStub()), 4096);

    ASSERT_TRUE(view.hasRegion);
    EXPECT_EQ(view.installationCount, 0u);
    EXPECT_EQ(view.regionFollowingSize, 0);
}

TEST(PackageBuilder, PackageAloneStartsWithItsHeaderAndCarriesNoTrailer) {
    Pack::PackManifest manifest = sampleManifest();
    Bytes package;
    std::string error;
    ASSERT_TRUE(Pack::buildPackage(manifest, package, error)) << error;
    const PackCheck::PackageView view = readBack(package, 0);
    EXPECT_EQ(view.end, package.size());

    const Bytes installer = buildInstallerOf(manifest, PackCheck::makeStub());
    // The default stub is 4096 bytes long. The bytes can match because places within a package are
    // given relative to its start, which also lets a finished package be embedded unchanged. What
    // the installer holds beyond the package is its trailer.
    EXPECT_TRUE(std::equal(package.begin(), package.end(), installer.begin() + 4096))
        << "a package is the same wherever it lies";
}

TEST(PackageBuilder, TrailersEachCoverTheirRangeUpToThemselves) {
    Pack::PackManifest manifest = sampleManifest();
    manifest.trailers = {Pack::TrailerKind::Md5Sum, Pack::TrailerKind::V2Sum, Pack::TrailerKind::V3Sum};
    const Bytes installer = buildInstallerOf(manifest, PackCheck::makeStub());
    const std::size_t end = readBack(installer, 4096).end;

    // Trailers follow each other in the order of the manifest's list. "MD5SUM: " has 8 characters
    // and the other two markers 7, each with a 16-byte sum, so they begin at end, end + 24 and end
    // + 47, and the file ends at end + 70.
    const std::size_t positions[] = {end, end + 8 + 16, end + 8 + 16 + 7 + 16};
    const char* markers[] = {"MD5SUM: ", "v2sum: ", "v3sum: "};
    for (int i = 0; i < 3; ++i) {
        std::string kind, error;
        EXPECT_TRUE(PackCheck::checkTrailer(installer, positions[i], 4096, kind, error)) << error;
        EXPECT_EQ(kind, markers[i]);
    }
    EXPECT_EQ(installer.size(), positions[2] + 7 + 16);
}

TEST(PackageBuilder, NoTrailersOnRequest) {
    Pack::PackManifest manifest = sampleManifest();
    // A new manifest asks for one v3sum trailer, so the list has to be emptied to get none.
    manifest.trailers.clear();
    const Bytes installer = buildInstallerOf(manifest, PackCheck::makeStub());
    EXPECT_EQ(readBack(installer, 4096).end, installer.size());
}

TEST(PackageBuilder, ManifestThatCannotBeWrittenIsRefusedNamingTheCulprit) {
    struct Case {
        const char* what;
        // Spoils a fresh sampleManifest() in one respect, so that the error can come from that
        // change alone.
        std::function<void(Pack::PackManifest&)> change;
        const char* reason;
    };
    // The lengths 276, 300 and 260 are each one byte above the longest text that fits, which the
    // test of the longest texts covers from the other side.
    const Case cases[] = {
        {"empty alias", [](auto& m) { m.entries.push_back(file("", {})); }, "empty alias"},
        {"long alias", [](auto& m) { m.entries.push_back(file(std::string(276, 'a'), {})); },
         "longer than 275 bytes"},
        {"long source name",
         [](auto& m) { m.entries.push_back(file("a", {}, Pack::BlobKind::Data, std::string(300, 's'))); },
         "longer than 299 bytes"},
        {"NUL in alias", [](auto& m) { m.entries.push_back(file(std::string("a\0b", 3), {})); }, "NUL"},
        {"duplicate with data",
         [](auto& m) {
             // The alias it names exists, so the data it carries is the only reason for refusal.
             auto d = duplicate("d", "readme.txt");
             d.data = {1};
             m.entries.push_back(d);
         },
         "\"d\" carries data of its own"},
        {"duplicate of a missing alias", [](auto& m) { m.entries.push_back(duplicate("d", "nothing")); },
         "names \"nothing\", which is not in its blob"},
        {"duplicate across blobs", [](auto& m) { m.entries.push_back(duplicate("d", "install.xml")); },
         "names \"install.xml\", which is not in its blob"},
        {"duplicate cycle",
         [](auto& m) {
             // When "x" is added, "y" does not exist yet. That the error speaks of a loop and not
             // of a missing alias shows that names are resolved over the complete list of entries.
             m.entries.push_back(duplicate("x", "y"));
             m.entries.push_back(duplicate("y", "x"));
         },
         "leads back to itself"},
        {"self duplicate", [](auto& m) { m.entries.push_back(duplicate("x", "x")); }, "leads back to itself"},
        {"header entry without header blob", [](auto& m) { m.separateHeaderBlob = false; },
         "cannot hold header-blob entries"},
        {"stripes", [](auto& m) { m.dataBlob = {Pack::BlobCompression::Solid, 0, -1}; }, "1 to 256 stripes"},
        {"zlib level", [](auto& m) { m.dataBlob.level = 10; }, "invalid zlib level 10"},
        {"installation name",
         [](auto& m) { m.installations.push_back({"", {}}); }, "empty name"},
        {"long installation name",
         [](auto& m) {
             // A real package is used so that the 260-byte name is the only thing wrong with the
             // installation.
             Bytes package;
             std::string error;
             Pack::buildPackage(sampleManifest(), package, error);
             m.installations.push_back({std::string(260, 'n'), package});
         },
         "longer than 259 bytes"},
        {"installation that is no package",
         [](auto& m) { m.installations.push_back({"junk", Bytes(100, 7)}); },
         "\"junk\" does not begin with a package header"},
    };
    for (const Case& c : cases) {
        Pack::PackManifest manifest = sampleManifest();
        c.change(manifest);
        Bytes package;
        std::string error;
        EXPECT_FALSE(Pack::buildPackage(manifest, package, error)) << c.what;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.what;
        // A refused manifest must leave the output empty, so that a caller cannot take a
        // half-written package for a result.
        EXPECT_TRUE(package.empty()) << c.what;
    }
}

TEST(PackageBuilder, LongestTextsThatFitAreWrittenWhole) {
    Pack::PackManifest manifest;
    // These lengths are the limits themselves: 275 bytes for an alias, 299 for a source name and,
    // below, 259 for an installation name. Reading them back in full shows that nothing is cut off
    // at the end of a field.
    manifest.entries.push_back(file(std::string(275, 'a'), bytesOf("x"), Pack::BlobKind::Data, std::string(299, 's')));
    Bytes inner;
    std::string error;
    ASSERT_TRUE(Pack::buildPackage(sampleManifest(), inner, error)) << error;
    manifest.installations.push_back({std::string(259, 'n'), inner});
    const PackCheck::PackageView view = readBack(buildInstallerOf(manifest, PackCheck::makeStub()), 4096);

    ASSERT_EQ(view.data.records.size(), 1u);
    EXPECT_EQ(view.data.records[0].alias, std::string(275, 'a'));
    EXPECT_EQ(view.data.records[0].sourceName, std::string(299, 's'));
    EXPECT_EQ(view.installations.at(0).name, std::string(259, 'n'));
}

TEST(PackageBuilder, StubWithoutMarkerIsRefused) {
    Bytes installer;
    std::string error;
    // The manifest is valid, so the 5000 zero bytes without a marker are the reason for the
    // refusal. The builder has nowhere to write the package's offset.
    EXPECT_FALSE(Pack::buildInstaller(Bytes(5000, 0), sampleManifest(), installer, error));
    EXPECT_THAT(error, HasSubstr("package-offset marker"));
    EXPECT_TRUE(installer.empty());
}

} // namespace
