// CleanupLog: the per-machine cleanup log (tarvo_installs_cleanup.log, getCleanupLogPath) in memory and on
// disk. Installations list in it what no uninstaller removes by itself (files and folders shared by several
// installations, environment variables); a later cleanup removes them. The installer keeps one as its
// cleanup entries; the cleanup procedures read others as locals.
//
// On disk: UTF-8, one item a line ended by LF: the kind word ("FILE", "DIR", "ENV"), one TAB, the item;
// FILE lines first, then DIR, then ENV, each group sorted and free of duplicates; then the lines that are
// no item, kept as they were read (sorted, without duplicates).
//
//   CleanupLog entries;
//   entries.addFile("C:\\Program Files\\Common Files\\TarvoGroup\\shared.dll");
//   CleanupLog onDisk;
//   if (onDisk.read() == 0) entries.merge(onDisk);
//   if (entries.write() != 0) ...   // folder or file could not be written
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/PString.h"

class CleanupLog {
public:
    // Group types, the list indices.
    static constexpr int32_t kUnknown = 0;  // lines that are no item: never carried out, never dropped
    static constexpr int32_t kFile = 1;
    static constexpr int32_t kDirectory = 2;
    static constexpr int32_t kEnvironment = 3;
    static constexpr int32_t kGroupCount = 4;
    static constexpr int32_t kListStep = 100;

    CleanupLog();
    CleanupLog(const CleanupLog&) = delete;
    CleanupLog& operator=(const CleanupLog&) = delete;

    // The kind word of a group ("FILE", "DIR", "ENV"); null for the unknown lines and other numbers.
    static const char* kindWord(int32_t group);

    // Empties every list; an empty log counts as sorted.
    void clear();
    // The list of a group (0 to 3; any other number gives the unknown lines).
    const PStringArray& getGroup(int32_t group) const;
    bool isSorted() const { return sorted_; }

    // Appends a copy of the text (null: nothing) and clears the sorted flag.
    void addItem(int32_t group, const char* text);
    void addUnknown(const char* line) { addItem(kUnknown, line); }
    void addFile(const char* path) { addItem(kFile, path); }
    void addDirectory(const char* path) { addItem(kDirectory, path); }
    void addEnvironmentVariable(const char* name) { addItem(kEnvironment, name); }

    // Takes out the first item of a FILE, DIR or ENV list equal to the text byte for byte; nothing for a
    // null or missing text, and never from the unknown lines.
    void removeItem(int32_t group, const char* text);
    void removeFile(const char* path) { removeItem(kFile, path); }
    void removeDirectory(const char* path) { removeItem(kDirectory, path); }
    void removeEnvironmentVariable(const char* name) { removeItem(kEnvironment, name); }

    // Sorts every list (bytes compared as unsigned numbers) and drops repeated items; sets the flag.
    void normalize();
    // Both logs normalised, then each list of this log becomes the sorted union of its list and the other's.
    void merge(CleanupLog& other);

    // Appends the items of the file at `path` (read() takes getCleanupLogPath) and normalises: 0; -1, the
    // log unchanged, when the path is empty or the file cannot be read. Lines of any length are read
    // whole. A line is an item only when its kind word is followed by TABs and a text; every other
    // non-empty line is kept as an unknown line.
    int32_t read();
    int32_t readFrom(const char* path);
    // The same for the file's text.
    void readText(std::string_view content);
    // Normalises and writes the log to the file, creating its folder; the file is written beside itself
    // and renamed into place. 0; -1 when the path is empty or a folder or the file cannot be written.
    int32_t write();
    int32_t writeTo(const char* path);

    // The file's text as write() gives it.
    std::string format();

private:
    PStringArray lists_[kGroupCount];
    bool sorted_ = false;
};
