#include "tests/tools/pack/PackageChecker.h"

#include "package/Md5.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace PackCheck {

namespace {

constexpr uint8_t magic[12] = {0xab, 0x72, 0x1f, 0x32, 0xad, 0xb1, 0x9e, 0x48, 0x12, 0xf3, 0xda, 0x6b};
constexpr std::size_t recordSize = 616;
constexpr std::size_t installationRecordSize = 568;

bool allZero(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

std::string text(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return std::string(field.begin(), end);
}

bool inflateExactly(std::span<const uint8_t> stream, std::size_t size, Bytes& out, std::string& error) {
    out.assign(size + 1, 0);  // one spare byte, so that a longer stream shows
    uLongf produced = uLongf(out.size());
    const int result = uncompress(out.data(), &produced, stream.data(), uLong(stream.size()));
    if (result != Z_OK || produced != size) {
        error = "zlib stream does not inflate to " + std::to_string(size) + " bytes (result " +
                std::to_string(result) + ", produced " + std::to_string(produced) + ")";
        return false;
    }
    out.resize(size);
    return true;
}

bool rangesOverlap(int64_t a, int64_t aSize, int64_t b, int64_t bSize) {
    return a < b + bSize && b < a + aSize;
}

bool readBlob(std::span<const uint8_t> file, std::size_t position, int64_t size, BlobView& blob,
              std::string& error) {
    if (size <= 0 || position + std::size_t(size) > file.size()) {
        error = "blob at " + std::to_string(position) + " of " + std::to_string(size) + " bytes leaves the file";
        return false;
    }
    blob.present = true;
    blob.stored.assign(file.begin() + std::ptrdiff_t(position), file.begin() + std::ptrdiff_t(position + size));
    blob.solid = isSolidBlob(blob.stored);
    if (blob.solid) {
        if (!readStripes(blob.stored, blob.stripes, error) || !inflateSolid(blob.stored, blob.sequence, error)) {
            return false;
        }
    } else {
        blob.sequence = blob.stored;
    }
    return readRecords(blob.sequence, blob.solid, blob.records, error);
}

bool readRegion(std::span<const uint8_t> file, std::size_t region, PackageView& view, std::string& error) {
    if (region + 44 > file.size()) {
        error = "installations header leaves the file";
        return false;
    }
    view.hasRegion = true;
    view.installationCount = u32(file, region);
    view.regionFollowingSize = i64(file, region + 4);
    const std::size_t start = region + 44;
    const std::size_t end = start + std::size_t(view.regionFollowingSize);
    if (view.regionFollowingSize < 0 || end > file.size() || !allZero(file.subspan(region + 12, 32))) {
        error = "installations header: bad size or reserved bytes";
        return false;
    }
    std::size_t p = start;
    for (uint32_t i = 0; i < view.installationCount; ++i) {
        if (p + installationRecordSize > end) {
            error = "installation record " + std::to_string(i) + " leaves the region";
            return false;
        }
        InstallationView installation;
        installation.reservedIsZero = allZero(file.subspan(p, 300));
        installation.name = text(file.subspan(p + 300, 260));
        installation.size = i64(file, p + 560);
        installation.packageOffset = p + installationRecordSize;
        if (installation.size < 0 || installation.packageOffset + std::size_t(installation.size) > end) {
            error = "installation " + std::to_string(i) + " data leaves the region";
            return false;
        }
        p = installation.packageOffset + std::size_t(installation.size);
        view.installations.push_back(installation);
    }
    if (p != end) {
        error = "installations region size differs from its records";
        return false;
    }
    view.end = end;
    return true;
}

} // namespace

uint32_t u32(std::span<const uint8_t> bytes, std::size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | bytes[offset + std::size_t(i)];
    }
    return value;
}

int64_t i64(std::span<const uint8_t> bytes, std::size_t offset) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | bytes[offset + std::size_t(i)];
    }
    return int64_t(value);
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

bool readHeader(std::span<const uint8_t> file, std::size_t offset, HeaderFields& header, std::string& error) {
    if (offset + 72 > file.size()) {
        error = "package header leaves the file";
        return false;
    }
    const std::span<const uint8_t> bytes = file.subspan(offset, 72);
    if (!std::equal(std::begin(magic), std::end(magic), bytes.begin())) {
        error = "bad package magic";
        return false;
    }
    header.dataExpandedSize = i64(bytes, 12);
    header.dataStoredSize = i64(bytes, 20);
    header.dataFileCount = u32(bytes, 28);
    header.flags = u32(bytes, 32);
    header.headerExpandedSize = u32(bytes, 36);
    header.headerStoredSize = int32_t(u32(bytes, 40));
    header.headerFileCount = u32(bytes, 44);
    header.installationsOffset = i64(bytes, 48);
    header.reservedIsZero = allZero(bytes.subspan(56, 16));
    return true;
}

bool isSolidBlob(std::span<const uint8_t> blob) {
    return blob.size() >= 20 && std::memcmp(blob.data(), "SolidHD", 8) == 0 && u32(blob, 8) == 100 &&
           u32(blob, 12) == 0x20121111 && u32(blob, 16) >= 1 && u32(blob, 16) <= 256;
}

bool readStripes(std::span<const uint8_t> blob, std::vector<Stripe>& stripes, std::string& error) {
    stripes.clear();
    const uint32_t count = u32(blob, 16);
    if (blob.size() < 20 + 32 * std::size_t(count)) {
        error = "stripe table leaves the blob";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const std::size_t d = 20 + 32 * std::size_t(i);
        stripes.push_back({i64(blob, d), i64(blob, d + 8), i64(blob, d + 16), i64(blob, d + 24)});
    }
    return true;
}

bool inflateSolid(std::span<const uint8_t> blob, Bytes& contents, std::string& error) {
    std::vector<Stripe> stripes;
    if (!readStripes(blob, stripes, error)) {
        return false;
    }
    const int64_t tableEnd = int64_t(20 + 32 * stripes.size());
    int64_t total = 0;
    int64_t sum = 0;
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        const Stripe& s = stripes[i];
        if (s.uncompressedOffset < 0 || s.uncompressedSize <= 0 || s.compressedOffset < tableEnd ||
            s.compressedSize <= 0 || s.compressedOffset + s.compressedSize > int64_t(blob.size())) {
            error = "stripe " + std::to_string(i) + " lies outside its blob";
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const Stripe& t = stripes[j];
            if (rangesOverlap(s.uncompressedOffset, s.uncompressedSize, t.uncompressedOffset, t.uncompressedSize) ||
                rangesOverlap(s.compressedOffset, s.compressedSize, t.compressedOffset, t.compressedSize)) {
                error = "stripes " + std::to_string(j) + " and " + std::to_string(i) + " overlap";
                return false;
            }
        }
        total = std::max(total, s.uncompressedOffset + s.uncompressedSize);
        sum += s.uncompressedSize;
    }
    if (sum != total) {
        error = "stripes leave a gap";
        return false;
    }
    contents.assign(std::size_t(total), 0);
    Bytes piece;
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        const Stripe& s = stripes[i];
        if (!inflateExactly(blob.subspan(std::size_t(s.compressedOffset), std::size_t(s.compressedSize)),
                            std::size_t(s.uncompressedSize), piece, error)) {
            error = "stripe " + std::to_string(i) + ": " + error;
            return false;
        }
        std::copy(piece.begin(), piece.end(), contents.begin() + std::ptrdiff_t(s.uncompressedOffset));
    }
    return true;
}

bool readRecords(std::span<const uint8_t> sequence, bool solid, std::vector<Record>& records, std::string& error) {
    records.clear();
    std::size_t p = 0;
    while (true) {
        if (p + recordSize > sequence.size()) {
            error = "record walk overflows the blob at " + std::to_string(p);
            return false;
        }
        const std::span<const uint8_t> bytes = sequence.subspan(p, recordSize);
        const uint32_t tag = u32(bytes, 0);
        if (tag == 0x63280013) {
            if (!allZero(bytes.subspan(4))) {
                error = "end record is not zero after its tag";
                return false;
            }
            return true;
        }
        if (tag != 0x63280020) {
            error = "bad record tag at " + std::to_string(p);
            return false;
        }
        Record record;
        record.position = p;
        record.tag = tag;
        record.uncompressedSize = i64(bytes, 4);
        record.storedSize = i64(bytes, 12);
        record.flags = u32(bytes, 20);
        std::copy(bytes.begin() + 24, bytes.begin() + 40, record.digest.begin());
        record.sourceName = text(bytes.subspan(40, 300));
        record.alias = text(bytes.subspan(340, 276));
        const std::size_t dataStart = p + recordSize;
        if (record.storedSize < 0 || record.storedSize > int64_t(sequence.size() - dataStart)) {
            error = "record data of \"" + record.alias + "\" overflows the blob";
            return false;
        }
        const std::span<const uint8_t> stored = sequence.subspan(dataStart, std::size_t(record.storedSize));
        const bool duplicate = (record.flags & 2) != 0;
        if (!duplicate && solid && record.uncompressedSize != record.storedSize) {
            error = "solid record \"" + record.alias + "\" has differing sizes";
            return false;
        }
        if (!duplicate && !solid && !inflateExactly(stored, std::size_t(record.uncompressedSize), record.data, error)) {
            error = "record \"" + record.alias + "\": " + error;
            return false;
        }
        if (!duplicate && solid) {
            record.data.assign(stored.begin(), stored.end());
        }
        p = dataStart + stored.size();
        records.push_back(std::move(record));
    }
}

bool readPackage(std::span<const uint8_t> file, std::size_t offset, PackageView& view, std::string& error) {
    view = PackageView{};
    view.offset = offset;
    if (!readHeader(file, offset, view.header, error)) {
        return false;
    }
    const HeaderFields& h = view.header;
    const bool separate = (h.flags & 1) != 0;
    view.end = offset + 72;
    if (separate && h.headerStoredSize > 0) {
        if (!readBlob(file, offset + 72, h.headerStoredSize, view.headerBlob, error)) {
            error = "header blob: " + error;
            return false;
        }
        view.end += std::size_t(h.headerStoredSize);
    }
    if (h.dataStoredSize > 0) {
        const int64_t size = separate ? h.dataStoredSize : int64_t(file.size() - offset - 72);
        if (!readBlob(file, offset + 72 + std::size_t(std::max(h.headerStoredSize, 0)), size, view.data, error)) {
            error = "data blob: " + error;
            return false;
        }
        view.end += std::size_t(h.dataStoredSize);
    }
    if (h.installationsOffset > 0) {
        const std::size_t region = offset + std::size_t(h.installationsOffset);
        if (region != view.end) {
            error = "installations region does not follow the data blob";
            return false;
        }
        return readRegion(file, region, view, error);
    }
    return true;
}

std::optional<Bytes> extract(const BlobView& blob, const std::string& alias) {
    std::string wanted = alias;
    for (std::size_t step = 0; step <= blob.records.size(); ++step) {
        const auto found = std::find_if(blob.records.rbegin(), blob.records.rend(),
                                        [&](const Record& r) { return r.alias == wanted; });
        if (found == blob.records.rend()) {
            return std::nullopt;
        }
        if ((found->flags & 2) == 0) {
            return found->data;
        }
        wanted = found->sourceName;
    }
    return std::nullopt;
}

bool checkTrailer(std::span<const uint8_t> file, std::size_t position, std::size_t packageOffset,
                  std::string& marker, std::string& error) {
    struct Kind {
        const char* marker;
        std::size_t start;
    };
    const Kind kinds[] = {{"MD5SUM: ", 0}, {"v2sum: ", 5000}, {"v3sum: ", packageOffset}};
    for (const Kind& kind : kinds) {
        const std::size_t length = std::strlen(kind.marker);
        if (position + length > file.size() || std::memcmp(file.data() + position, kind.marker, length) != 0) {
            continue;
        }
        marker = kind.marker;
        if (position + length + 16 > file.size() || position <= kind.start) {
            error = "trailer digest cut short or range empty";
            return false;
        }
        const MD5::Digest digest = MD5::digest(file.subspan(kind.start, position - kind.start));
        if (!std::equal(digest.begin(), digest.end(), file.begin() + std::ptrdiff_t(position + length))) {
            error = "trailer digest differs";
            return false;
        }
        return true;
    }
    error = "no trailer marker at " + std::to_string(position);
    return false;
}

uint32_t patchedOffset(std::span<const uint8_t> file, std::size_t markerPosition) {
    return u32(file, markerPosition);
}

std::vector<std::string> allCapabilities() {
    return {"SupportsSolid64bitSizeZlib", "SupportsSignedInstallers", "SupportsInstallerWithChecksumOffset"};
}

Bytes makeStub(std::size_t size, const std::vector<std::string>& capabilities, std::size_t& markerPosition) {
    Bytes stub;
    for (std::size_t i = 0; i < 100; ++i) {
        stub.push_back(uint8_t(i * 7));
    }
    for (const std::string& capability : capabilities) {
        stub.insert(stub.end(), capability.begin(), capability.end());
        stub.push_back(0);
    }
    markerPosition = stub.size();
    const std::string marker = std::string("_BIN") + "ARYIMAGEOFFSET_";
    stub.insert(stub.end(), marker.begin(), marker.end());
    stub.push_back(0);
    while (stub.size() < size) {
        stub.push_back(uint8_t(stub.size() * 13));
    }
    return stub;
}

Bytes makeStub(std::size_t size) {
    std::size_t markerPosition = 0;
    return makeStub(size, allCapabilities(), markerPosition);
}

} // namespace PackCheck
