// DecompressManager: the FileManager over the package appended to the installer file. `init` opens the file,
// reads the 72-byte package header at the package offset and loads, as asked, the header blob (the
// description and what the start needs), the data blob (every other file) and the installations region
// (complete nested packages). A plain data blob stays in the file, which is kept open for reading: only its
// records are read, and each file is read from the file when it is extracted, into memory (extractFile) or
// a piece at a time into a stream (extractFileTo), so that a package of any size takes a few MiB. Solid
// blobs and the rest are read into memory, and then the file is closed. Every size and offset read from the
// package is checked before it is used.
//
//   DecompressManager package;
//   KUtils::ErrorRecord* error = nullptr;
//   if (package.init(error, "C:\\Setup\\setup.exe", offset, FileManager::kLoadHeaderTable)) ...
//   package.extractFile(error, "install.xml", size, data, entry);
//   package.init(error, nullptr, 0, FileManager::kLoadDataTable | FileManager::kLoadInstallations);
#pragma once

#include <cstdint>

#include "core/PStream.h"
#include "core/PString.h"
#include "package/DecompressHelpers.h"
#include "package/FileManager.h"
#include "package/PackageFormat.h"
#include "platform/ReadOnlyFile.h"

// The embedded installations: the bytes after the region's header, and one entry per installation.
struct PackageInstallationTable {
    int64_t blobSize = 0;
    PackageBytes blob;
    GrowableArray<PackageInstallationEntry> entries{100};

    void clear();
};

class DecompressManager : public FileManager {
public:
    // Bits of the state.
    static constexpr uint32_t kHeaderRead = 1;
    static constexpr uint32_t kHeaderTableLoaded = 2;
    static constexpr uint32_t kDataTableLoaded = 4;
    static constexpr uint32_t kInstallationsLoaded = 8;

    DecompressManager() = default;
    ~DecompressManager() override;

    ErrorRecord* init(ErrorRecord*& error, const char* fileName, int64_t packageOffset, uint32_t loadFlags) override;
    void close() override;
    ErrorRecord* extractFile(ErrorRecord*& error, const char* alias, int64_t& size, FileData& data,
                             PackageFileEntry& entry) override;
    ErrorRecord* extractFileWithDigest(ErrorRecord*& error, const char* alias, int64_t& size, FileData& data,
                                       uint8_t* digest) override;
    ErrorRecord* extractInstallationFile(ErrorRecord*& error, const char* name, int64_t& size, const uint8_t*& data,
                                         PackageInstallationEntry& entry) override;
    ErrorRecord* extractFileTo(ErrorRecord*& error, const char* alias, PStream& out, const ExtractionProgress& progress,
                               int64_t& size, PackageFileEntry& entry) override;
    ErrorRecord* findFile(ErrorRecord*& error, const char* alias, PackageFileEntry& entry) override;
    ErrorRecord* getFileInfo(ErrorRecord*& error, PackageFileEntry& entry, const char* alias) override;
    bool hasAlias(const char* alias) override;
    bool hasInstallation(const char* name) override;
    int32_t readingLane(const char* alias) override;

    // The copy of the package header (to find the installations region of a nested package).
    const PackageFormat::PackageHeader& getPackageHeader() const { return packageHeader_; }

    // What is loaded, for listings.
    const PackageFileTable& getHeaderTable() const { return headerTable_; }
    const PackageFileTable& getDataTable() const { return dataTable_; }
    const PackageInstallationTable& getInstallationsTable() const { return installations_; }
    int64_t getPackageOffset() const { return packageOffset_; }
    uint32_t getState() const { return state_; }

private:
    // The steps of init once the file is open.
    ErrorRecord* loadFromFile(ErrorRecord*& error, PStream& file, uint32_t loadFlags);
    ErrorRecord* readPackageHeader(ErrorRecord*& error, PStream& file);
    ErrorRecord* decompressBlob(ErrorRecord*& error, PStream& stream, int64_t position, int64_t size, int32_t count,
                                PackageFileTable& table);
    // The data blob: walked where it lies when it is plain, else loaded as decompressBlob does.
    ErrorRecord* loadDataBlob(ErrorRecord*& error, PStream& stream, int64_t position, int64_t size, int32_t count);
    // The checks of extractFile before any byte is read: the entry an alias yields and its table.
    ErrorRecord* findExtractable(ErrorRecord*& error, const char* alias, const PackageFileTable*& table,
                                 const PackageFileEntry*& found);
    ErrorRecord* extractInstallations(ErrorRecord*& error, PStream& stream, int64_t position,
                                      PackageFormat::InstallationsHeader& header, PackageInstallationTable& table);

    // The table and index an alias yields: the header table first, then the data table.
    int32_t lookUp(const char* alias, const PackageFileTable*& table) const;
    int32_t findInstallation(const char* name) const;

    PackageFileTable headerTable_;
    PackageFileTable dataTable_;
    PackageInstallationTable installations_;
    PString* fileName_ = nullptr;
    int64_t packageOffset_ = -1;
    PackageFormat::PackageHeader packageHeader_;
    PackageFormat::InstallationsHeader installationsHeader_;
    uint32_t state_ = 0;
    // Open while the data table is streamed.
    Platform::ReadOnlyFile package_;
};
