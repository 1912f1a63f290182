#include "tools/pack/InstallationsRegion.h"

#include "tools/pack/PackFormat.h"
#include "tools/pack/RecordSequence.h"

#include <algorithm>

namespace Pack {

namespace {

bool isPackage(std::span<const uint8_t> bytes) {
    return bytes.size() >= Format::packageHeaderSize &&
           std::equal(Format::packageMagic.begin(), Format::packageMagic.end(), bytes.begin());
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
    region.bytes.resize(Format::installationsHeaderSize, 0);
    for (const EmbeddedInstallation& installation : installations) {
        if (!checkInstallation(installation, error)) {
            return false;
        }
        const std::size_t position = region.bytes.size();
        region.bytes.resize(position + Format::installationRecordSize, 0);
        const std::span<uint8_t> record(region.bytes.data() + position, Format::installationRecordSize);
        if (!putTextField(record, Format::installationName, Format::installationNameWidth, installation.name,
                          "installation name", error)) {
            return false;
        }
        Format::putI64(record, Format::installationDataSize, int64_t(installation.package.size()));
        region.recordPositions.push_back(position);
        region.packagePositions.push_back(region.bytes.size());
        Format::append(region.bytes, installation.package);
    }
    Format::putU32(region.bytes, Format::installationsCount, uint32_t(installations.size()));
    Format::putI64(region.bytes, Format::installationsFollowingSize,
                   int64_t(region.bytes.size() - Format::installationsHeaderSize));
    return true;
}

} // namespace Pack
