#include "tools/pack/PackageBuilder.h"

#include "package/DecompressManager.h"
#include "package/InstallerChecksum.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/tools/pack/PackageChecker.h"
#include "tests/tools/pack/faults/PackageFaults.h"
#include "tools/pack/EntryContents.h"
#include "tools/pack/OutputFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using PackCheck::Bytes;
using testing::HasSubstr;

constexpr std::size_t kPiece = 1 << 20;   // what one compression worker takes of a stream at a time
constexpr uint32_t kLoadAll =
    FileManager::kLoadHeaderTable | FileManager::kLoadDataTable | FileManager::kLoadInstallations;

// Half text, half noise, so that both deflate's matches and its stored runs cross the pieces' edges.
Bytes contents(std::size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = (i / 65536) % 2 ? uint8_t("packed line, "[i % 13]) : uint8_t(seed >> 16);
    }
    return bytes;
}

std::string chainText(KUtils::ErrorRecord*& chain) {
    PString* text = KUtils::getErrorText(chain);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(chain);
    return result;
}

class StreamedInstallerTest : public TemporaryMachine {
protected:
    // A payload file in C:\payload, as the packer describes it: its contents stay in the file, and its
    // digest is read first or left to the writing.
    Pack::PackEntry payloadFile(const std::string& alias, const Bytes& bytes, bool digestFirst) {
        writeHostFile("drive_c/payload/" + alias, std::string(bytes.begin(), bytes.end()));
        Pack::PackEntry entry;
        entry.alias = alias;
        entry.file.emplace();
        std::string error;
        const std::string path = "C:\\payload\\" + alias;
        EXPECT_TRUE(digestFirst ? Pack::describeFile(path, *entry.file, error)
                                : Pack::describeFileSize(path, *entry.file, error))
            << error;
        return entry;
    }

    // The description in the header blob, files of sizes around the pieces' edges in the data blob (every
    // other one with its digest left to the writing), and a duplicate of one of them.
    Pack::PackManifest manifest(Pack::BlobCompression compression, const std::vector<std::size_t>& sizes) {
        Pack::PackManifest made;
        Pack::PackEntry description = payloadFile("install.xml", PackCheck::bytesOf("<TarvoGroupInstallation/>"), true);
        description.blob = Pack::BlobKind::Header;
        made.entries.push_back(std::move(description));
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            made.entries.push_back(payloadFile("file" + std::to_string(i), contents(sizes[i], uint32_t(i)), i % 2 == 0));
            expected_["file" + std::to_string(i)] = contents(sizes[i], uint32_t(i));
        }
        Pack::PackEntry copy;
        copy.alias = "copy";
        copy.duplicateOf = "file1";
        made.entries.push_back(copy);
        expected_["copy"] = expected_["file1"];
        expected_["install.xml"] = PackCheck::bytesOf("<TarvoGroupInstallation/>");
        made.dataBlob.compression = compression;
        made.dataBlob.stripes = compression == Pack::BlobCompression::Solid ? 3 : 1;
        return made;
    }

    bool stream(const Pack::PackManifest& manifest, const std::string& target, std::string& error) {
        std::filesystem::create_directories(host("drive_c/out"));
        Pack::PartialOutputFile output;
        return output.open(target, {}, error) && Pack::writeInstaller(stub_, manifest, output, error) &&
               output.commit(error);
    }

    // Every alias through the installer's own reader, with the digest its record carries.
    void expectReadBack(const std::string& path) {
        ASSERT_TRUE(verifyInstallerChecksum(path.c_str(), uint32_t(stub_.size())));
        DecompressManager reader;
        KUtils::ErrorRecord* chain = nullptr;
        ASSERT_EQ(reader.init(chain, path.c_str(), int64_t(stub_.size()), kLoadAll), nullptr) << chainText(chain);
        for (const auto& [alias, bytes] : expected_) {
            int64_t size = -1;
            InstallerFileUtils::FileData data;
            uint8_t digest[MD5::digestSize] = {};
            ASSERT_EQ(reader.extractFileWithDigest(chain, alias.c_str(), size, data, digest), nullptr)
                << alias << ": " << chainText(chain);
            EXPECT_EQ(Bytes(data.get(), data.get() + size), bytes) << alias;
            const MD5::Digest wanted = MD5::digest(std::span<const uint8_t>(bytes));
            EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), digest)) << alias;
        }
    }

    Bytes stub_ = PackCheck::makeStub();
    std::map<std::string, Bytes> expected_;
};

TEST_F(StreamedInstallerTest, ReadsBackThroughTheInstallersReaderPlainAndSolid) {
    const std::vector<std::size_t> sizes{0, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece + 3, 5000};
    for (const auto compression : {Pack::BlobCompression::Plain, Pack::BlobCompression::Solid}) {
        SCOPED_TRACE(compression == Pack::BlobCompression::Plain ? "plain" : "solid");
        expected_.clear();
        std::string error;
        ASSERT_TRUE(stream(manifest(compression, sizes), "C:\\out\\setup.exe", error)) << error;
        if (compression == Pack::BlobCompression::Solid)
            expected_.erase("file0");   // the reader refuses an empty file of a solid blob, however it was written
        expectReadBack("C:\\out\\setup.exe");
    }
}

TEST_F(StreamedInstallerTest, EqualsTheWholeBuildInMemoryWhenEveryStreamIsOnePiece) {
    // In memory through the build stages, the record sequence and the solid blob are built whole with
    // zlib's one-call compression: the reference for the streamed layout.
    const std::vector<std::size_t> sizes{0, 1, 70000, kPiece};
    for (const auto compression : {Pack::BlobCompression::Plain, Pack::BlobCompression::Solid}) {
        SCOPED_TRACE(compression == Pack::BlobCompression::Plain ? "plain" : "solid");
        Pack::PackManifest made = manifest(compression, sizes);
        // A solid stripe of the data blob is larger than a piece only when it holds more than this.
        made.dataBlob.stripes = compression == Pack::BlobCompression::Solid ? 4 : 1;
        made.trailers = {Pack::TrailerKind::Md5Sum, Pack::TrailerKind::V3Sum};
        std::string error;
        ASSERT_TRUE(stream(made, "C:\\out\\setup.exe", error)) << error;
        Pack::PackageFaults noFault(Pack::PackageFault::None);
        Bytes whole;
        ASSERT_TRUE(Pack::buildInstaller(stub_, made, whole, error, &noFault)) << error;
        const std::string streamed = readHostFile("drive_c/out/setup.exe");
        EXPECT_TRUE(streamed == std::string(whole.begin(), whole.end()));
    }
}

TEST_F(StreamedInstallerTest, AFailureMidwayLeavesTheTargetAsItWasAndNoPartialFile) {
    struct Case {
        const char* what;
        void (*change)(const std::string& hostFile);
        const char* error;
    };
    const Case cases[] = {
        {"removed", [](const std::string& file) { std::filesystem::remove(file); }, "cannot read C:\\payload\\file3"},
        {"cut short", [](const std::string& file) { std::filesystem::resize_file(file, 10); },
         "cannot read C:\\payload\\file3: it became shorter while it was packed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeHostFile("drive_c/out/setup.exe", "the installer of before");
        const Pack::PackManifest made = manifest(Pack::BlobCompression::Plain, {10, 3 * kPiece, 10, 3 * kPiece});
        // The payload changes after it was described, while the installer is being written.
        c.change(host("drive_c/payload/file3"));
        std::string error;
        EXPECT_FALSE(stream(made, "C:\\out\\setup.exe", error));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_EQ(readHostFile("drive_c/out/setup.exe"), "the installer of before");
        EXPECT_FALSE(hostExists("drive_c/out/setup.exe.partial"));
    }
}

} // namespace
