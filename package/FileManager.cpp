/*
 * Entry copies share one reference-counted name handle, and the default streaming extraction
 * builds on extractFile, holding the whole file in memory before a single write.
 */
#include "package/FileManager.h"

PackageFileEntry::PackageFileEntry(const PackageFileEntry& other)
    : handle(PString::addRef(other.handle)), position(other.position), record(other.record) {}

PackageFileEntry& PackageFileEntry::operator=(const PackageFileEntry& other) {
    if (this != &other) {
        PString::copyHandle(handle, other.handle);
        position = other.position;
        record = other.record;
    }
    return *this;
}

PackageFileEntry::~PackageFileEntry() {
    PString::release(handle);
}

FileManager::~FileManager() = default;

KUtils::ErrorRecord* FileManager::extractFileTo(ErrorRecord*& error, const char* alias, PStream& out,
                                                const ExtractionProgress& progress, int64_t& size,
                                                PackageFileEntry& entry) {
    FileData data;
    int64_t length = 0;
    if (extractFile(error, alias, length, data, entry))
        return error;
    ErrorRecord* cause = nullptr;
    // An empty file skips the write and still succeeds, with size 0.
    if (length > 0 && out.WriteBuffer(cause, data.get(), static_cast<uint32_t>(length)))
        return KUtils::wrapError(error, cause, "DecompressManager::extractFileTo", -9,
                                 "Failed writing the extracted file");
    // Set only once the write has succeeded, so a failure leaves the caller's size as it was.
    size = length;
    // Calling an empty std::function would throw; a set one hears a single report, after the
    // write.
    if (progress)
        progress(length, entry.record.uncompressedSize());
    return nullptr;
}
