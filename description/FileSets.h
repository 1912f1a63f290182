// The file sets of an installation description as the installer keeps them: one FileSetRecord per
// `FileSet` element with a name and one FileRecord per `FN` element with text, read once during
// initialisation (Installer::readFileSets) and used by the installation, the uninstallation and the
// disk-space evaluation. Also the log-mode words of a file's `Log` attribute.
//
//   <FileSet Name="Program" Condition="[INSTALL_PROGRAM]">
//     <FN Dest="[INSTALLDIR]\bin" Log="Uninstall;Cleanup">bin/app.exe</FN>
//   </FileSet>
//   -> FileSetRecord{name "Program"}, FileRecord{alias "binapp.exe", file name "app.exe", log mode 3}
#pragma once

#include <cstdint>

#include "core/BoundedText.h"
#include "core/GrowableArray.h"
#include "core/PString.h"

struct FileSetRecord {
    char name[200] = {};
    char description[1024] = {};
    char condition[512] = {};
    // Package-path pairs (variable reference, value) of ZipPathVar/ZipPathValue.
    PStringPairArray pathVariables{100};
    uint8_t zipSkip = 0;
    uint8_t installSkip = 0;

    FileSetRecord() = default;
    // Copies the texts and flags and appends the source's pairs, sharing their texts.
    FileSetRecord(const FileSetRecord& other);
    FileSetRecord& operator=(const FileSetRecord& other);
};

// Bits of FileRecord::logMode.
inline constexpr uint8_t kFileLogUninstall = 1; // the action log records it; uninstallation removes it
inline constexpr uint8_t kFileLogCleanup = 2;   // the per-machine cleanup log records it

struct FileRecord {
    int32_t fileSetIndex = -1;
    BoundedText<1558> destination; // `Dest`, unexpanded
    BoundedText<258> alias;        // the package entry's alias
    BoundedText<258> fileName;     // the text after its last separator
    int32_t size = 0;            // bytes of the package entry, clamped to 2,147,483,647
    uint8_t expandVariables = 0;
    uint8_t executable = 0;
    uint8_t okIfMissing = 0;
    uint8_t stripExeExt = 0;
    uint8_t backupExisting = 0;
    uint8_t logMode = kFileLogUninstall;
    BoundedText<510> condition;
};

using FileSetList = GrowableArray<FileSetRecord>;
using FileList = GrowableArray<FileRecord>;

// The log-mode bits of a `Log` attribute: ";"-separated words, "None" gives 0 whatever else is listed,
// "Uninstall" adds 1, "Cleanup" adds 2, other words and empty items are ignored. Null or empty: 1.
uint8_t parseFileLogMode(const char* text);

// The alias derived from an `FN` text: the text with every '/', ':' and '\' removed (cut to size - 1).
void deriveFileAlias(char* out, int64_t size, const char* text);
// The part of an `FN` text after its last '/' or '\' (the whole text without one), cut to size - 1.
void extractFileName(char* out, int64_t size, const char* text);
