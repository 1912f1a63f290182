/*
 * Builds installers from manifests, writes each one to a file behind a stub, and checks what
 * DecompressManager answers when it opens the package at the stub's end. A test loads tables with
 * init before it asks for contents by alias. The helpers failure and extract turn error chains
 * into strings and release them, so an empty string stands for success. Damage comes either from
 * editing the finished bytes or from a Pack::PackageFaults object handed to the builder, and the
 * tests then match part of the error text.
 */
#include "package/DecompressManager.h"

#include "tests/package/PackageTestSupport.h"
#include "tests/tools/pack/faults/PackageFaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace {

using PackageTest::Bytes;
using PackageTest::bytesOf;
using testing::HasSubstr;

// Doubles as the package offset: buildInstaller puts this many stub bytes in front, so init must
// be given the same number to land on the package header.
constexpr std::size_t kStubSize = 4096;
constexpr uint32_t kLoadAll =
    FileManager::kLoadHeaderTable | FileManager::kLoadDataTable | FileManager::kLoadInstallations;

// The text object must be released by the caller, so its characters are copied into result first.
// A null text becomes "", because building a std::string from a null pointer is undefined.
std::string chainText(const KUtils::ErrorRecord* error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    return result;
}

// The error text of an operation, "" on success; the chain is released.
std::string failure(const std::function<KUtils::ErrorRecord*(KUtils::ErrorRecord*&)>& operation) {
    // The operation's return value is ignored; the outcome is read from the reference it fills in.
    // An operation that returned an error without storing it here would therefore count as a
    // success.
    KUtils::ErrorRecord* error = nullptr;
    operation(error);
    std::string text = error ? chainText(error) : "";
    KUtils::releaseError(error);
    return text;
}

// Outcome of one extraction. When error is not empty, bytes stays empty and terminated stays
// false, so a test should check error before it trusts the other fields.
struct Extracted {
    std::string error;
    Bytes bytes;
    PackageFileEntry entry;
    bool terminated = false;
};

Extracted extract(FileManager& files, const char* alias) {
    Extracted result;
    KUtils::ErrorRecord* error = nullptr;
    // Starts at an impossible size, so a successful call has to set it before the pointer
    // arithmetic below can work.
    int64_t size = -1;
    InstallerFileUtils::FileData data;
    if (files.extractFile(error, alias, size, data, result.entry)) {
        result.error = chainText(error);
        KUtils::releaseError(error);
        return result;
    }
    result.bytes.assign(data.get(), data.get() + size);
    // Reads one byte past the reported size, which is only valid because a successful extraction
    // leaves a NUL there. For "<inner/>" size is 8 and this looks at data[8].
    result.terminated = data[size] == '\0';
    return result;
}

MD5::Digest digestOf(const Bytes& bytes) {
    return MD5::digest(std::span<const uint8_t>(bytes));
}

// Every feature: a header blob with the description and a duplicated image, a data blob with a file whose
// source name differs from its alias and a chain of two duplicates, and an embedded installation.
Pack::PackManifest featureManifest(Pack::BlobCompression compression, uint32_t stripes) {
    using Pack::BlobKind;
    Pack::PackManifest manifest;
    manifest.entries = {
        PackageTest::file("install.xml", bytesOf("<TarvoGroupInstallation/>"), BlobKind::Header),
        PackageTest::file("logo.png", PackageTest::noise(3000, 1), BlobKind::Header),
        PackageTest::duplicate("logo2.png", "logo.png", BlobKind::Header),
        PackageTest::file("binapp.exe", PackageTest::noise(70000, 2), BlobKind::Data, "app.exe"),
        PackageTest::file("readme.txt", bytesOf(std::string(5000, 'r'))),
        PackageTest::duplicate("license.txt", "readme.txt"),
        PackageTest::duplicate("notice.txt", "license.txt"),
    };
    // Both blobs get the same settings, so a caller cannot mix a Plain header blob with a Solid
    // data blob through this function.
    for (Pack::BlobOptions* blob : {&manifest.headerBlob, &manifest.dataBlob}) {
        blob->compression = compression;
        blob->stripes = stripes;
    }
    // The embedded package keeps the manifest's default blob options, whatever compression and
    // stripes the caller chose for the outer one.
    Pack::PackManifest inner;
    inner.entries = {PackageTest::file("install.xml", bytesOf("<inner/>"), BlobKind::Header),
                     PackageTest::file("inner.bin", PackageTest::noise(900, 3))};
    manifest.installations.push_back({"inner", PackageTest::buildPackage(inner)});
    return manifest;
}

std::map<std::string, Bytes> expectedFiles(const Pack::PackManifest& manifest) {
    std::map<std::string, Bytes> files;
    for (const Pack::PackEntry& entry : manifest.entries)
        files[entry.alias] = entry.duplicateOf.empty() ? entry.data : files.at(entry.duplicateOf);
    return files;
}

// Adds nothing of its own; it gives the suite its name, and the base fixture supplies writeFile,
// which the tests call without a qualifier.
class DecompressManagerTest : public PackageTest::PackageMachine {};

TEST_F(DecompressManagerTest, EveryFeatureExtractsByteForByte) {
    struct Variant {
        Pack::BlobCompression compression;
        uint32_t stripes;
    };
    // A Solid blob is tried with one stripe and with five, so that reading across stripe borders
    // is covered as well as the simple case.
    for (const Variant variant :
         {Variant{Pack::BlobCompression::Plain, 1}, Variant{Pack::BlobCompression::Solid, 1},
          Variant{Pack::BlobCompression::Solid, 5}}) {
        SCOPED_TRACE(testing::Message() << "solid: " << (variant.compression == Pack::BlobCompression::Solid)
                                        << ", stripes: " << variant.stripes);
        const Pack::PackManifest manifest = featureManifest(variant.compression, variant.stripes);
        const std::string path = writeFile("setup.exe", PackageTest::buildInstaller(manifest, kStubSize));
        DecompressManager package;
        ASSERT_EQ(failure([&](auto& e) { return package.init(e, path.c_str(), kStubSize, kLoadAll); }), "");
        // Confirms that the chosen compression really reached the data blob: storedRaw reads 1 for
        // Solid and 0 for Plain. Without this check the variants could all take the same path
        // unnoticed.
        EXPECT_EQ(package.getDataTable().storedRaw, variant.compression == Pack::BlobCompression::Solid ? 1 : 0);

        for (const auto& [alias, bytes] : expectedFiles(manifest)) {
            SCOPED_TRACE(alias);
            const Extracted got = extract(package, alias.c_str());
            ASSERT_EQ(got.error, "");
            EXPECT_EQ(got.bytes, bytes);
            EXPECT_TRUE(got.terminated) << "one NUL follows the bytes";
            // This holds for duplicates too, since their entry is that of the file whose data they
            // share: for notice.txt the record carries the digest of the 5000 'r' bytes.
            EXPECT_EQ(std::memcmp(got.entry.record.digest(), digestOf(bytes).data(), MD5::digestSize), 0);
            EXPECT_TRUE(package.hasAlias(alias.c_str()));
        }
        // The manifest gave this file the alias binapp.exe and the source name app.exe. Lookup
        // goes by alias, and the source name only comes back in the record.
        EXPECT_EQ(extract(package, "binapp.exe").entry.record.sourceName(), "app.exe");
        // The whole chain is followed, not just one link: notice.txt points to license.txt, which
        // points to readme.txt.
        EXPECT_EQ(extract(package, "notice.txt").entry.record.alias(), "readme.txt")
            << "a duplicate yields the entry whose data it shares";

        int64_t size = 0;
        const uint8_t* data = nullptr;
        PackageInstallationEntry installation;
        // The bytes come back through a plain pointer that the test does not release, unlike the
        // FileData used for files, and they are compared while package is still alive.
        ASSERT_EQ(failure([&](auto& e) { return package.extractInstallationFile(e, "inner", size, data, installation); }),
                  "");
        EXPECT_EQ(Bytes(data, data + size), manifest.installations[0].package);
        // Turns the entry's position into an offset in the whole file. The installations offset
        // counts from the package start, hence the added stub size, and position counts from the
        // end of the installations header, hence the added header size.
        const int64_t nestedOffset = int64_t(kStubSize) + package.getPackageHeader().installationsOffset() +
                                     int64_t(PackageFormat::installationsHeaderSize) + installation.position;
        // A second manager opens the same outer file at the embedded package, with nothing
        // unpacked first. This works because a package's own offsets count from the offset given
        // to init.
        DecompressManager nested;
        ASSERT_EQ(failure([&](auto& e) { return nested.init(e, path.c_str(), nestedOffset, kLoadAll); }), "");
        EXPECT_EQ(extract(nested, "install.xml").bytes, bytesOf("<inner/>"));
        EXPECT_EQ(extract(nested, "inner.bin").bytes, PackageTest::noise(900, 3));
    }
}

// Covers both uses of the last argument of extractFileWithDigest: a buffer of MD5::digestSize
// bytes receives the digest, and a null pointer is accepted and simply skips the copy.
TEST_F(DecompressManagerTest, DigestIsCopiedWhenAsked) {
    const Pack::PackManifest manifest = featureManifest(Pack::BlobCompression::Plain, 1);
    const std::string path = writeFile("setup.exe", PackageTest::buildInstaller(manifest, kStubSize));
    DecompressManager package;
    ASSERT_EQ(failure([&](auto& e) { return package.init(e, path.c_str(), kStubSize, kLoadAll); }), "");
    uint8_t digest[MD5::digestSize] = {};
    int64_t size = 0;
    InstallerFileUtils::FileData data;
    ASSERT_EQ(failure([&](auto& e) { return package.extractFileWithDigest(e, "readme.txt", size, data, digest); }), "");
    EXPECT_EQ(std::memcmp(digest, digestOf(bytesOf(std::string(5000, 'r'))).data(), MD5::digestSize), 0);
    EXPECT_EQ(failure([&](auto& e) { return package.extractFileWithDigest(e, "readme.txt", size, data, nullptr); }),
              "");
}

// Walks one manager through header only, then the rest, then close and a full reload. The order
// matters, as each later init passes no file name and leans on what the first one stored.
TEST_F(DecompressManagerTest, LoadsTheHeaderFirstAndTheRestOnALaterCall) {
    const std::string path =
        writeFile("setup.exe", PackageTest::buildInstaller(featureManifest(Pack::BlobCompression::Solid, 2), kStubSize));
    DecompressManager package;
    ASSERT_EQ(failure([&](auto& e) { return package.init(e, path.c_str(), kStubSize, FileManager::kLoadHeaderTable); }),
              "");
    EXPECT_EQ(extract(package, "install.xml").bytes, bytesOf("<TarvoGroupInstallation/>"));
    // The alias does exist in the package, but its table has not been loaded, and the manager
    // reports that in the same words as an unknown name.
    EXPECT_THAT(extract(package, "readme.txt").error,
                HasSubstr("Could not find requested alias in compressed binary (readme.txt)!"));
    EXPECT_FALSE(package.hasInstallation("inner"));

    // A null name and offset 0 mean "go on with the package already opened", not "open at offset
    // 0". The header table is left out of the flags because it is loaded already.
    ASSERT_EQ(failure([&](auto& e) {
                  return package.init(e, nullptr, 0, FileManager::kLoadDataTable | FileManager::kLoadInstallations);
              }),
              "");
    // 15 is binary 1111, so four state bits are set once the header has been read and the three
    // kinds of content are loaded. After close only kHeaderRead is left of them.
    EXPECT_EQ(package.getState(), 15u);
    EXPECT_EQ(extract(package, "readme.txt").bytes, bytesOf(std::string(5000, 'r')));
    EXPECT_TRUE(package.hasInstallation("inner"));

    package.close();
    EXPECT_EQ(package.getState(), uint32_t(DecompressManager::kHeaderRead)) << "the header stays read";
    EXPECT_FALSE(package.hasAlias("install.xml"));
    EXPECT_FALSE(package.hasInstallation("inner"));
    // A null name still works after close, so the manager keeps enough to find its package again.
    // All three load flags are needed here, since close dropped the header table as well.
    ASSERT_EQ(failure([&](auto& e) { return package.init(e, nullptr, 0, kLoadAll); }), "");
    EXPECT_TRUE(package.hasAlias("binapp.exe"));
}

// Pins down which entry answers when an alias occurs twice. Between the two tables the header one
// wins, although its entry was added first; within one table the later entry wins.
TEST_F(DecompressManagerTest, HeaderTableIsSearchedFirstAndLaterEntriesWin) {
    using Pack::BlobKind;
    Pack::PackManifest manifest;
    // Entries given without a BlobKind go to the data blob, so install.xml is split over both
    // blobs while the two twice.txt entries share one.
    manifest.entries = {
        PackageTest::file("install.xml", bytesOf("<header/>"), BlobKind::Header),
        PackageTest::file("install.xml", bytesOf("<data/>")),
        PackageTest::file("twice.txt", bytesOf("first")),
        PackageTest::file("twice.txt", bytesOf("second")),
    };
    const std::string path = writeFile("setup.exe", PackageTest::buildInstaller(manifest, kStubSize));
    DecompressManager package;
    ASSERT_EQ(failure([&](auto& e) { return package.init(e, path.c_str(), kStubSize, kLoadAll); }), "");
    EXPECT_EQ(extract(package, "install.xml").bytes, bytesOf("<header/>"));
    EXPECT_EQ(extract(package, "twice.txt").bytes, bytesOf("second"));
}

// One valid package serves for all the wrong calls, so each error comes from the call and not from
// the data. In the messages code 2 marks an empty alias or an empty file, and -7 a name that was
// not found.
TEST_F(DecompressManagerTest, WrongUseAndMissingNamesAreReported) {
    Pack::PackManifest manifest;
    manifest.entries = {PackageTest::file("install.xml", bytesOf("<x/>"), Pack::BlobKind::Header),
                        PackageTest::file("empty.dat", {})};
    manifest.dataBlob.compression = Pack::BlobCompression::Solid;
    // Makes the builder write an installations region with no entries, so the lookups for "inner"
    // below search a loaded but empty list.
    manifest.writeEmptyInstallationsRegion = true;
    const std::string path = writeFile("setup.exe", PackageTest::buildInstaller(manifest, kStubSize));
    DecompressManager package;
    ASSERT_EQ(failure([&](auto& e) { return package.init(e, path.c_str(), kStubSize, kLoadAll); }), "");

    EXPECT_THAT(extract(package, "").error, HasSubstr("2: Empty alias for decompressing file!"));
    EXPECT_THAT(extract(package, nullptr).error, HasSubstr("Empty alias for decompressing file!"));
    EXPECT_THAT(extract(package, "missing").error,
                HasSubstr("[DecompressManager::extractFile] -7: Could not find requested alias in compressed binary "
                          "(missing)!"));
    // A file of zero bytes can be listed but not extracted: extraction reports an error, while
    // getFileInfo further down succeeds for the same alias and gives size 0. Callers that may meet
    // empty files have to ask for the info first.
    EXPECT_THAT(extract(package, "empty.dat").error, HasSubstr("2: Decompressed file is empty. (size: 0)"));
    EXPECT_FALSE(package.hasAlias(""));
    EXPECT_FALSE(package.hasAlias(nullptr));

    PackageFileEntry entry;
    EXPECT_THAT(failure([&](auto& e) { return package.getFileInfo(e, entry, ""); }),
                HasSubstr("Empty alias for getting file info!"));
    EXPECT_THAT(failure([&](auto& e) { return package.getFileInfo(e, entry, "missing"); }),
                HasSubstr("Could not find alias for file info (missing)!"));
    ASSERT_EQ(failure([&](auto& e) { return package.getFileInfo(e, entry, "empty.dat"); }), "");
    EXPECT_EQ(entry.record.uncompressedSize(), 0);

    int64_t size = 0;
    const uint8_t* data = nullptr;
    PackageInstallationEntry installation;
    EXPECT_FALSE(package.hasInstallation("inner")) << "the region holds no installation";
    EXPECT_THAT(failure([&](auto& e) { return package.extractInstallationFile(e, "inner", size, data, installation); }),
                HasSubstr("-7: Could not find requested installation alias (inner)!"));
    EXPECT_THAT(failure([&](auto& e) { return package.extractInstallationFile(e, "", size, data, installation); }),
                HasSubstr("2: Empty alias for extracting file!"));
}

// Each case gives init one bad argument or one damaged file and expects a message precise enough
// to tell the causes apart.
TEST_F(DecompressManagerTest, InitFailuresNameTheirCause) {
    Pack::PackManifest manifest;
    manifest.entries = {PackageTest::file("install.xml", bytesOf("<x/>"), Pack::BlobKind::Header)};
    Bytes installer = PackageTest::buildInstaller(manifest, kStubSize);
    const std::string sound = writeFile("sound.exe", installer);
    // Flips all eight bits of the sixth byte of the package header, so the value is certain to
    // change. The undamaged bytes were written to sound.exe before this, and the offset cases rely
    // on that.
    installer[kStubSize + 5] ^= 0xff;
    const std::string wrongMagic = writeFile("magic.exe", installer);

    struct Case {
        const char* name;
        std::string file;
        int64_t offset;
        std::string message;
    };
    // The size cases sit right at the limits. Starting 71 bytes before the end leaves one byte
    // less than the 72 the header needs, and an offset of size plus 1 is past the end by one.
    // Offset 0 in the sound file is within bounds but points at the stub, so it fails on the
    // control values instead.
    const Case cases[] = {
        {"no file name", std::string(), 0, "-1: The decompression manager was not initialized properly! (offset: -1)"},
        {"missing file", "C:\\packages\\none.exe", 0,
         "[DecompressManager::init] -6: Failed reading input file: C:\\packages\\none.exe | "},
        {"a header cut short", sound, int64_t(installer.size()) - 71,
         "-4: The package at offset " + std::to_string(installer.size() - 71) + " is cut short: the file of " +
             std::to_string(installer.size()) + " bytes holds 71 bytes behind the offset, and the package header "
                                                "needs 72!"},
        {"offset past the end", sound, int64_t(installer.size()) + 1,
         "-4: The supplied file offset " + std::to_string(installer.size() + 1) + " is bigger than the file size " +
             std::to_string(installer.size()) + "!"},
        {"wrong magic", wrongMagic, kStubSize, "-3: Binary header control values mismatch!"},
        {"offset at the stub", sound, 0, "Binary header control values mismatch!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecompressManager package;
        EXPECT_THAT(failure([&](auto& e) { return package.init(e, c.file.c_str(), c.offset, kLoadAll); }),
                    HasSubstr(c.message));
        // A manager whose init failed must still accept questions and answer "not found", rather
        // than need a check before each call.
        EXPECT_FALSE(package.hasAlias("install.xml"));
    }
}

// One row of the table below. The fault is planted in the blob named here, while compression
// applies to both blobs. The defaults at the end let rows that fail in init leave out the
// extraction part.
struct FaultCase {
    Pack::PackageFault fault;
    Pack::BlobKind blob;
    Pack::BlobCompression compression;
    std::string initMessage;      // "" when init succeeds
    const char* alias = nullptr;  // then this extraction fails ...
    std::string extractMessage = {}; // ... with this
};

TEST_F(DecompressManagerTest, EveryMalformedPackageFailsCleanly) {
    using Pack::BlobCompression;
    using Pack::BlobKind;
    using Pack::PackageFault;
    // Messages with numbers follow from the layout: HeaderCutShort leaves 36 header bytes behind
    // the 4096 stub bytes, so the file has 4132. The DuplicateCycle rows have an empty init
    // message because a cycle is only noticed when an alias is followed, not when the tables are
    // loaded.
    const FaultCase cases[] = {
        {PackageFault::RecordSizeLies, BlobKind::Data, BlobCompression::Plain,
         "[DecompressHelpers::readCompressHeaders] -4: Stored size"},
        {PackageFault::RecordSizeLies, BlobKind::Header, BlobCompression::Solid, "of the record of \"install.xml\" at "
                                                                                 "offset 0 leaves the blob"},
        {PackageFault::TruncatedBlob, BlobKind::Data, BlobCompression::Plain, "-3: Truncated package: the blob at"},
        {PackageFault::TruncatedBlob, BlobKind::Header, BlobCompression::Solid, "Truncated package"},
        {PackageFault::StripeNegativeOffset, BlobKind::Data, BlobCompression::Solid,
         "-23: Uncompressed offset is negative (corrupted header - 0)"},
        {PackageFault::StripeNegativeSize, BlobKind::Data, BlobCompression::Solid,
         "-30: Stripe size is negative or its range overflows (corrupted header - 1)"},
        {PackageFault::StripeOffsetOutsideBlob, BlobKind::Header, BlobCompression::Solid,
         "-27: Decompressor (chunk 1): Seeking compressed offset failed (Error: -12)"},
        {PackageFault::StripeSizeOutsideBlob, BlobKind::Data, BlobCompression::Solid,
         "-28: Decompressor (chunk 1): Reading compressed data failed (Error: -11)"},
        {PackageFault::SolidSizeMismatch, BlobKind::Header, BlobCompression::Solid,
         "-4: Uncompressed size"},
        {PackageFault::InstallationSizeLeavesRegion, BlobKind::Data, BlobCompression::Solid,
         "[DecompressManager::extractInstallations] -3: Installation \"inner\" claims"},
        {PackageFault::HeaderCutShort, BlobKind::Data, BlobCompression::Solid,
         "-4: The package at offset 4096 is cut short: the file of 4132 bytes holds 36 bytes behind the offset"},
        {PackageFault::DuplicateCycle, BlobKind::Data, BlobCompression::Solid, "", "notice.txt",
         "-8: The duplicates of alias notice.txt lead back to themselves!"},
        {PackageFault::DuplicateCycle, BlobKind::Header, BlobCompression::Plain, "", "logo2.png",
         "lead back to themselves"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(Pack::faultName(c.fault) + (c.blob == BlobKind::Header ? " in the header blob" : " in the data blob"));
        // Two stripes give the Solid rows a second chunk, which the messages that name chunk 1
        // depend on.
        Pack::PackManifest manifest = featureManifest(c.compression, 2);
        Pack::PackageFaults faults(c.fault, c.blob);
        const std::string path = writeFile("faulty.exe", PackageTest::buildInstaller(manifest, kStubSize, &faults));
        DecompressManager package;
        const std::string initError = failure([&](auto& e) { return package.init(e, path.c_str(), kStubSize, kLoadAll); });
        if (c.initMessage.empty()) {
            ASSERT_EQ(initError, "");
            EXPECT_THAT(extract(package, c.alias).error, HasSubstr(c.extractMessage));
            // The same call is made twice to show that a failed extraction leaves nothing behind
            // that changes the next answer, such as an entry still marked as visited.
            EXPECT_THAT(extract(package, c.alias).error, HasSubstr(c.extractMessage)) << "and again";
        } else {
            EXPECT_THAT(initError, HasSubstr(c.initMessage));
        }
    }
}

// Loading is not all or nothing: a blob that fails stays empty, and what was loaded before it
// stays usable.
TEST_F(DecompressManagerTest, AFailedBlobLeavesTheTablesLoadedBeforeIt) {
    Pack::PackManifest manifest = featureManifest(Pack::BlobCompression::Solid, 2);
    // With no blob named, the fault goes into the data blob, which is why the header-only init
    // below still succeeds.
    Pack::PackageFaults faults(Pack::PackageFault::StripeSizeOutsideBlob);
    const std::string path = writeFile("setup.exe", PackageTest::buildInstaller(manifest, kStubSize, &faults));
    DecompressManager package;
    ASSERT_EQ(failure([&](auto& e) { return package.init(e, path.c_str(), kStubSize, FileManager::kLoadHeaderTable); }),
              "");
    // The flags ask for the header table again, and the call fails on the data blob. The pattern
    // starts at the bracket, so it checks the error code without tying the test to the method that
    // reports it.
    EXPECT_THAT(failure([&](auto& e) { return package.init(e, nullptr, 0, kLoadAll); }), HasSubstr("] -28: "));
    EXPECT_EQ(extract(package, "install.xml").bytes, bytesOf("<TarvoGroupInstallation/>"));
    EXPECT_FALSE(package.hasAlias("readme.txt")) << "the failed data blob answers \"not found\"";
    EXPECT_EQ(package.getDataTable().entries.count, 0);
}

TEST_F(DecompressManagerTest, InstallationsRegionBeyondTheFileIsTruncated) {
    Pack::PackManifest manifest = featureManifest(Pack::BlobCompression::Plain, 1);
    Bytes installer = PackageTest::buildInstaller(manifest, kStubSize);
    // Reads the real header back from the built bytes to find the installations region, so the
    // test need not know how long the blobs before it are.
    PackageFormat::PackageHeader header;
    std::memcpy(header.bytes, installer.data() + kStubSize, sizeof header.bytes);
    const std::size_t region = kStubSize + std::size_t(header.installationsOffset());
    // The region claims far more than the file holds after it.
    PackageFormat::putI64(installer, region + PackageFormat::installationsFollowingSize, int64_t(1) << 40);
    // Each state of the buffer goes to a file of its own before the next edit, so the three files
    // differ although one buffer is reused. The size claimed here is 1 shifted left by 40, the
    // 1099511627776 in the message.
    const std::string huge = writeFile("huge.exe", installer);
    PackageFormat::putI64(installer, region + PackageFormat::installationsFollowingSize, -5);
    const std::string negative = writeFile("negative.exe", installer);
    // Ends the file inside the installations header, 20 bytes into its 44, so reading fails before
    // the claimed size can matter. The -5 still in the buffer therefore has no effect on this
    // case.
    installer.resize(region + 20);
    const std::string cut = writeFile("cut.exe", installer);
    for (const auto& [file, message] : {std::pair{huge, "Truncated package: the installations region claims 1099511627776"},
                                        std::pair{negative, "the installations region claims -5 bytes"},
                                        std::pair{cut, "-6: Failed to read in stream. | [DecompressManager::"
                                                       "extractInstallations] -3: Truncated package: the "
                                                       "installations header ends after 20 of 44 bytes"}}) {
        // The lambda captures this plain variable, because a structured binding cannot be captured
        // before C++20.
        const std::string path = file;
        DecompressManager package;
        EXPECT_THAT(failure([&](auto& e) { return package.init(e, path.c_str(), kStubSize, kLoadAll); }),
                    HasSubstr(message));
    }
}

} // namespace
