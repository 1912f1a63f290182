/*
 * Loads a blob into memory, turns it into a table of file entries and finds entries in such a
 * table by alias. A blob is a run of fixed-size records, each followed by its stored data, up to
 * an end record. decompressBlob reads the bytes, inflates them first when they are solid and hands
 * them to readCompressHeaders, which walks the run. Record sizes are checked during that walk, and
 * extraction relies on this later. The alias index has to be rebuilt whenever the entries change,
 * because findFileEntry uses it instead of the entries when it is there.
 */
#include "package/DecompressHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/InstallerFileUtils.h"
#include "core/Memory.h"
#include "package/Inflate.h"
#include "package/PackageFormat.h"
#include "package/SolidStream.h"

using KUtils::ErrorRecord;

namespace {

constexpr int64_t kRecordSize = int64_t(PackageFormat::fileRecordSize);
constexpr int64_t kLargestZlibCall = 0xffffffffLL;

// The reason text must outlive makeError, which formats it, so it is released afterwards. An errno
// of 0 becomes ENOMEM so that the message still names a cause.
ErrorRecord* allocationError(ErrorRecord*& error, const char* source, const char* what, int64_t size) {
    PString* reason = KUtils::getErrnoText(errno ? errno : ENOMEM);
    KUtils::makeError(error, source, -5, "Failed to allocate memory for %s (size: %lld, message: %s)", what,
                      static_cast<long long>(size), PString::text(reason) ? PString::text(reason) : "");
    PString::release(reason);
    return error;
}

// Room for the entries the header announces, but never for more records than the bytes can hold.
void reserveEntries(PackageFileEntries& entries, int32_t count, int64_t size) {
    // Caps a huge announced count: 2 million files claimed for a blob with room for 10 records
    // reserve 11. A successful setCount goes back to 0 because readCompressHeaders appends behind
    // the current count; a failed one is passed over, and memory is then requested as entries are
    // appended.
    const int64_t fitting = size / kRecordSize + 1;
    if (entries.setCount(int32_t(std::min<int64_t>(count, fitting)), true))
        entries.setCount(0);
}

} // namespace

void PackageFileTable::clear() {
    blob.reset();
    blobSize = 0;
    entries.destroyItems();
    // A table loaded again may hold a blob of the other kind.
    storedRaw = 0;
    streamed = false;
    blobPosition = 0;
    solid.reset();
    lastEntryOfAlias.clear();
}

void PackageFileTable::indexAliases() {
    lastEntryOfAlias.clear();
    lastEntryOfAlias.reserve(std::size_t(entries.count));
    // Going upwards lets a later entry overwrite an earlier one: an alias at indices 3 and 9
    // yields 9, as the backward walk in findFileEntry does.
    for (int32_t i = 0; i < entries.count; ++i)
        lastEntryOfAlias[std::string(entries[i].record.alias())] = i;
}

namespace DecompressHelpers {

// A record's sizes before anything relies on them: its data must lie in the rest of the sequence, and its
// uncompressed size must be what the blob's kind allows.
ErrorRecord* checkRecordSizes(ErrorRecord*& error, const PackageFormat::PackageFileRecord& record, int64_t position,
                              int64_t size, int32_t storedRaw) {
    constexpr const char* kSource = "DecompressHelpers::readCompressHeaders";
    const int64_t stored = record.storedSize();
    const int64_t uncompressed = record.uncompressedSize();
    const std::string_view alias = record.alias();
    // The limit is found by subtraction, since position plus a huge stored size could overflow.
    // The caller must already know that the whole record fits at position, which keeps the right
    // side from going below zero.
    if (stored < 0 || stored > size - position - kRecordSize)
        return KUtils::makeError(error, kSource, -4,
                                 "Stored size %lld of the record of \"%.*s\" at offset %lld leaves the blob "
                                 "(size: %lld)!",
                                 static_cast<long long>(stored), int(alias.size()), alias.data(),
                                 static_cast<long long>(position), static_cast<long long>(size));
    // Extraction copies the uncompressed size straight out of a solid blob, so a size above the
    // stored one would read past the file's data.
    if (storedRaw && uncompressed != stored)
        return KUtils::makeError(error, kSource, -4,
                                 "Uncompressed size %lld of \"%.*s\" differs from its stored size %lld in a solid "
                                 "blob!",
                                 static_cast<long long>(uncompressed), int(alias.size()), alias.data(),
                                 static_cast<long long>(stored));
    // extractFile sizes its buffer from this value, so the limit keeps a small record from asking
    // for an arbitrary amount of memory.
    if (!storedRaw && (uncompressed < 0 || uncompressed > PackageFormat::maxInflatedSize(stored)))
        return KUtils::makeError(error, kSource, -4,
                                 "Uncompressed size %lld of \"%.*s\" cannot come from its %lld stored bytes!",
                                 static_cast<long long>(uncompressed), int(alias.size()), alias.data(),
                                 static_cast<long long>(stored));
    return nullptr;
}

ErrorRecord* checkBlobSize(ErrorRecord*& error, int64_t size, int32_t count, int64_t position, int64_t streamSize) {
    constexpr const char* kSource = "DecompressHelpers::decompressBlob";
    if (size < 1 || count < 1)
        return KUtils::makeError(error, kSource, 2,
                                 "Invalid size specification for data blob reading (cs: %lld, cnt: %d)!",
                                 static_cast<long long>(size), int(count));
    // A stream of 1000 bytes at position 900 holds 100 more, so a blob of 200 is refused before
    // memory is allocated for it. With an unknown size or position the check is skipped.
    if (streamSize >= 0 && position >= 0 && size > streamSize - position)
        return KUtils::makeError(error, kSource, -3,
                                 "Truncated package: the blob at offset %lld needs %lld bytes, the file holds %lld "
                                 "from there",
                                 static_cast<long long>(position), static_cast<long long>(size),
                                 static_cast<long long>(std::max<int64_t>(streamSize - position, 0)));
    return nullptr;
}

ErrorRecord* decompressBlob(ErrorRecord*& error, PStream& stream, int64_t size, int32_t count, PackageBytes& blob,
                            int64_t& blobSize, int32_t& storedRaw, PackageFileEntries& entries) {
    constexpr const char* kSource = "DecompressHelpers::decompressBlob";
    if (checkBlobSize(error, size, count, stream.GetPosition(), stream.GetSize()))
        return error;
    PackageBytes read(static_cast<uint8_t*>(KUtils::memAlloc(static_cast<size_t>(size))));
    if (!read)
        return allocationError(error, kSource, "the compressed binary blob", size);
    ErrorRecord* cause = nullptr;
    if (InstallerFileUtils::readStream(cause, stream, size, read.get()))
        return KUtils::wrapError(error, cause, kSource, -3, "Error in stream reading: %d",
                                 int(KUtils::getErrorCode(cause)));
    PackageBytes contents = std::move(read);
    int64_t contentsSize = size;
    int32_t raw = 0;
    // A null result means a plain blob, whose files are compressed one by one; raw then stays 0
    // and the bytes are parsed as read.
    if (std::unique_ptr<SolidDecompressor> solid = createSolidDecompressor(contents.get(), size)) {
        PackageBytes inflated;
        if (solid->decompressData(error, contents.get(), size, inflated, contentsSize))
            return error;
        contents = std::move(inflated);
        raw = 1;
    }
    PackageFileEntries parsed(100);
    reserveEntries(parsed, count, contentsSize);
    if (readCompressHeaders(error, contents.get(), contentsSize, raw, parsed))
        return error;
    // Nothing below can fail, so the four outputs change together or not at all.
    blob = std::move(contents);
    blobSize = contentsSize;
    storedRaw = raw;
    entries = std::move(parsed);
    return nullptr;
}

ErrorRecord* readCompressHeaders(ErrorRecord*& error, const uint8_t* data, int64_t size, int32_t storedRaw,
                                 PackageFileEntries& entries) {
    constexpr const char* kSource = "DecompressHelpers::readCompressHeaders";
    if (!data)
        return KUtils::makeError(error, kSource, -1, "No supplied data buffer!");
    int64_t position = 0;
    for (;;) {
        // Running out of bytes is an error, because a complete sequence stops at its end record,
        // which itself takes a full record's room.
        if (size - position < kRecordSize)
            return KUtils::makeError(error, kSource, -4, "Buffer overflow (size: %lld, offset: %lld)!",
                                     static_cast<long long>(size), static_cast<long long>(position));
        PackageFileEntry entry;
        entry.position = position;
        // The record is copied, so the entry stays readable without the blob, and the odd
        // positions that stored sizes lead to cause no alignment trouble.
        std::memcpy(entry.record.bytes, data + position, PackageFormat::fileRecordSize);
        const uint32_t tag = entry.record.tag();
        if (tag == PackageFormat::endRecordTag)
            return nullptr;
        if (tag != PackageFormat::fileRecordTag)
            return KUtils::makeError(error, kSource, -2, "Encountered invalid compressed file version!");
        if (checkRecordSizes(error, entry.record, position, size, storedRaw))
            return error;
        if (!entries.setCount(entries.count + 1))
            return allocationError(error, kSource, "the file entries", int64_t(entries.count) + 1);
        entries[entries.count - 1] = entry;
        // A record at 0 storing 500 bytes puts the next one at kRecordSize + 500. The checked size
        // is not negative, so position grows in every round and stays within size.
        position += kRecordSize + entry.record.storedSize();
    }
}

ErrorRecord* zlibDecompress(ErrorRecord*& error, uint8_t* destination, int64_t& destinationSize,
                            const uint8_t* source, int64_t sourceSize) {
    constexpr const char* kSource = "DecompressHelpers::zlibDecompress";
    if (!source || !destination || sourceSize <= 0 || sourceSize > kLargestZlibCall)
        return KUtils::makeError(error, kSource, -1, "Invalid input parameters for zlib decompression!");
    uint64_t produced = 0;
    // An oversized source is refused above, but an oversized capacity is just lowered and a
    // negative one becomes 0. destinationSize changes only after success.
    const int result = Inflate::zlibStream(destination, std::size_t(std::clamp<int64_t>(destinationSize, 0, kLargestZlibCall)),
                                           source, std::size_t(sourceSize), produced);
    if (result != Inflate::kOk)
        return KUtils::makeError(error, kSource, result, "Encountered error in zlib decompression!");
    destinationSize = int64_t(produced);
    return nullptr;
}

} // namespace DecompressHelpers

int32_t findFileEntry(const PackageFileTable& table, const char* alias) {
    if (!alias)
        return kFileEntryNotFound;
    std::string_view wanted(alias);
    const bool indexed = !table.lastEntryOfAlias.empty();
    // A chain that takes more hops than there are entries visits some entry twice: it never ends.
    for (int32_t hops = 0; hops <= table.entries.count; ++hops) {
        int32_t found = kFileEntryNotFound;
        if (indexed) {
            const auto at = table.lastEntryOfAlias.find(std::string(wanted));
            found = at == table.lastEntryOfAlias.end() ? kFileEntryNotFound : at->second;
        }
        for (int32_t i = table.entries.count - 1; !indexed && i >= 0; --i) {
            if (table.entries[i].record.alias() == wanted) {
                found = i;
                break;
            }
        }
        // If A is a duplicate of B, the first round finds A and the second looks for B. A
        // duplicate whose source is absent from this table ends here as not found.
        if (found == kFileEntryNotFound || !table.entries[found].record.isDuplicate())
            return found;
        wanted = table.entries[found].record.sourceName();
    }
    // With two entries that point at each other, the loop makes three rounds and ends here.
    return kFileEntryEndlessDuplicates;
}
