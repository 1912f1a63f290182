// A file opened for reading at chosen positions: the installer reads its own package through it, a piece at
// a time, instead of loading it whole. Reads at a position neither use nor move a shared file position, so
// that several threads may read one open file at once. Opening maps a Windows-form path through
// platform/Paths.h; every call returns a Windows error code. Other processes may read the file meanwhile.
//
//   Platform::ReadOnlyFile package;
//   if (uint32_t error = package.open("C:\\Setup\\setup.exe")) ...
//   uint32_t got = 0;
//   package.readAt(offset, header, 72, got);   // got < 72 only at the end of the file
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Opens an existing file (2 when missing, 5 for a folder); one open before is closed first.
    uint32_t open(std::string_view path);
    void close();
    bool isOpen() const { return handle_ >= 0; }

    // The size when the file was opened.
    int64_t size() const { return size_; }
    // Reads up to count bytes at `offset`; fewer only where the file ends. Safe from several threads.
    uint32_t readAt(int64_t offset, void* buffer, uint32_t count, uint32_t& bytesRead) const;

private:
    intptr_t handle_ = -1;
    int64_t size_ = 0;
};

} // namespace Platform
