#include "tools/pack/InstallationsRegion.h"

#include "package/PackageFormat.h"
#include "tools/pack/EntryContents.h"
#include "tools/pack/RecordSequence.h"

#include <array>

#include <algorithm>

namespace Pack {

namespace {

// An embedded package is copied this much at a time.
constexpr uint64_t kCopyPiece = 1 << 20;

bool isPackage(const EmbeddedInstallation& installation, std::string& error) {
    std::array<uint8_t, PackageFormat::packageHeaderSize> header{};
    if (packageSize(installation) < header.size()) {
        return false;
    }
    return readPackage(installation, 0, header, error) &&
           std::equal(PackageFormat::packageMagic.begin(), PackageFormat::packageMagic.end(), header.begin());
}

bool checkInstallation(const EmbeddedInstallation& installation, std::string& error) {
    if (installation.name.empty()) {
        error = "an embedded installation has an empty name";
        return false;
    }
    if (!isPackage(installation, error)) {
        if (error.empty()) {
            error = "embedded installation \"" + installation.name + "\" does not begin with a package header";
        }
        return false;
    }
    return true;
}

bool copyPackage(const EmbeddedInstallation& installation, PackOutput& output, std::string& error) {
    const uint64_t size = packageSize(installation);
    if (!installation.file) {
        return output.append(installation.package, error);
    }
    std::vector<uint8_t> piece(std::size_t(std::min(size, kCopyPiece)));
    for (uint64_t offset = 0; offset < size; offset += piece.size()) {
        const std::span<uint8_t> part = std::span<uint8_t>(piece).first(std::size_t(std::min<uint64_t>(piece.size(), size - offset)));
        if (!readPackage(installation, offset, part, error) || !output.append(part, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool appendInstallationsRegion(std::span<const EmbeddedInstallation> installations, PackOutput& output,
                               InstallationsRegion& region, std::string& error) {
    region = InstallationsRegion{};
    if (installations.size() > 0xffffffffu) {
        error = "too many embedded installations";
        return false;
    }
    for (const EmbeddedInstallation& installation : installations) {
        if (!checkInstallation(installation, error)) {
            return false;
        }
    }
    const uint64_t start = output.size();
    std::array<uint8_t, PackageFormat::installationsHeaderSize> header{};
    if (!output.append(header, error)) {
        return false;
    }
    for (const EmbeddedInstallation& installation : installations) {
        std::array<uint8_t, PackageFormat::installationRecordSize> record{};
        if (!putTextField(record, PackageFormat::installationName, PackageFormat::installationNameWidth, installation.name,
                          "installation name", error)) {
            return false;
        }
        PackageFormat::putI64(record, PackageFormat::installationDataSize, int64_t(packageSize(installation)));
        region.recordPositions.push_back(std::size_t(output.size() - start));
        region.packagePositions.push_back(std::size_t(output.size() - start) + record.size());
        if (!output.append(record, error) || !copyPackage(installation, output, error)) {
            return false;
        }
    }
    PackageFormat::putU32(header, PackageFormat::installationsCount, uint32_t(installations.size()));
    PackageFormat::putI64(header, PackageFormat::installationsFollowingSize,
                          int64_t(output.size() - start - PackageFormat::installationsHeaderSize));
    return output.overwrite(start, header, error);
}

bool writeInstallationsRegion(std::span<const EmbeddedInstallation> installations, InstallationsRegion& region,
                              std::string& error) {
    std::vector<uint8_t> bytes;
    MemoryOutput output(bytes);
    if (!appendInstallationsRegion(installations, output, region, error)) {
        region = InstallationsRegion{};
        return false;
    }
    region.bytes = std::move(bytes);
    return true;
}

} // namespace Pack
