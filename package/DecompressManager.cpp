/*
 * Opens a package inside an installer file, loads its tables on request and serves files out of
 * them by alias. init reads the package header, then loadFromFile adds the header table, data
 * table and installations that the flags ask for; bits in state_ record what is loaded, so later
 * calls can add the rest. The header blob and the installations are held in memory, while the data
 * blob stays in the file and is read through package_ or a solid stream at extraction. Look-ups
 * try the header table before the data table.
 */
#include "package/DecompressManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/InstallerFileUtils.h"
#include "core/Memory.h"
#include "core/PFileStream.h"
#include "package/SolidStream.h"
#include "package/StreamedBlob.h"

using KUtils::ErrorRecord;

namespace {

// Signed 64-bit copies, so that subtracting them from file sizes can go below zero instead of
// wrapping round.
constexpr int64_t kHeaderSize = int64_t(PackageFormat::packageHeaderSize);
constexpr int64_t kInstallationsHeaderSize = int64_t(PackageFormat::installationsHeaderSize);
constexpr int64_t kInstallationRecordSize = int64_t(PackageFormat::installationRecordSize);

// The returned text belongs to reason, which the caller releases once the message has been
// formatted.
const char* reasonText(PString*& reason) {
    reason = KUtils::getErrnoText(errno ? errno : ENOMEM);
    return PString::text(reason) ? PString::text(reason) : "";
}

// Reads exactly `count` bytes; a stream that ends first is a truncated package, named with `what`.
ErrorRecord* readWhole(ErrorRecord*& error, PStream& stream, void* buffer, uint32_t count, const char* source,
                       const char* what) {
    // Read can succeed with fewer bytes than asked for, so success alone does not prove that the
    // buffer is full.
    uint32_t got = 0;
    if (stream.Read(error, buffer, count, got))
        return error;
    if (got < count)
        return KUtils::makeError(error, source, -3, "Truncated package: the %s ends after %u of %u bytes", what,
                                 got, count);
    return nullptr;
}

} // namespace

void PackageInstallationTable::clear() {
    blob.reset();
    blobSize = 0;
    entries.destroyItems();
}

DecompressManager::~DecompressManager() {
    PString::release(fileName_);
}

// error must be null on entry, since it is also the return value once the file is closed. A null
// or empty name keeps the current package, so a second call with other flags loads further tables
// from it.
ErrorRecord* DecompressManager::init(ErrorRecord*& error, const char* fileName, int64_t packageOffset,
                                     uint32_t loadFlags) {
    constexpr const char* kSource = "DecompressManager::init";
    if (fileName && *fileName && packageOffset >= 0) {
        PString::assign(fileName_, fileName);
        packageOffset_ = packageOffset;
        // Tables of the previous package go before the new header is read, even when the same file
        // is named again. No table is loaded without kHeaderRead, so testing this bit is enough;
        // close() keeps it, hence the reset to 0.
        if (state_ & kHeaderRead) {
            close();
            state_ = 0;
        }
    }
    if (!PString::text(fileName_) || packageOffset_ < 0)
        return KUtils::makeError(error, kSource, -1,
                                 "The decompression manager was not initialized properly! (offset: %lld)",
                                 static_cast<long long>(packageOffset_));
    PFileStream file;
    ErrorRecord* cause = nullptr;
    if (file.OpenWithAccess(cause, PString::text(fileName_), PFileStream::kGenericRead, PFileStream::kShareRead,
                            PFileStream::kOpenExisting))
        return KUtils::wrapError(error, cause, kSource, -6, "Failed reading input file: %s", PString::text(fileName_));
    // The result stays in error and is returned below, because the file has to be closed on either
    // outcome.
    loadFromFile(error, file, loadFlags);
    // Only read from, so a failure to close loses nothing.
    ErrorRecord* closeError = nullptr;
    file.Close(closeError);
    KUtils::releaseError(closeError);
    return error;
}

// Each table is guarded by its flag, its state bit and a size or offset above zero. The bit is set
// after the load succeeds, so a failure keeps the tables loaded before it and a later init tries
// the failed one again.
ErrorRecord* DecompressManager::loadFromFile(ErrorRecord*& error, PStream& file, uint32_t loadFlags) {
    constexpr const char* kSource = "DecompressManager::init";
    const int64_t fileSize = file.GetSize();
    if (fileSize < 0)
        return KUtils::makeError(error, kSource, -6, "Failed reading input file: %s", PString::text(fileName_));
    const int64_t offset = packageOffset_;
    if (offset > fileSize)
        return KUtils::makeError(error, kSource, -4, "The supplied file offset %lld is bigger than the file size %lld!",
                                 static_cast<long long>(offset), static_cast<long long>(fileSize));
    // An offset inside the file whose header does not fit behind it: the file is cut short.
    if (fileSize - kHeaderSize < offset)
        return KUtils::makeError(error, kSource, -4,
                                 "The package at offset %lld is cut short: the file of %lld bytes holds %lld bytes "
                                 "behind the offset, and the package header needs %lld!",
                                 static_cast<long long>(offset), static_cast<long long>(fileSize),
                                 static_cast<long long>(fileSize - offset), static_cast<long long>(kHeaderSize));
    ErrorRecord* cause = nullptr;
    if (file.Seek(cause, offset))
        return KUtils::wrapError(error, cause, kSource, -6, "Failed to seek provided offset: %lld",
                                 static_cast<long long>(offset));
    if (!(state_ & kHeaderRead) && readPackageHeader(error, file))
        return error;

    const PackageFormat::PackageHeader& header = packageHeader_;
    const int32_t headerBlobSize = header.headerStoredSize();
    // Without a separate header blob no header table is loaded, and look-ups then go straight to
    // the data table.
    if ((loadFlags & kLoadHeaderTable) && !(state_ & kHeaderTableLoaded) && headerBlobSize > 0 &&
        header.hasSeparateHeaderBlob()) {
        if (decompressBlob(error, file, offset + kHeaderSize, headerBlobSize, int32_t(header.headerFileCount()),
                           headerTable_))
            return error;
        state_ |= kHeaderTableLoaded;
    }
    if ((loadFlags & kLoadDataTable) && header.dataStoredSize() > 0 && !(state_ & kDataTableLoaded)) {
        // The data blob lies behind the header blob; a negative size would put it inside the header.
        if (headerBlobSize < 0)
            return KUtils::makeError(error, kSource, -3, "Invalid header blob size in the package header: %d",
                                     int(headerBlobSize));
        // Without a separate header blob, the size is everything behind the package header: a
        // package at 1000 in a file of 5000 bytes gives 4000 less the header size. loadDataBlob
        // checks the size against the file in both cases.
        const int64_t size =
            header.hasSeparateHeaderBlob() ? header.dataStoredSize() : fileSize - offset - kHeaderSize;
        if (loadDataBlob(error, file, offset + kHeaderSize + headerBlobSize, size, int32_t(header.dataFileCount())))
            return error;
        state_ |= kDataTableLoaded;
    }
    const int64_t installationsOffset = header.installationsOffset();
    if ((loadFlags & kLoadInstallations) && installationsOffset > 0 && !(state_ & kInstallationsLoaded)) {
        // The offset counts from the start of the package, not of the file. With a file of 1000
        // bytes and a package at 200, an offset of 800 is the end of the file and is refused.
        // Subtracting keeps a huge offset from overflowing a sum.
        if (installationsOffset >= fileSize - offset)
            return KUtils::makeError(error, kSource, -4,
                                     "The supplied installations header offset %lld is bigger than the file size "
                                     "%lld!",
                                     static_cast<long long>(uint64_t(offset) + uint64_t(installationsOffset)),
                                     static_cast<long long>(fileSize));
        if (extractInstallations(error, file, offset + installationsOffset, installationsHeader_, installations_))
            return error;
        state_ |= kInstallationsLoaded;
    }
    return nullptr;
}

ErrorRecord* DecompressManager::readPackageHeader(ErrorRecord*& error, PStream& file) {
    constexpr const char* kSource = "DecompressManager::init";
    PackageFormat::PackageHeader header;
    if (readWhole(error, file, header.bytes, uint32_t(kHeaderSize), kSource, "package header"))
        return error;
    if (!header.magicMatches())
        return KUtils::makeError(error, kSource, -3, "Binary header control values mismatch!");
    // Kept only once the control values match, so a failed read leaves packageHeader_ and the
    // state bit as they were.
    packageHeader_ = header;
    state_ |= kHeaderRead;
    return nullptr;
}

// Loads a blob whole into memory, with position counted from the start of the file. After a
// failure the table still has its old contents and index.
ErrorRecord* DecompressManager::decompressBlob(ErrorRecord*& error, PStream& stream, int64_t position, int64_t size,
                                               int32_t count, PackageFileTable& table) {
    ErrorRecord* cause = nullptr;
    if (stream.Seek(cause, position))
        return KUtils::wrapError(error, cause, "DecompressManager::decompressBlob", -6,
                                 "Failed to seek in compressed stream.");
    if (DecompressHelpers::decompressBlob(error, stream, size, count, table.blob, table.blobSize, table.storedRaw,
                                          table.entries))
        return error;
    // Built once, so that a look-up costs the same whatever the number of entries.
    table.indexAliases();
    return nullptr;
}

// Leaves the blob in the file and keeps its entries. A solid blob ends up behind a SolidStream, a
// plain one behind package_; dataTable_ is replaced after the records have been read, so a failure
// before that leaves it alone.
ErrorRecord* DecompressManager::loadDataBlob(ErrorRecord*& error, PStream& stream, int64_t position, int64_t size,
                                             int32_t count) {
    constexpr const char* kSource = "DecompressManager::decompressBlob";
    if (DecompressHelpers::checkBlobSize(error, size, count, position, stream.GetSize()))
        return error;
    Platform::ReadOnlyFile file;
    if (const uint32_t code = file.open(PString::text(fileName_)))
        return KUtils::makeError(error, kSource, -6, "Failed reading input file: %s (error %u)", PString::text(fileName_),
                                 code);
    uint8_t start[PackageFormat::solidHeaderSize] = {};
    // A blob can be shorter than a solid header; then just the bytes it has are read, and its kind
    // is judged from those.
    const int64_t startSize = std::min<int64_t>(size, int64_t(sizeof start));
    if (StreamedBlob::readExactly(error, file, position, start, startSize, kSource))
        return error;
    PackageFileEntries parsed(100);
    // This decompressor serves only to learn the kind of blob and is dropped at once; the
    // SolidStream below takes over the file handle and gives the inflated bytes.
    if (createSolidDecompressor(start, startSize)) {
        auto solid = std::make_shared<SolidStream>();
        if (solid->open(error, std::move(file), position, size))
            return error;
        // The bound counts in inflated bytes, where the records lie. As in reserveEntries, a
        // successful setCount goes back to 0, so that readRecords starts with an empty list.
        if (parsed.setCount(int32_t(std::min<int64_t>(count, solid->size() / int64_t(PackageFormat::fileRecordSize) + 1)),
                            true))
            parsed.setCount(0);
        if (solid->readRecords(error, parsed))
            return error;
        dataTable_.clear();
        dataTable_.entries = std::move(parsed);
        dataTable_.blobSize = solid->size();
        dataTable_.storedRaw = 1;
        // Moved last, since blobSize above still reads from solid. storedRaw is 1 here although no
        // bytes are in memory, so code that copies data has to test solid before storedRaw.
        dataTable_.solid = std::move(solid);
        dataTable_.indexAliases();
        return nullptr;
    }
    if (parsed.setCount(int32_t(std::min<int64_t>(count, size / int64_t(PackageFormat::fileRecordSize) + 1)), true))
        parsed.setCount(0);
    if (StreamedBlob::readRecords(error, file, position, size, parsed))
        return error;
    dataTable_.clear();
    dataTable_.entries = std::move(parsed);
    dataTable_.blobSize = size;
    // Entry positions count from the start of the blob, so extraction adds blobPosition to reach
    // the place in the file.
    dataTable_.blobPosition = position;
    dataTable_.streamed = true;
    dataTable_.indexAliases();
    // package_ now owns the handle and keeps the file open for later extractions, until close().
    package_ = std::move(file);
    return nullptr;
}

// Reads the region's header, then the bytes behind it, which hold count records, each with its
// data directly after it. There is no end record here: the count decides how many are read.
ErrorRecord* DecompressManager::extractInstallations(ErrorRecord*& error, PStream& stream, int64_t position,
                                                     PackageFormat::InstallationsHeader& header,
                                                     PackageInstallationTable& table) {
    constexpr const char* kSource = "DecompressManager::extractInstallations";
    ErrorRecord* cause = nullptr;
    if (stream.Seek(cause, position))
        return KUtils::wrapError(error, cause, kSource, -6, "Failed to seek in stream.");
    PackageFormat::InstallationsHeader read;
    if (readWhole(cause, stream, read.bytes, uint32_t(kInstallationsHeaderSize), kSource, "installations header"))
        return KUtils::wrapError(error, cause, kSource, -6, "Failed to read in stream.");
    header = read;
    const uint32_t count = header.count();
    // Having no installations is a success: the table is left as it is and loadFromFile marks it
    // loaded, so the region is not read again.
    if (count == 0)
        return nullptr;
    const int64_t size = header.followingSize();
    const int64_t available = stream.GetSize() - position - kInstallationsHeaderSize;
    if (size < 0 || size > available)
        return KUtils::makeError(error, kSource, -3,
                                 "Truncated package: the installations region claims %lld bytes, the file holds "
                                 "%lld after its header",
                                 static_cast<long long>(size), static_cast<long long>(std::max<int64_t>(available, 0)));
    // At least one byte is requested, because a null result for a size of 0 would pass for a
    // failed allocation.
    PackageBytes blob(static_cast<uint8_t*>(KUtils::memAlloc(static_cast<size_t>(std::max<int64_t>(size, 1)))));
    if (!blob) {
        PString* reason = nullptr;
        KUtils::makeError(error, kSource, -5,
                          "Failed to allocate memory for the installations binary blob (size: %lld, message: %s)",
                          static_cast<long long>(size), reasonText(reason));
        PString::release(reason);
        return error;
    }
    if (size > 0 && InstallerFileUtils::readStream(cause, stream, size, blob.get()))
        return KUtils::wrapError(error, cause, kSource, -3, "Error in stream reading: %d",
                                 int(KUtils::getErrorCode(cause)));
    // The old table goes only now that the new bytes are in memory. From here a failure leaves it
    // empty, so no entries remain without a blob.
    table.clear();
    if (table.entries.setCount(int32_t(std::min<int64_t>(count, size / kInstallationRecordSize + 1)), true))
        table.entries.setCount(0);
    int64_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (size - at < kInstallationRecordSize) {
            table.entries.destroyItems();
            return KUtils::makeError(error, kSource, -3, "Unexpected end of data in installations blob");
        }
        PackageInstallationEntry entry;
        // An installation's position points at its data, behind the record, whereas a file entry's
        // position points at the record itself. extractInstallationFile relies on this and adds
        // nothing.
        entry.position = at + kInstallationRecordSize;
        std::memcpy(entry.record.bytes, blob.get() + at, PackageFormat::installationRecordSize);
        const int64_t dataSize = entry.record.dataSize();
        // The record was found to fit, so the right side is not below zero. With 300 bytes left
        // behind the record, a data size of 300 passes and 301 is refused.
        if (dataSize < 0 || dataSize > size - entry.position) {
            table.entries.destroyItems();
            const std::string_view name = entry.record.name();
            return KUtils::makeError(error, kSource, -3,
                                     "Installation \"%.*s\" claims %lld bytes, the installations blob holds %lld "
                                     "after its record",
                                     int(name.size()), name.data(), static_cast<long long>(dataSize),
                                     static_cast<long long>(size - entry.position));
        }
        if (!table.entries.setCount(table.entries.count + 1)) {
            table.entries.destroyItems();
            return KUtils::makeError(error, kSource, -5, "Failed to allocate memory for the installation entries");
        }
        table.entries[table.entries.count - 1] = entry;
        at = entry.position + dataSize;
    }
    // Entries hold positions, not pointers, so they stay right when the blob moves into the table.
    table.blob = std::move(blob);
    table.blobSize = size;
    return nullptr;
}

// Keeps kHeaderRead and packageHeader_, so a later init without a file name can load the tables
// again without reading the header anew. Pointers handed out by extractInstallationFile end here.
void DecompressManager::close() {
    headerTable_.clear();
    dataTable_.clear();
    installations_.clear();
    package_.close();
    state_ &= kHeaderRead;
}

// A duplicate is followed inside one table. If its source is missing from the header table, that
// counts as a miss and the alias itself is tried in the data table. An endless chain in the header
// table is returned at once, without asking the data table. table can be set even when the index
// is negative, so test the index first.
int32_t DecompressManager::lookUp(const char* alias, const PackageFileTable*& table) const {
    table = nullptr;
    int32_t index = kFileEntryNotFound;
    if ((state_ & kHeaderTableLoaded) && headerTable_.hasBlob()) {
        index = findFileEntry(headerTable_, alias);
        table = &headerTable_;
    }
    if (index == kFileEntryNotFound && (state_ & kDataTableLoaded) && dataTable_.hasBlob()) {
        index = findFileEntry(dataTable_, alias);
        table = &dataTable_;
    }
    return index;
}

// The common gate of findFile, extractFile and extractFileTo. found points into the table, so it
// must not be kept past close() or a reload; the callers copy the entry out.
ErrorRecord* DecompressManager::findExtractable(ErrorRecord*& error, const char* alias, const PackageFileTable*& table,
                                                const PackageFileEntry*& found) {
    constexpr const char* kSource = "DecompressManager::extractFile";
    if (!alias || !*alias)
        return KUtils::makeError(error, kSource, 2, "Empty alias for decompressing file!");
    const int32_t index = lookUp(alias, table);
    if (index == kFileEntryEndlessDuplicates)
        return KUtils::makeError(error, kSource, -8, "The duplicates of alias %s lead back to themselves!", alias);
    if (index == kFileEntryNotFound)
        return KUtils::makeError(error, kSource, -7, "Could not find requested alias in compressed binary (%s)!", alias);
    if (!table || index >= table->entries.count || !table->hasBlob())
        return KUtils::makeError(error, kSource, -4, "Invalid input parameters for file decompression (file index: %d).",
                                 int(index));
    found = &table->entries[index];
    const PackageFormat::PackageFileRecord& record = found->record;
    if (record.isDuplicate())
        return KUtils::makeError(error, kSource, 1, "Decompressed file is a duplicate. (flags: %x)", record.flags());
    // An entry without stored data is an error here, with the same code as an empty alias, while
    // getFileInfo and hasAlias accept it.
    if (record.storedSize() <= 0)
        return KUtils::makeError(error, kSource, 2, "Decompressed file is empty. (size: %lld)",
                                 static_cast<long long>(record.storedSize()));
    return nullptr;
}

ErrorRecord* DecompressManager::findFile(ErrorRecord*& error, const char* alias, PackageFileEntry& entry) {
    const PackageFileTable* table = nullptr;
    const PackageFileEntry* found = nullptr;
    if (findExtractable(error, alias, table, found))
        return error;
    entry = *found;
    return nullptr;
}

int32_t DecompressManager::readingLane(const char* alias) {
    const PackageFileTable* table = nullptr;
    const int32_t index = lookUp(alias, table);
    // A missing alias, an endless chain and a table without a solid stream all give -1.
    if (index < 0 || !table || !table->solid)
        return -1;
    // The stripe is that of the file's first data byte, wherever the rest of the file may lie.
    return int32_t(table->solid->stripeOf(table->entries[index].position + int64_t(PackageFormat::fileRecordSize)));
}

// Gives the whole file in a block that the caller owns through data. size, data and entry are set
// at the end, so a failure leaves them unchanged.
ErrorRecord* DecompressManager::extractFile(ErrorRecord*& error, const char* alias, int64_t& size, FileData& data,
                                            PackageFileEntry& entry) {
    constexpr const char* kSource = "DecompressManager::extractFile";
    const PackageFileTable* table = nullptr;
    const PackageFileEntry* found = nullptr;
    if (findExtractable(error, alias, table, found))
        return error;
    const PackageFormat::PackageFileRecord& record = found->record;
    const int64_t stored = record.storedSize();
    // The sizes were checked when the blob was loaded: the data lies in the blob, and a solid blob's files
    // have the uncompressed size they store.
    int64_t capacity = record.uncompressedSize() + (table->storedRaw ? 0 : 1024);
    // One byte more is kept for the terminator. A compressed file recorded with 5000 bytes gets a
    // capacity of 6024 and a block of 6025; a solid one gets 5000 and 5001.
    FileData block(static_cast<char*>(KUtils::memAlloc(static_cast<size_t>(capacity) + 1)));
    if (!block) {
        PString* reason = nullptr;
        KUtils::makeError(error, kSource, -5,
                          "Failed to allocate memory for the decompressed file (size: %lld, message: %s)",
                          static_cast<long long>(capacity + 1), reasonText(reason));
        PString::release(reason);
        return error;
    }
    const int64_t dataPosition = found->position + int64_t(PackageFormat::fileRecordSize);
    PackageBytes read;
    const uint8_t* source = nullptr;
    // Finds the stored bytes for two of the three kinds: a streamed blob has them read from the
    // file, a blob in memory is pointed into. For a solid stream source stays null and is not
    // used.
    if (table->streamed) {
        read.reset(static_cast<uint8_t*>(KUtils::memAlloc(static_cast<size_t>(stored))));
        if (!read) {
            PString* reason = nullptr;
            KUtils::makeError(error, kSource, -5,
                              "Failed to allocate memory for the compressed file (size: %lld, message: %s)",
                              static_cast<long long>(stored), reasonText(reason));
            PString::release(reason);
            return error;
        }
        if (StreamedBlob::readExactly(error, package_, table->blobPosition + dataPosition, read.get(), stored, kSource))
            return error;
        source = read.get();
    } else if (table->blob) {
        source = table->blob.get() + dataPosition;
    }
    // solid is tested before storedRaw because such a table has both set, and its source is null.
    if (table->solid) {
        if (table->solid->copyTo(error, dataPosition, capacity, reinterpret_cast<uint8_t*>(block.get())))
            return error;
    } else if (table->storedRaw) {
        std::memcpy(block.get(), source, static_cast<size_t>(capacity));
    } else {
        ErrorRecord* cause = nullptr;
        // capacity goes in as the room available and comes back as the bytes produced, so 6024
        // becomes the real 5000 and the terminator lands right behind the data.
        if (DecompressHelpers::zlibDecompress(cause, reinterpret_cast<uint8_t*>(block.get()), capacity, source, stored))
            return KUtils::wrapError(error, cause, kSource, -1, "ZLib decompression error.");
    }
    block[capacity] = '\0';
    data = std::move(block);
    size = capacity;
    entry = *found;
    return nullptr;
}

// Sends the file to out instead of building a block. size and entry are set on success; what out
// received before a failure is not taken back here.
ErrorRecord* DecompressManager::extractFileTo(ErrorRecord*& error, const char* alias, PStream& out,
                                              const ExtractionProgress& progress, int64_t& size,
                                              PackageFileEntry& entry) {
    const PackageFileTable* table = nullptr;
    const PackageFileEntry* found = nullptr;
    if (findExtractable(error, alias, table, found))
        return error;
    const PackageFormat::PackageFileRecord& record = found->record;
    const int64_t dataPosition = found->position + int64_t(PackageFormat::fileRecordSize);
    int64_t written = 0;
    if (table->solid) {
        if (table->solid->copyTo(error, dataPosition, record.uncompressedSize(), out, progress))
            return error;
        written = record.uncompressedSize();
    } else if (table->storedRaw) {
        if (StreamedBlob::writeTo(error, table->blob.get() + dataPosition, record.uncompressedSize(), out, progress))
            return error;
        written = record.uncompressedSize();
    } else if (table->streamed) {
        // The inflating branches report what they produced in written, while the raw ones take the
        // size from the record.
        if (StreamedBlob::inflateTo(error, package_, table->blobPosition + dataPosition, record, out, progress, written))
            return error;
    } else if (StreamedBlob::inflateMemoryTo(error, table->blob.get() + dataPosition, record.storedSize(), record, out,
                                             progress, written)) {
        return error;
    }
    size = written;
    entry = *found;
    return nullptr;
}

// The digest is the one stored in the record of the entry that owns the data; it is neither
// computed nor compared here. digest needs room for recordDigestSize bytes, or may be null.
ErrorRecord* DecompressManager::extractFileWithDigest(ErrorRecord*& error, const char* alias, int64_t& size,
                                                      FileData& data, uint8_t* digest) {
    PackageFileEntry entry;
    if (extractFile(error, alias, size, data, entry))
        return error;
    if (digest)
        std::memcpy(digest, entry.record.digest(), PackageFormat::recordDigestSize);
    return nullptr;
}

// The first entry of a name wins, unlike file aliases, where the last one does.
int32_t DecompressManager::findInstallation(const char* name) const {
    if (!name || !*name)
        return -1;
    const std::string_view wanted(name);
    for (int32_t i = 0; i < installations_.entries.count; ++i) {
        if (installations_.entries[i].record.name() == wanted)
            return i;
    }
    return -1;
}

ErrorRecord* DecompressManager::extractInstallationFile(ErrorRecord*& error, const char* name, int64_t& size,
                                                        const uint8_t*& data, PackageInstallationEntry& entry) {
    constexpr const char* kSource = "DecompressManager::extractInstallationFile";
    if (!name || !*name)
        return KUtils::makeError(error, kSource, 2, "Empty alias for extracting file!");
    const int32_t index = findInstallation(name);
    if (index < 0 || !installations_.blob)
        return KUtils::makeError(error, kSource, -7, "Could not find requested installation alias (%s)!", name);
    // data will point into the loaded blob without a copy: the manager keeps ownership, and the
    // pointer is good until close() or the load of another package.
    const PackageInstallationEntry& found = installations_.entries[index];
    size = found.record.dataSize();
    data = installations_.blob.get() + found.position;
    entry = found;
    return nullptr;
}

// A duplicate yields the entry it leads to, so the alias in entry can differ from the one asked
// for. Empty files are accepted, unlike in findFile.
ErrorRecord* DecompressManager::getFileInfo(ErrorRecord*& error, PackageFileEntry& entry, const char* alias) {
    constexpr const char* kSource = "DecompressManager::getFileInfo";
    if (!alias || !*alias)
        return KUtils::makeError(error, kSource, 2, "Empty alias for getting file info!");
    const PackageFileTable* table = nullptr;
    const int32_t index = lookUp(alias, table);
    if (index == kFileEntryEndlessDuplicates)
        return KUtils::makeError(error, kSource, -8, "The duplicates of alias %s lead back to themselves!", alias);
    if (index < 0 || !table)
        return KUtils::makeError(error, kSource, -7, "Could not find alias for file info (%s)!", alias);
    entry = table->entries[index];
    return nullptr;
}

bool DecompressManager::hasAlias(const char* alias) {
    if (!alias || !*alias)
        return false;
    const PackageFileTable* table = nullptr;
    // True also for an entry without data, which extraction refuses. An endless chain gives a
    // negative index and so counts as absent.
    return lookUp(alias, table) >= 0;
}

bool DecompressManager::hasInstallation(const char* name) {
    return findInstallation(name) >= 0;
}
