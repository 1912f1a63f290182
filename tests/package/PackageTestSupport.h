// Helpers of the package reader's tests: entries and manifests for the package builder, a stub executable,
// and a machine fixture that writes installer files to its drive C: for the reader to open.
#pragma once

#include "core/ErrorChain.h"
#include "core/PStream.h"
#include "package/Md5.h"
#include "tests/support/TemporaryMachine.h"
#include "tools/pack/InstallerStub.h"
#include "tools/pack/PackageBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace PackageTest {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The text of an error chain ("" for none), which is released.
inline std::string takeText(KUtils::ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = error && PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

// Deterministic bytes that do not compress.
inline Bytes noise(std::size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return bytes;
}

inline Pack::PackEntry file(const std::string& alias, Bytes data, Pack::BlobKind blob = Pack::BlobKind::Data,
                            const std::string& sourceName = {}) {
    Pack::PackEntry entry;
    entry.alias = alias;
    entry.sourceName = sourceName;
    entry.data = std::move(data);
    entry.blob = blob;
    return entry;
}

inline Pack::PackEntry duplicate(const std::string& alias, const std::string& of,
                                 Pack::BlobKind blob = Pack::BlobKind::Data) {
    Pack::PackEntry entry;
    entry.alias = alias;
    entry.duplicateOf = of;
    entry.blob = blob;
    return entry;
}

// A stub executable: filler, the capability texts, the unpatched offset marker, more filler.
inline Bytes makeStub(std::size_t size = 4096) {
    Bytes stub(size, 0x90);
    std::size_t at = 64;
    for (Pack::StubCapability capability :
         {Pack::StubCapability::SolidBlobs, Pack::StubCapability::V2SumTrailer, Pack::StubCapability::V3SumTrailer}) {
        const std::string_view text = Pack::capabilityText(capability);
        std::copy(text.begin(), text.end(), stub.begin() + std::ptrdiff_t(at));
        at += text.size() + 1;
    }
    const auto marker = Pack::unpatchedOffsetMarker();
    std::copy(marker.begin(), marker.end(), stub.begin() + std::ptrdiff_t(at + 16));
    return stub;
}

inline Bytes buildInstaller(const Pack::PackManifest& manifest, std::size_t stubSize = 4096,
                            Pack::BuildStages* stages = nullptr) {
    Bytes installer;
    std::string error;
    EXPECT_TRUE(Pack::buildInstaller(makeStub(stubSize), manifest, installer, error, stages)) << error;
    return installer;
}

inline Bytes buildPackage(const Pack::PackManifest& manifest) {
    Bytes package;
    std::string error;
    EXPECT_TRUE(Pack::buildPackage(manifest, package, error)) << error;
    return package;
}

inline std::string textOf(const uint8_t* data, int64_t size) {
    return std::string(reinterpret_cast<const char*>(data), std::size_t(size));
}

// A machine whose drive C: holds the files a test writes.
class PackageMachine : public TemporaryMachine {
protected:
    // Writes bytes to C:\packages\<name> and gives that Windows path.
    std::string writeFile(const std::string& name, const Bytes& bytes) const {
        writeHostFile("drive_c/packages/" + name, std::string(bytes.begin(), bytes.end()));
        return "C:\\packages\\" + name;
    }
};

// A stream that keeps what is written, and can fail the write after a number of bytes.
class CollectingStream : public PStream {
public:
    explicit CollectingStream(int64_t failAfter = -1) : failAfter_(failAfter) {}
    Bytes bytes;

    ErrorRecord* Open(ErrorRecord*&) override { return nullptr; }
    ErrorRecord* Close(ErrorRecord*&) override { return nullptr; }
    ErrorRecord* Flush(ErrorRecord*&) override { return nullptr; }
    ErrorRecord* Write(ErrorRecord*& error, const void* data, uint32_t count, uint32_t& written) override {
        written = 0;
        if (failAfter_ >= 0 && int64_t(bytes.size()) + count > failAfter_)
            return KUtils::makeError(error, "CollectingStream::Write", -1, "disk full");
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
        written = count;
        return nullptr;
    }
    ErrorRecord* Read(ErrorRecord*& error, void*, uint32_t, uint32_t&) override {
        return KUtils::makeError(error, "CollectingStream::Read", -1, "not readable");
    }
    ErrorRecord* Seek(ErrorRecord*&, int64_t) override { return nullptr; }
    ErrorRecord* SeekOff(ErrorRecord*&, int64_t) override { return nullptr; }
    ErrorRecord* SeekEnd(ErrorRecord*&, int64_t) override { return nullptr; }
    int64_t GetSize() override { return int64_t(bytes.size()); }
    int64_t GetPosition() override { return int64_t(bytes.size()); }
    bool IsEOF() override { return true; }

private:
    int64_t failAfter_;
};

} // namespace PackageTest
