// File and folder services on Windows-form paths (mapped through platform/Paths.h on the current machine):
// attributes, folders, deletion, renaming that never replaces, copying, listing, free space, file times,
// the temporary folder, the current directory and recursive deletion that never follows a link.
// Every operation returns a Windows error code (0 = success). A path that the machine marks as locked
// (Machine::lockPath) refuses deletion and renaming with ERROR_SHARING_VIOLATION. Whatever creates,
// changes, renames or deletes is confined to the machine's own drives: a target that lands outside them
// (Z:, or a link that leads out) gives ERROR_ACCESS_DENIED, a reserved device name (CON, NUL, COM1, ...)
// ERROR_INVALID_NAME (Paths.h, HostAccess.h). Open files: File.h.
//
//   if (uint32_t error = Platform::createDirectory("C:\\Program Files\\App")) ...
//   std::vector<Platform::DirectoryEntry> entries;
//   Platform::listDirectory("C:\\Program Files\\App", "*.dll", entries);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace MachineSetting {
// A small disk, for tests: the free space every volume reports at most (bytes, decimal) ...
inline constexpr std::string_view kFreeSpace = "freeSpace";
// ... and the bytes a process may write to files in all before each further write fails with
// kErrorDiskFull (112), as on a disk that has filled up; the write that reaches the limit is cut there.
inline constexpr std::string_view kWriteLimit = "writeLimit";
} // namespace MachineSetting

// File attribute bits, with their Windows values.
inline constexpr uint32_t kFileAttributeReadOnly = 0x1;
inline constexpr uint32_t kFileAttributeDirectory = 0x10;
inline constexpr uint32_t kFileAttributeArchive = 0x20;
inline constexpr uint32_t kFileAttributeDevice = 0x40;
inline constexpr uint32_t kFileAttributeReparsePoint = 0x400;
inline constexpr uint32_t kInvalidFileAttributes = 0xFFFFFFFF;

// What Windows reports of a file, folder or link. Times are FILETIME values: 100-nanosecond intervals
// since 1601-01-01 UTC. A link is described itself (REPARSE_POINT, plus DIRECTORY when it leads to a folder;
// size 0), not what it leads to. A file without write permission is READONLY.
struct FileInfo {
    uint32_t attributes = kInvalidFileAttributes;
    uint64_t size = 0;
    uint64_t creationTime = 0; // the birth time where the file system keeps one, else the last change
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
};

struct DirectoryEntry {
    std::string name;
    FileInfo info;
};

// The free space of the volume that holds an existing path.
struct DiskSpace {
    uint64_t freeBytesAvailable = 0; // to the calling user
    uint64_t totalBytes = 0;
    uint64_t totalFreeBytes = 0; // on the volume
};

uint32_t getFileInfo(std::string_view path, FileInfo& infoOut);
// The attributes, or INVALID_FILE_ATTRIBUTES when the path cannot be read.
uint32_t getFileAttributes(std::string_view path);
// Sets or clears a file's READONLY attribute (the owner's, group's and others' write permission on the
// emulated machine, where the owner's write permission gives it back), the other attributes left as they are.
uint32_t setFileReadOnly(std::string_view path, bool readOnly);
bool fileExists(std::string_view path); // a file, folder or link
bool isDirectory(std::string_view path);

// One folder; its parent must exist (3 otherwise), 183 when the name exists.
uint32_t createDirectory(std::string_view path);
// An empty folder (145 when it is not empty, 267 when the path is no folder). A link to a folder is removed
// as a link. The root of a drive or share is never removed (5), and never renamed or deleted by the
// functions below either: Z: is the host's own root.
uint32_t removeDirectory(std::string_view path);
// A file or a link (5 for a folder; 5 for the program file of a running process on Windows).
uint32_t deleteFile(std::string_view path);
// A file that cannot be deleted while it is in use (the program file of the running process itself),
// deleted as soon as the system can: on Windows at its next start (MOVEFILE_DELAY_UNTIL_REBOOT, which needs
// administrator rights), on the emulated machine at once.
uint32_t deleteFileOnRestart(std::string_view path);

// Renames or moves a file or folder; never replaces: 183 when the target exists (another name that differs
// only in case from the source is the source itself renamed). A file moved to another host volume is copied
// and the source deleted; a folder there gives 17.
uint32_t renameFile(std::string_view from, std::string_view to);
// Moves a file over another in one step, so that the target is at every moment either the old file or the
// new one, whole: a file that is there is replaced, a missing one is created. Both must be files on one
// host volume (a file beside its target): 5 when either is a folder or the drive's root, 17 across
// volumes, 32 when either is locked; on failure both stay as they were.
uint32_t replaceFile(std::string_view from, std::string_view to);
// Copies a file's bytes, permissions and last-write time. With failIfExists an existing target gives 80;
// otherwise it is replaced. The copy is written beside the target and renamed into place, so that a failed
// copy leaves the target as it was. 5 when the source or the target is a folder.
uint32_t copyFile(std::string_view from, std::string_view to, bool failIfExists);

// The entries of a folder whose names match `pattern` (see matchesFileNamePattern; "*" for all), "." and
// ".." left out, sorted by name without regard to case. An empty result is a success. 3 when the folder is
// missing, 267 when the path is no folder.
uint32_t listDirectory(std::string_view directory, std::string_view pattern,
                       std::vector<DirectoryEntry>& entriesOut);

// Deletes a folder with everything in it, or a single file. A link is deleted as a link, never followed.
// Deletion goes on after a failure; the first failure is returned.
uint32_t removeDirectoryTree(std::string_view path);

uint32_t getDiskFreeSpace(std::string_view path, DiskSpace& spaceOut);

// The machine's temporary folder (the user's AppData\Local\Temp), with a trailing '\'; created when missing.
uint32_t getTempDirectory(std::string& pathOut);

// The emulated process's current folder in Windows form ("C:\Users"; Machine::currentDirectory), and
// changing it (to an existing folder; the host process's own folder stays as it is).
uint32_t getCurrentDirectory(std::string& pathOut);
uint32_t setCurrentDirectory(std::string_view path);

} // namespace Platform
