// INI files: reading a value, the list of sections or a section's keys, and writing, replacing and
// deleting keys and whole sections, for the INI-file actions of an installation. Both functions hold the
// whole file as a list of lines and keep every line they need not change (comments and unknown lines
// included) in its place. Files are read with CR LF or LF line ends and written with CR LF.
//
//   char value[256];
//   if (KUtils::readIniValue("C:\\App\\app.ini", "Paths", "Data", nullptr, value, sizeof value) > 0) ...
//   KUtils::writeIniValue("C:\\App\\app.ini", "Paths", "Data", "D:\\Data", nullptr);   // insert or replace
//   KUtils::writeIniValue("C:\\App\\app.ini", "Paths", "Data", nullptr, nullptr);      // delete the key
//   KUtils::writeIniValue("C:\\App\\app.ini", "Paths", nullptr, nullptr, nullptr);     // delete the section
//
// The format: a line that begins with ";" is a comment; one that begins with "[" and holds a "]" is a
// section header (the name lies between "[" and the first "]", not trimmed); any other line that holds
// "=" is an entry (key before the first "=", value after it, neither trimmed). Names compare exactly.
// Entries before the first header belong to the section with the empty name. A UTF-8 byte-order mark at
// the start of the file is no part of the first line, and a rewritten file keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/TextItemArray.h"

namespace KUtils {

// The lines of a text file without their line ends, each with its length (so that any byte survives).
class LineList {
public:
    static constexpr int32_t kGrowthStep = 100;

    int32_t count() const { return lines_.count; }
    const char* text(int32_t index) const { return PString::text(lines_[index].text); }
    size_t length(int32_t index) const { return static_cast<size_t>(lines_[index].length); }

    // False when memory ran out; the list is then unchanged.
    bool insert(int32_t index, const char* text, size_t length);
    bool append(const char* text, size_t length) { return insert(count(), text, length); }
    void remove(int32_t index);
    void clear() { lines_.destroyItems(); }

private:
    TextItemArray lines_{kGrowthStep};
};

// Empties the list and reads the open file to its end, line by line, each without its final LF (and
// without the CRs before it). False when reading failed or memory ran out.
bool readLines(LineList& list, std::FILE* file);

// With `section` and `key`: the value of the first entry of that key in a section of that name, copied
// into `buffer` (at most size - 2 bytes and a NUL); the value's length + 1. When there is none: the
// default, copied the same way (its length + 1), or an empty text and 0. So 0 means absent, 1 empty.
// With `section` null: the names of all sections; with `key` null: the keys of every section of that
// name; each name followed by a NUL and the list by a final NUL, never more than `size` bytes in all (a
// name that does not fit is cut); the bytes of the names and their NULs, not the final one.
// 0 and the buffer untouched for a null name or buffer, or a file that cannot be read.
int32_t readIniValue(const char* fileName, const char* section, const char* key, const char* defaultValue,
                     char* buffer, size_t size);

// Changes the file and writes it back whole: with `key` and `value`, replaces the first entry of that key
// in the section, or inserts "key=value" after the section's last entry (before the entry `beforeKey`
// when that is given and found; an existing entry of the key then moves there), adding the section at
// the end of the file when it is missing; with `value` null, removes the first entry of the key (every
// one with `beforeKey`); with `key` null, removes the section's header and entries (its comments and
// other lines stay). A missing file is created. 1 when the file was written; 0 when it could not be
// written (it then stays as it was, unless a write failed halfway) or could not be read although it
// exists, or for a null name or section.
int32_t writeIniValue(const char* fileName, const char* section, const char* key, const char* value,
                      const char* beforeKey);

} // namespace KUtils
