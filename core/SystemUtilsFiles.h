// Files and folders for the utility layer, on UTF-8 Windows-form paths of the machine: C run-time streams
// opened by UTF-8 name (text mode writes CR LF and reads CR LF or LF, see platform/CFile.h), existence
// tests, listing the entries that match a wildcard pattern, and creating every missing folder of a path.
//
//   KUtils::DirectoryListing logs("C:\\ProgramData\\Tarvo\\*.log");
//   for (int32_t i = 0; i < logs.count; ++i) use(logs.get(i));   // "C:\ProgramData\Tarvo\a.log", ...
//   KUtils::ErrorRecord* error = nullptr;
//   if (KUtils::createPathToFile(error, "C:\\Program Files\\App\\bin\\app.exe")) ...
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/ErrorChain.h"
#include "core/GrowableArray.h"

namespace KUtils {

// Longest path, in UTF-16 units, that the folder functions accept (Windows' MAX_PATH).
inline constexpr size_t kMaxPath = 260;

// Opens a C stream (modes as the run time's: "r", "w", "a", "+", "b", "t", "x"; text unless "b"), shared;
// null on failure with errno set.
std::FILE* fopenUtf8(const char* path, const char* mode);

// The next line of a stream whole, however long, with its line end ("\n", and a "\r" before it when the
// stream keeps it) and every byte before it, NULs included; false at the end of the stream with nothing read. The one reader of the action log
// and the files written beside it: a line read in pieces would let the tail of a long field pass for a
// line of its own.
bool readWholeLine(std::FILE* file, std::string& line);

// True when the attributes of the path can be read (a file, folder or link).
bool fileExists(const char* path);
// True when they can be read and mark a folder.
bool isDirectory(const char* path);

// The entries that match a pattern ("C:\dir\*.txt"): each as the pattern's directory part (up to its last
// separator) followed by the entry's name. "." and ".." are left out, every other name is listed. Not
// recursive.
class DirectoryListing {
public:
    PtrArray<char> paths; // owned UTF-8 texts
    int32_t count = 0;

    explicit DirectoryListing(const char* pattern);
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;
    ~DirectoryListing();

    // Lists again; false (and an empty listing) when the folder cannot be read or nothing matches.
    bool refresh();
    // The path at `index`, or null outside 0 .. count - 1.
    const char* get(int32_t index) const;
    bool isEmpty() const { return count == 0; }
    // The result of the last listing.
    bool succeeded() const { return succeeded_; }

private:
    void clear();

    char* pattern_ = nullptr;
    bool succeeded_ = false;
};

// Creates every missing folder of `path` (with lastIsDirectory, the last component too; else the folders
// up to its last separator). Errors, source "createPathImpl": -1 "Empty string argument", -1 "Path length
// exceeds MAX_PATH" (260 UTF-16 units or more), 183 "%s already exists, but is not a valid directory" for
// a component that is a file, else the first failed creation's code with "%s %s" (the path and the system's
// text). Creation goes on after a failure. Success returns null and leaves `error` empty.
ErrorRecord* createPathImpl(ErrorRecord*& error, const char* path, bool lastIsDirectory);
ErrorRecord* createPath(ErrorRecord*& error, const char* path);
ErrorRecord* createPathToFile(ErrorRecord*& error, const char* path);

} // namespace KUtils
