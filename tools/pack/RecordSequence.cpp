/*
 * Turns the entries of one blob into its bytes in two passes. The first pass checks each entry,
 * reads its contents and takes their digest, compressing them for a plain blob; the second appends
 * the records, when every digest is known, so a duplicate may stand before the entry it names. The
 * encode functions fill a span that the caller provides, while the append functions grow the
 * sequence and keep its positions and sizes in step. A failure returns false or null with the
 * reason in `error`, and may leave the sequence partly written.
 */
#include "tools/pack/RecordSequence.h"
#include "tools/pack/ShownText.h"

#include "package/Md5.h"
#include "package/PackageFormat.h"
#include "tools/pack/EntryContents.h"
#include "tools/pack/ZlibCompress.h"

#include <algorithm>

namespace Pack {

namespace {

// The installer inflates a plain-blob file into a 32-bit capacity of its size plus 1,024 bytes.
constexpr uint64_t maxPlainFileSize = 0xffffffffu - 1024;


bool isDuplicate(const PackEntry& entry) {
    return !entry.duplicateOf.empty();
}

const std::string& sourceNameOf(const PackEntry& entry) {
    return entry.sourceName.empty() ? entry.alias : entry.sourceName;
}

// Searches from the back, so a later entry hides earlier ones with the same alias. The comparison
// is exact, case included.
const PackEntry* findLast(std::span<const PackEntry* const> entries, const std::string& alias) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if ((*it)->alias == alias) {
            return *it;
        }
    }
    return nullptr;
}

// What the first pass keeps for an entry, one per entry and in the same order. A duplicate's
// digest stays zero here, as its record takes the digest of its target.
struct StoredFile {
    const PackEntry* entry = nullptr;
    MD5::Digest digest{};
    std::vector<uint8_t> contents;    // contents that lie in a file, read
    std::vector<uint8_t> zlibStream;  // plain blobs only
};

bool appendFileRecord(RecordSequence& sequence, const PackEntry& entry, const MD5::Digest& digest,
                      uint64_t uncompressedSize, std::span<const uint8_t> stored, std::string& error) {
    const std::size_t position = sequence.bytes.size();
    sequence.bytes.resize(position + PackageFormat::fileRecordSize);
    const std::span<uint8_t> record(sequence.bytes.data() + position, PackageFormat::fileRecordSize);
    if (!encodeFileRecord(record, entry, digest, uncompressedSize, stored.size(), error)) {
        return false;
    }
    // The record must be complete by now: appending may move the buffer and leave `record`
    // pointing at freed memory. That is also why a position is kept as an offset.
    PackageFormat::append(sequence.bytes, stored);
    sequence.fileRecordPositions.push_back(position);
    sequence.duplicates.push_back(isDuplicate(entry));
    // Counts the data at its full size whatever was stored: a 1,000-byte file deflated to 300 adds
    // 916 bytes to the sequence but 1,616 here.
    sequence.expandedSize += PackageFormat::fileRecordSize + uncompressedSize;
    return true;
}

// The end record counts towards the expanded size but gets no entry in the position and duplicate
// lists, which describe file records only.
void appendEndRecord(RecordSequence& sequence) {
    const std::size_t position = sequence.bytes.size();
    sequence.bytes.resize(position + PackageFormat::fileRecordSize, 0);
    encodeEndRecord(std::span<uint8_t>(sequence.bytes).subspan(position));
    sequence.expandedSize += PackageFormat::fileRecordSize;
}

} // namespace

// The entry whose data a duplicate shares, found as the installer finds it: the last entry of an alias
// wins, and a duplicate met on the way is followed in turn.
const PackEntry* resolveDuplicate(std::span<const PackEntry* const> entries, const PackEntry& duplicate,
                                  std::string& error) {
    std::string alias = duplicate.duplicateOf;
    // A chain without a loop meets each entry at most once, so running out of steps proves a loop.
    // With A naming B and B naming A, starting from A finds B, A, B and then gives up.
    for (std::size_t step = 0; step <= entries.size(); ++step) {
        const PackEntry* found = findLast(entries, alias);
        if (found == nullptr) {
            // Reports the alias at which the chain broke, which may lie several duplicates beyond
            // the one being resolved.
            error = "duplicate " + quoted(duplicate.alias) + " names " + quoted(alias) + ", which is not in its blob";
            return nullptr;
        }
        if (!isDuplicate(*found)) {
            return found;
        }
        alias = found->duplicateOf;
    }
    error = "duplicate " + quoted(duplicate.alias) + " leads back to itself through its chain of duplicates";
    return nullptr;
}

bool checkEntry(const PackEntry& entry, const BlobOptions& options, std::string& error) {
    if (entry.alias.empty()) {
        error = "an entry has an empty alias";
        return false;
    }
    if (isDuplicate(entry) && (!entry.data.empty() || entry.file)) {
        error = "duplicate " + quoted(entry.alias) + " carries data of its own";
        return false;
    }
    // The largest size accepted is 4,294,966,271 bytes; solid blobs skip this limit.
    if (options.compression == BlobCompression::Plain && contentSize(entry) > maxPlainFileSize) {
        error = "file " + quoted(entry.alias) + " is too large for a plain blob (" + std::to_string(contentSize(entry)) +
                " bytes); put it into a solid blob";
        return false;
    }
    return true;
}

// Writes its own fields only and leaves any other byte of the record as it was, so the caller
// passes zeroed bytes, as appendFileRecord does through resize.
bool encodeFileRecord(std::span<uint8_t> record, const PackEntry& entry, const MD5::Digest& digest,
                      uint64_t uncompressedSize, uint64_t storedSize, std::string& error) {
    PackageFormat::putU32(record, PackageFormat::recordTag, PackageFormat::fileRecordTag);
    PackageFormat::putI64(record, PackageFormat::recordUncompressedSize, int64_t(uncompressedSize));
    PackageFormat::putI64(record, PackageFormat::recordStoredSize, int64_t(storedSize));
    PackageFormat::putU32(record, PackageFormat::recordFlags, isDuplicate(entry) ? PackageFormat::duplicateFlag : 0);
    std::copy(digest.begin(), digest.end(), record.begin() + PackageFormat::recordDigest);
    // A duplicate's source name field holds the alias it refers to, so its own source name is not
    // written.
    const std::string& sourceField = isDuplicate(entry) ? entry.duplicateOf : sourceNameOf(entry);
    const char* sourceWhat = isDuplicate(entry) ? "the alias a duplicate names" : "source name";
    if (!putTextField(record, PackageFormat::recordSourceName, PackageFormat::recordSourceNameWidth, sourceField, sourceWhat,
                      error) ||
        !putTextField(record, PackageFormat::recordAlias, PackageFormat::recordAliasWidth, entry.alias, "alias", error)) {
        error = "entry " + quoted(entry.alias) + ": " + error;
        return false;
    }
    return true;
}

void encodeEndRecord(std::span<uint8_t> record) {
    // Clears the record itself, so the span may hold old bytes; anything beyond one record's
    // length is left alone.
    std::fill(record.begin(), record.begin() + PackageFormat::fileRecordSize, uint8_t(0));
    PackageFormat::putU32(record, PackageFormat::recordTag, PackageFormat::endRecordTag);
}

bool putTextField(std::span<uint8_t> bytes, std::size_t offset, std::size_t width, const std::string& text,
                  const char* what, std::string& error) {
    // One byte is kept for the terminator: a field of width 8 takes 7 bytes of text and refuses 8.
    if (text.size() >= width) {
        error = std::string(what) + " " + quoted(text) + " is longer than " + std::to_string(width - 1) + " bytes";
        return false;
    }
    if (text.find('\0') != std::string::npos) {
        error = std::string(what) + " " + quoted(text) + " holds a NUL character";
        return false;
    }
    std::copy(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(offset));
    // Clears the whole rest of the field, not just one byte: 3 bytes of text at offset 10 in a
    // field of width 8 fill 10 to 12, and 13 to 17 become zero.
    std::fill(bytes.begin() + std::ptrdiff_t(offset + text.size()), bytes.begin() + std::ptrdiff_t(offset + width),
              uint8_t(0));
    return true;
}

bool writeRecordSequence(std::span<const PackEntry* const> entries, const BlobOptions& options,
                         RecordSequence& sequence, std::string& error) {
    // Drops whatever an earlier call left. With no entries the result is the end record alone.
    sequence = RecordSequence{};
    const bool plain = options.compression == BlobCompression::Plain;
    std::vector<StoredFile> files;
    files.reserve(entries.size());
    for (const PackEntry* entry : entries) {
        if (!checkEntry(*entry, options, error)) {
            return false;
        }
        StoredFile file;
        file.entry = entry;
        if (entry->file) {
            file.contents.resize(std::size_t(entry->file->size));
            if (!readContents(*entry, 0, file.contents, error)) {
                return false;
            }
        }
        const std::span<const uint8_t> contents(entry->file ? file.contents : entry->data);
        if (!isDuplicate(*entry)) {
            // Taken over the uncompressed contents in both kinds of blob, before any deflating.
            file.digest = MD5::digest(contents);
            if (plain && !zlibCompress(contents, options.level, file.zlibStream, error)) {
                error = "file " + quoted(entry->alias) + ": " + error;
                return false;
            }
        }
        files.push_back(std::move(file));
    }
    for (const StoredFile& file : files) {
        const PackEntry& entry = *file.entry;
        if (isDuplicate(entry)) {
            // A duplicate has no data of its own; it carries the digest of the data it shares.
            const PackEntry* target = resolveDuplicate(entries, entry, error);
            if (target == nullptr) {
                return false;
            }
            // Matches by address, since several entries may share an alias. The target comes from
            // `entries` and the first pass stored a file for each of those, so the search always
            // succeeds.
            const auto shared = std::find_if(files.begin(), files.end(),
                                             [target](const StoredFile& other) { return other.entry == target; });
            if (!appendFileRecord(sequence, entry, shared->digest, 0, {}, error)) {
                return false;
            }
            continue;
        }
        const std::span<const uint8_t> contents(entry.file ? file.contents : entry.data);
        const std::span<const uint8_t> stored = plain ? std::span<const uint8_t>(file.zlibStream) : contents;
        if (!appendFileRecord(sequence, entry, file.digest, contents.size(), stored, error)) {
            return false;
        }
    }
    appendEndRecord(sequence);
    return true;
}

} // namespace Pack
