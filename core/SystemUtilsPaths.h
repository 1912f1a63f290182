// Path texts of the utility layer: Windows-form paths as UTF-8 (either separator accepted, "\" written),
// tested, joined, normalised and cut into directory, file name and extension. Nothing here touches the
// file system except getCurrentDirectory and makeAbsolutePath without a base.
//
// A leading pair of separators (a network path, "\\server\share") is kept as a pair wherever runs of
// separators are collapsed.
//
//   PString* full = nullptr;
//   KUtils::makeAbsolutePath(full, "..\\bin\\app.exe", "C:\\Program Files\\App\\lib");
//   // "C:\Program Files\App\bin\app.exe"
#pragma once

#include <cstddef>

#include "core/PString.h"

namespace KUtils {

// True when the second byte is ':' ("C:x" too) or the path starts with two equal separators ("\\" or
// "//"); false for a null or empty path.
bool isAbsolutePath(const char* path);

// Appends `component` to the path in `buffer` (`size` bytes) with exactly one separator between them
// (none when the path is empty). The result is cut to fit and always terminated; false when it was cut.
bool appendPathComponent(char* buffer, size_t size, const char* component);

// Removes trailing "\" and "/" but keeps the first byte; nothing when `buffer` holds no NUL within `size`.
// Returns the number removed.
int removeTrailingSeparators(char* buffer, size_t size);

// Collapses each run of "/" and "\" into its first byte, in place. Returns the number removed.
int removeDuplicateSeparators(char* path);

// In place: every "/" becomes "\", runs collapsed, white space trimmed at both ends. Returns the number of
// changes; 0 for a null or empty path.
int normalizePath(char* path);

// In place: every "/" or "\" becomes `separator` (NUL: "\"), runs collapsed. Returns the number of changes.
int setPathSeparators(char* path, char separator = '\\');

// A normalised copy (normalizePath) in `out`, also returned; null for a null path.
PString*& normalizePathString(PString*& out, const char* path);

// Removes "." components and folds ".." components with the one before them, in the handle's text (made
// unique first). ".." at the root of a drive or share stays at the root; leading ".." of a relative path
// are kept. Separators become "\"; a trailing separator stays.
void resolveDotSegments(PString*& path);

// The normalised path when it is absolute (isAbsolutePath); else the normalised base (the current
// directory when the base is null or empty) and the path joined with one separator, dot segments
// resolved. Null for a null path.
PString*& makeAbsolutePath(PString*& out, const char* path, const char* base);

// The current directory in Windows form; null when it cannot be read.
PString*& getCurrentDirectory(PString*& out);

// After normalising: the part before the last "\" (null when there is none); the part after it (the
// whole path when there is none); the part of the file name after its last "." (null when it has none).
PString*& getPathDirectory(PString*& out, const char* path);
PString*& getFileName(PString*& out, const char* path);
PString*& getFileExtension(PString*& out, const char* path);
PString* getPathDirectory(const char* path);
PString* getFileName(const char* path);
PString* getFileExtension(const char* path);

} // namespace KUtils
