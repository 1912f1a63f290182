#include "tools/pack/InstallationsRegion.h"

#include "package/PackageFormat.h"
#include "tools/pack/RecordSequence.h"

#include <algorithm>

namespace Pack {

namespace {

bool isPackage(std::span<const uint8_t> bytes) {
    return bytes.size() >= PackageFormat::packageHeaderSize &&
           std::equal(PackageFormat::packageMagic.begin(), PackageFormat::packageMagic.end(), bytes.begin());
}

bool checkInstallation(const EmbeddedInstallation& installation, std::string& error) {
    if (installation.name.empty()) {
        error = "an embedded installation has an empty name";
        return false;
    }
    if (!isPackage(installation.package)) {
        error = "embedded installation \"" + installation.name + "\" does not begin with a package header";
        return false;
    }
    return true;
}

} // namespace

bool writeInstallationsRegion(std::span<const EmbeddedInstallation> installations, InstallationsRegion& region,
                              std::string& error) {
    region = InstallationsRegion{};
    if (installations.size() > 0xffffffffu) {
        error = "too many embedded installations";
        return false;
    }
    region.bytes.resize(PackageFormat::installationsHeaderSize, 0);
    for (const EmbeddedInstallation& installation : installations) {
        if (!checkInstallation(installation, error)) {
            return false;
        }
        const std::size_t position = region.bytes.size();
        region.bytes.resize(position + PackageFormat::installationRecordSize, 0);
        const std::span<uint8_t> record(region.bytes.data() + position, PackageFormat::installationRecordSize);
        if (!putTextField(record, PackageFormat::installationName, PackageFormat::installationNameWidth, installation.name,
                          "installation name", error)) {
            return false;
        }
        PackageFormat::putI64(record, PackageFormat::installationDataSize, int64_t(installation.package.size()));
        region.recordPositions.push_back(position);
        region.packagePositions.push_back(region.bytes.size());
        PackageFormat::append(region.bytes, installation.package);
    }
    PackageFormat::putU32(region.bytes, PackageFormat::installationsCount, uint32_t(installations.size()));
    PackageFormat::putI64(region.bytes, PackageFormat::installationsFollowingSize,
                   int64_t(region.bytes.size() - PackageFormat::installationsHeaderSize));
    return true;
}

} // namespace Pack
