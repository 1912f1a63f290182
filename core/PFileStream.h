// PFileStream: a PStream over a file of the machine (platform/File.h), named by a UTF-8 Windows-form path.
// No buffering of its own: each raw read or write is one call of the file object. Failures of the system
// are chains whose source names the operation ("PFileStream::Open") and whose code is the Windows error.
//
// The access, share and open-mode values are the Windows ones below. The share mode is kept and passed on
// as Windows would, but the platform does not enforce sharing between openers; a path that the machine
// marks as locked refuses opening for writing (32).
//
//   PFileStream file;
//   KUtils::ErrorRecord* error = nullptr;
//   if (file.OpenWithAccess(error, "C:\\Data\\a.bin", PFileStream::kGenericRead, PFileStream::kShareRead,
//                           PFileStream::kOpenExisting)) ...
//   file.ReadBuffer(error, header, sizeof header);
#pragma once

#include <cstdint>

#include "core/PStream.h"
#include "platform/File.h"

class PFileStream : public PStream {
public:
    // Access rights.
    static constexpr uint32_t kGenericRead = 0x80000000u;
    static constexpr uint32_t kGenericWrite = 0x40000000u;
    static constexpr uint32_t kGenericAll = 0x10000000u;
    // Share modes.
    static constexpr uint32_t kShareRead = 1;
    static constexpr uint32_t kShareWrite = 2;
    static constexpr uint32_t kShareDelete = 4;
    // Open modes: bits 0-1 the disposition, then flags.
    static constexpr uint32_t kOpenExisting = 0;   // 0 or 1
    static constexpr uint32_t kOpenAlways = 2;     // created when missing
    static constexpr uint32_t kCreateAlways = 3;   // created, or truncated when it exists
    static constexpr uint32_t kSequentialScan = 4; // a hint: read from start to end
    static constexpr uint32_t kWriteThrough = 8;   // no lazy writing
    static constexpr uint32_t kCreateNew = 16;     // fails when the file exists; before bits 0-1
    // Create's bits 0-1: 1 appends to the file (created when missing); any other value truncates.
    static constexpr uint32_t kCreateAppend = 1;

    PFileStream() = default;
    // Closes a file still open (its error is dropped).
    ~PFileStream() override;

    // Opens the stored name with the stored access, share and mode: -1 "Empty file name" without one.
    ErrorRecord* Open(ErrorRecord*& error) override;
    // The file is closed afterwards whatever the system reports.
    ErrorRecord* Close(ErrorRecord*& error) override;
    ErrorRecord* Flush(ErrorRecord*& error) override;
    ErrorRecord* Write(ErrorRecord*& error, const void* data, uint32_t count, uint32_t& written) override;
    ErrorRecord* Read(ErrorRecord*& error, void* buffer, uint32_t count, uint32_t& got) override;
    ErrorRecord* Seek(ErrorRecord*& error, int64_t position) override;
    ErrorRecord* SeekOff(ErrorRecord*& error, int64_t distance) override;
    // A negative distance moves back from the end.
    ErrorRecord* SeekEnd(ErrorRecord*& error, int64_t distance) override;
    int64_t GetSize() override;
    ErrorRecord* Truncate(ErrorRecord*& error) override;
    int64_t GetPosition() override;
    bool IsEOF() override;

    // SetFile, then Open.
    ErrorRecord* OpenWithAccess(ErrorRecord*& error, const char* fileName, uint32_t access, uint32_t share,
                                uint32_t mode);
    // The size of the file of that name, -1 when there is none.
    static int64_t GetSizeByName(const char* fileName);
    // Replaces the stored name (null clears it) and the three values; never fails.
    ErrorRecord* SetFile(ErrorRecord*& error, const char* fileName,
                         uint32_t access = kGenericRead | kGenericWrite, uint32_t share = kShareRead,
                         uint32_t mode = kOpenAlways);
    // Opens for reading and writing, shared for reading: bit 4 of `mode` creates a new file; else bits
    // 0-1 equal to 1 append; else the file is created or truncated. A null name keeps the stored one. The
    // stored access, share and mode stay as they were.
    ErrorRecord* Create(ErrorRecord*& error, const char* fileName, uint32_t mode);

    const char* getFileName() const { return fileName_; }
    uint32_t getAccess() const { return access_; }
    uint32_t getShareMode() const { return share_; }
    uint32_t getOpenMode() const { return mode_; }

private:
    ErrorRecord* openWith(ErrorRecord*& error, const char* source, const Platform::FileOpenOptions& options);
    ErrorRecord* seekFrom(ErrorRecord*& error, const char* source, int64_t distance,
                          Platform::SeekOrigin origin);

    char* fileName_ = nullptr; // owned copy, or null
    uint32_t access_ = kGenericRead | kGenericWrite;
    uint32_t share_ = kShareRead;
    uint32_t mode_ = kOpenAlways;
    Platform::File file_;
};
