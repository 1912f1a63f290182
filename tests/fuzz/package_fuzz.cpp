// Fuzzes the package reader: any bytes as an installer file whose package starts at offset 0. The header
// blob is loaded first, then the data blob and the installations region, as the installer loads them;
// every alias found is looked up and extracted, every embedded installation extracted and read as a
// package of its own (one level deep), and the checksum trailer searched and checked. Whatever is handed
// out lies inside the reader's memory and keeps to the sizes its record claims.
#include <cstddef>
#include <cstdint>
#include <string>

#include "package/DecompressManager.h"
#include "package/InstallerChecksum.h"
#include "tests/fuzz/support/FuzzMachine.h"

namespace {

using FuzzSupport::check;
using KUtils::ErrorRecord;

constexpr uint32_t kLoadRest = FileManager::kLoadDataTable | FileManager::kLoadInstallations;
constexpr uint32_t kLoadAll = FileManager::kLoadHeaderTable | kLoadRest;

void extractEvery(DecompressManager& package, const PackageFileTable& table) {
    for (int32_t i = 0; i < table.entries.count; ++i) {
        const std::string alias(table.entries[i].record.alias());
        ErrorRecord* error = nullptr;
        PackageFileEntry info;
        const bool found = package.getFileInfo(error, info, alias.c_str()) == nullptr;
        KUtils::releaseError(error);
        check(found == package.hasAlias(alias.c_str()));
        int64_t size = -1;
        InstallerFileUtils::FileData data;
        PackageFileEntry entry;
        if (package.extractFile(error, alias.c_str(), size, data, entry) == nullptr) {
            check(data && size >= 0 && data[size] == '\0');
            check(size <= entry.record.uncompressedSize() + (table.storedRaw ? 0 : 1024));
        }
        KUtils::releaseError(error);
    }
}

void readPackage(const std::string& path, int64_t offset, int depth) {
    DecompressManager package;
    ErrorRecord* error = nullptr;
    // The installer's own package is loaded in two steps, a nested one at once.
    const bool opened =
        package.init(error, path.c_str(), offset, depth == 0 ? FileManager::kLoadHeaderTable : kLoadAll) == nullptr;
    KUtils::releaseError(error);
    error = nullptr;
    if (!opened)
        return;
    if (depth == 0)
        package.init(error, nullptr, 0, kLoadRest);
    KUtils::releaseError(error);
    extractEvery(package, package.getHeaderTable());
    extractEvery(package, package.getDataTable());

    const PackageInstallationTable& installations = package.getInstallationsTable();
    for (int32_t i = 0; i < installations.entries.count; ++i) {
        const std::string name(installations.entries[i].record.name());
        int64_t size = -1;
        const uint8_t* data = nullptr;
        PackageInstallationEntry entry;
        error = nullptr;
        if (package.extractInstallationFile(error, name.c_str(), size, data, entry) == nullptr) {
            const uint8_t* blob = installations.blob.get();
            check(size >= 0 && data >= blob && data + size <= blob + installations.blobSize);
            if (depth == 0)
                readPackage(path,
                            offset + package.getPackageHeader().installationsOffset() +
                                int64_t(PackageFormat::installationsHeaderSize) + entry.position,
                            depth + 1);
        }
        KUtils::releaseError(error);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzMachine machine("package-fuzz");
    const std::string path = machine.writeFile("setup.exe", data, size);
    readPackage(path, 0, 0);

    InstallerChecksumTrailer trailer;
    if (findInstallerChecksumTrailer(path.c_str(), 0, trailer)) {
        check(trailer.rangeStart >= 0 && trailer.rangeStart < trailer.markerPosition);
        check(trailer.markerPosition + int64_t(trailer.marker.size() + PackageFormat::trailerDigestSize) <=
              int64_t(size));
        // Without a trailer the check answers false before it hashes anything.
        verifyInstallerChecksum(path.c_str(), 0);
    }
    return 0;
}
