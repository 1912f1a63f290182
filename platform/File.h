// An open file: the small owner of an operating-system file that the byte streams (PFileStream) wrap.
// Opening maps a Windows-form path through platform/Paths.h; every call returns a Windows error code.
// Reads and writes move all the bytes asked for unless the end of the file or an error stops them. No
// buffering of its own. A folder cannot be opened (5); a locked path (Machine::lockPath) cannot be opened
// for writing (32); a file outside the machine's drives cannot be created or opened for writing (5, as
// Files.h says). CreateNew is the exclusive creation: it fails with 80 when anything has the name.
//
//   Platform::File file;
//   if (uint32_t error = file.open("C:\\Temp\\log.txt", Platform::FileOpenOptions::appending())) ...
//   uint32_t written = 0;
//   file.write(text.data(), static_cast<uint32_t>(text.size()), written);
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

enum class FileAccess { Read, Write, ReadWrite };

// As CreateFile's dispositions.
enum class FileDisposition {
    OpenExisting,     // 2 when missing
    OpenAlways,       // created when missing
    CreateAlways,     // created, or truncated when it exists
    CreateNew,        // 80 when it exists
    TruncateExisting, // 2 when missing
};

enum class SeekOrigin { Begin, Current, End };

struct FileOpenOptions {
    FileAccess access = FileAccess::Read;
    FileDisposition disposition = FileDisposition::OpenExisting;
    bool moveToEnd = false;      // position at the end once opened (appending)
    bool sequentialScan = false; // a hint: the file is read from start to end
    bool writeThrough = false;   // each write reaches the disk before it returns

    static FileOpenOptions reading() { return {}; }
    static FileOpenOptions writing() { return {FileAccess::ReadWrite, FileDisposition::CreateAlways}; }
    static FileOpenOptions appending() { return {FileAccess::ReadWrite, FileDisposition::OpenAlways, true}; }
    static FileOpenOptions creatingNew() { return {FileAccess::ReadWrite, FileDisposition::CreateNew}; }
};

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens `path`; a file already open in this object is closed first.
    uint32_t open(std::string_view path, const FileOpenOptions& options);
    // The file is closed afterwards whatever the result.
    uint32_t close();
    bool isOpen() const { return handle_ >= 0; }

    uint32_t read(void* buffer, uint32_t count, uint32_t& bytesRead);
    uint32_t write(const void* data, uint32_t count, uint32_t& bytesWritten);
    // 131 for a position before the start.
    uint32_t seek(int64_t distance, SeekOrigin origin, int64_t* newPositionOut = nullptr);
    uint32_t getPosition(int64_t& positionOut) const;
    uint32_t getSize(int64_t& sizeOut) const;
    uint32_t flush();
    // Ends the file at the current position.
    uint32_t truncate();

private:
    intptr_t handle_ = -1;
    FileAccess access_ = FileAccess::Read;
};

} // namespace Platform
