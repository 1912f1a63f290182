// FileManager: the source of the installation's files, asked for by alias (the description `install.xml`,
// the dialogs' images, every file to install, the embedded installations). Its kind on Windows is
// DecompressManager, which reads the package appended to the installer file. Also the entries that a
// look-up hands out: a copy of the file's package record, or of an embedded installation's record.
//
//   KUtils::ErrorRecord* error = nullptr;
//   int64_t size = 0;
//   InstallerFileUtils::FileData data;
//   PackageFileEntry entry;
//   if (files.extractFile(error, "install.xml", size, data, entry)) ...   // size bytes and a NUL
#pragma once

#include <cstdint>
#include <functional>

#include "core/ErrorChain.h"
#include "core/InstallerFileUtils.h"
#include "core/PStream.h"
#include "core/PString.h"
#include "package/PackageFormat.h"

// One file of the package: where its record lies within its blob and a copy of the record. The handle is
// always empty for package entries; copies share it.
struct PackageFileEntry {
    PString* handle = nullptr;
    int64_t position = 0;
    PackageFormat::PackageFileRecord record;

    PackageFileEntry() = default;
    PackageFileEntry(const PackageFileEntry& other);
    PackageFileEntry& operator=(const PackageFileEntry& other);
    ~PackageFileEntry();
};

// One embedded installation: where its package lies within the installations blob (after the region's
// header) and a copy of its record.
struct PackageInstallationEntry {
    int64_t position = 0;
    PackageFormat::PackageInstallationRecord record;
};

class FileManager {
public:
    using ErrorRecord = KUtils::ErrorRecord;
    using FileData = InstallerFileUtils::FileData;
    // Hears the bytes written so far and the file's recorded size while a file is extracted into a stream.
    using ExtractionProgress = std::function<void(int64_t written, int64_t size)>;

    // Bits of init's loadFlags.
    static constexpr uint32_t kLoadDataTable = 1;
    static constexpr uint32_t kLoadHeaderTable = 2;
    static constexpr uint32_t kLoadInstallations = 4;

    FileManager() = default;
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;
    virtual ~FileManager();

    // Opens the package of `fileName` (UTF-8, may be null to keep the one stored before) at `packageOffset`
    // and loads what loadFlags asks for and is not loaded yet.
    virtual ErrorRecord* init(ErrorRecord*& error, const char* fileName, int64_t packageOffset,
                              uint32_t loadFlags) = 0;
    // Frees what was loaded; the package header stays read.
    virtual void close() = 0;
    // The file's bytes in a new block followed by one NUL (a block `data` held before is freed), their
    // number in `size` and a copy of the entry.
    virtual ErrorRecord* extractFile(ErrorRecord*& error, const char* alias, int64_t& size, FileData& data,
                                     PackageFileEntry& entry) = 0;
    // As extractFile; the entry's 16-byte MD5 digest is copied to `digest` unless it is null.
    virtual ErrorRecord* extractFileWithDigest(ErrorRecord*& error, const char* alias, int64_t& size,
                                               FileData& data, uint8_t* digest) = 0;
    // The package of an embedded installation: `data` points into the manager's memory (valid until close
    // or destruction), `size` its length.
    virtual ErrorRecord* extractInstallationFile(ErrorRecord*& error, const char* name, int64_t& size,
                                                 const uint8_t*& data, PackageInstallationEntry& entry) = 0;
    // Writes the file's bytes into `out` (an open stream, at its position) a piece at a time, so that a file
    // of any size takes a few MiB; `size` receives the number written, `entry` a copy of the entry. The
    // look-up and its failures are extractFile's; a failed write is one more. `progress` may be empty.
    // This kind's default extracts the file whole and writes it. Several threads may extract at once.
    virtual ErrorRecord* extractFileTo(ErrorRecord*& error, const char* alias, PStream& out,
                                       const ExtractionProgress& progress, int64_t& size, PackageFileEntry& entry);
    // The checks extractFile makes before it reads a byte, with their failures, and a copy of the entry:
    // whether the alias can be extracted, known without extracting it.
    virtual ErrorRecord* findFile(ErrorRecord*& error, const char* alias, PackageFileEntry& entry) = 0;
    // A copy of the entry of an alias.
    virtual ErrorRecord* getFileInfo(ErrorRecord*& error, PackageFileEntry& entry, const char* alias) = 0;
    // True when the alias is in the header table or the data table; false for a null or empty alias.
    virtual bool hasAlias(const char* alias) = 0;
    virtual bool hasInstallation(const char* name) = 0;
    // Entries whose reads go fastest one after another in package order share a lane: those of one stripe of
    // a solid blob, numbered from 0. -1 for an entry that is read on its own (and for an unknown alias).
    virtual int32_t readingLane(const char* alias) {
        (void)alias;
        return -1;
    }
};
