// InstallerFileUtils: the installer's file and path functions on top of the byte streams and the system
// utilities: whole files and counted stream parts read into memory, free disk space, common roots of
// paths, the package-path attributes of a file set, creating and removing folder chains, deleting files by
// pattern, and UTF-8 forms of the run time's file functions. Paths are UTF-8 in Windows form.
//
//   KUtils::ErrorRecord* error = nullptr;
//   int64_t size = 0;
//   InstallerFileUtils::FileData data;
//   if (InstallerFileUtils::readFileBuf(error, "C:\\Data\\install.xml", size, data)) ...
//   use(data.get(), size);   // size bytes and a NUL
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/ErrorChain.h"
#include "core/Memory.h"
#include "core/PStream.h"
#include "core/PString.h"

namespace InstallerFileUtils {

using KUtils::ErrorRecord;

// A block from the program's allocator (KUtils::memAlloc), freed with it.
struct MemoryBlockDeleter {
    void operator()(char* block) const noexcept { KUtils::memFree(block); }
};
using FileData = std::unique_ptr<char[], MemoryBlockDeleter>;

// The whole file in a new block of size + 1 bytes (the bytes and a NUL); a block `data` held before is
// freed. Errors, source "InstallerFileUtils::readFileBuf": -1 for an empty name, -2 when the block cannot be
// allocated; the open's and readStream's own chains unchanged (an empty file: "Empty output buffer").
ErrorRecord* readFileBuf(ErrorRecord*& error, const char* fileName, int64_t& size, FileData& data);

// Exactly `size` bytes of an open stream into the caller's buffer. Errors, source
// "InstallerFileUtils::readStream": -1 "Empty output buffer" (null buffer, size 0 or less), -1 "Data stream
// is not opened (%d)", the stream's read error unchanged, and -1 "Expected %lld bytes, got %lld" when the
// stream ends first.
ErrorRecord* readStream(ErrorRecord*& error, PStream& stream, int64_t size, void* buffer);

// Free bytes of the volume that holds the nearest existing folder of `path` (the whole volume, not the
// user's quota). Errors, source "InstallerFileUtils::getDiskFreeSpace", -1.
ErrorRecord* getDiskFreeSpace(ErrorRecord*& error, const char* path, uint64_t& freeBytes);

// The longest prefix of `path` that exists, cut at backslashes (the path itself when it exists); null
// when none exists.
PString* findExistingParent(const char* path);

// The common root folder of two paths, compared without regard to case and only at separators (C:\a and
// C:\ab share C:\, "C:\a\b" and "C:\A" share "C:\a"); "C:\" for a drive root; null when either is
// empty or they share nothing.
PString* getCommonPathRoot(const PString* first, const PString* second);

// One attribute of an element, as the package-path reader walks them.
struct AttributeText {
    const char* name;
    const char* value;
};

// The package-path pairs (variable reference, value) of a file set's attributes, in order; `zipSkip` and
// `installSkip` become 1 when "ZipSkip" or "InstallSkip" has the value "1" (left as they were otherwise).
// Error, source "getZipVarValues": -1 "ZipPathVar (%s) does not have a corresponding ZipPathValue exactly
// after it".
ErrorRecord* getZipVarValues(ErrorRecord*& error, std::span<const AttributeText> attributes,
                             PStringPairArray& pairs, uint8_t& zipSkip, uint8_t& installSkip);

// The same over any attribute list whose entries have `name` and `value` texts.
template <class AttributeList>
ErrorRecord* getZipVarValues(ErrorRecord*& error, const AttributeList& attributes, PStringPairArray& pairs,
                             uint8_t& zipSkip, uint8_t& installSkip) {
    std::vector<AttributeText> texts;
    for (const auto& attribute : attributes)
        texts.push_back({attribute.name, attribute.value});
    return getZipVarValues(error, std::span<const AttributeText>(texts), pairs, zipSkip, installSkip);
}

// Creates each missing folder the path runs through (never its last component; never the server of a
// network path); `created` counts them. 0, or -1 for a null path or a failed creation.
int createDirectories(const char* path, uint32_t& created);
int createDirectories(const char* path);
// The number of folders that createDirectories(path) would create now.
uint32_t missingFolderLevels(const char* path);

// The number of folder levels, from `path` upwards, that are empty apart from the chain below them; the
// topmost of them is copied into `result` (cut to resultSize - 1).
int findTopEmptyDirectory(const char* path, char* result, size_t resultSize);

// Deletes the topmost empty folder of the chain from `path` upwards with everything below it; the number
// of levels, 0 when nothing was deleted.
int removeEmptyDirectories(const char* path);

// Deletes every file matching a wildcard pattern in a folder tree (with removeEmptyDirectories, the folders
// left empty too). A link is deleted as a link and never descended into. The number of deletions tried;
// -1 for a null argument or a folder that does not exist.
int deleteFiles(const char* directory, const char* pattern, bool removeEmptyDirectories);

// The run time's results: 0 success, -1 failure.
int removeFile(const char* path);
int unlinkFile(const char* path);
// Renames or moves; never replaces an existing target.
int renameFile(const char* from, const char* to);
// An empty folder.
int removeDirectory(const char* path);

// The whole content of a file, any size (an empty file too), appended to `content`: false when it cannot be
// opened or read.
bool readFileContent(const char* path, std::string& content);

// Gives the file at `path` exactly these bytes: they are written to a new file beside it, which then takes
// its place in one step, so that a failure at any point leaves the old file whole (and nothing beside it).
// 0, or -1 for a null path or a write that failed.
int replaceFileContent(const char* path, const char* bytes, size_t size);

// A C stream on a UTF-8 path (KUtils::fopenUtf8); null on failure.
std::FILE* openFile(const char* path, const char* mode);
// A pipe to a command (mode "r": its standard output, "w": its standard input); null on failure. Close it
// with closePipe, which gives the program's exit code.
std::FILE* openPipe(const char* command, const char* mode);
int closePipe(std::FILE* pipe);

} // namespace InstallerFileUtils

// The temporary folder in `size` bytes of `buffer`, without a trailing separator: 0, or 1 when it cannot be
// had or does not fit.
int getTempDirectory(char* buffer, size_t size);
