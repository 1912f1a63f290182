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
