#include "package/PackageOffsetMarker.h"

#include <cstring>

#include "package/PackageFormat.h"

namespace {

// The field the packaging step finds and patches in the executable file. Volatile, so that every read
// looks at the bytes the file carries instead of the value the compiler saw.
volatile uint8_t packageOffsetMarker[PackageFormat::offsetMarkerSize] = {
    '_', 'B', 'I', 'N', 'A', 'R', 'Y', 'I', 'M', 'A', 'G', 'E', 'O', 'F', 'F', 'S', 'E', 'T', '_', 0};

void copyOwnMarker(uint8_t (&field)[PackageFormat::offsetMarkerSize]) {
    for (std::size_t i = 0; i < PackageFormat::offsetMarkerSize; ++i)
        field[i] = packageOffsetMarker[i];
}

} // namespace

bool isOffsetMarkerPatched(const uint8_t* field) {
    return std::memcmp(field, PackageFormat::offsetMarkerHead.data(), PackageFormat::offsetMarkerHead.size()) != 0;
}

PatchedBinaryOffset readOffsetMarker(const uint8_t* field) {
    if (!isOffsetMarkerPatched(field))
        return {};
    return {1, PackageFormat::getU32(std::span<const uint8_t>(field, PackageFormat::offsetMarkerSize), 0)};
}

bool isBinaryOffsetPatched() {
    uint8_t field[PackageFormat::offsetMarkerSize];
    copyOwnMarker(field);
    return isOffsetMarkerPatched(field);
}

PatchedBinaryOffset getPatchedBinaryOffset() {
    uint8_t field[PackageFormat::offsetMarkerSize];
    copyOwnMarker(field);
    return readOffsetMarker(field);
}

PackageSource choosePackageSource(bool installationFileGiven, int32_t binaryOffset, const PatchedBinaryOffset& marker) {
    if (installationFileGiven)
        return {PackageSourceKind::CommandLineFile, binaryOffset, false};
    if (marker.present)
        return {PackageSourceKind::OwnExecutable, int64_t(marker.offset), true};
    return {};
}
