// The line engine of the text-file modifications: the modification source (pairs of blocks: lines to find,
// lines to add after them), a file's lines with the line end each one had, and the ADDAFTER change and its
// undo on those lines. Lines have any length; a line end ("\r\n", "\n", or none on a last line) stays as it
// was, lines are compared without it, and added lines take the line end of the line they follow, so that
// the undo gives back the file byte for byte.
//
//   ModificationList pairs;
//   if (!readModificationSource(pairs, sourceText)) ...       // no complete pair
//   LineList lines = readLines(targetText);
//   int32_t result = applyAddAfter(lines, pairs);              // 0 all found, 2 some not
//   std::string text = writeLines(lines);
//
// Source format: a line holding a decimal count N (leading blanks allowed, the rest of the line ignored),
// then N lines; the same for the lines to add; again, until no further count can be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line of a file: its text and the line end that followed it.
struct TextLine {
    std::string text;
    std::string end;
};
using LineList = std::vector<TextLine>;

struct ModificationPair {
    std::vector<std::string> searchBlock;
    std::vector<std::string> addedBlock;
};

struct ModificationList {
    std::vector<ModificationPair> pairs;
};

// Results of applyAddAfter and undoAddAfter.
inline constexpr int32_t kModificationDone = 0;
inline constexpr int32_t kModificationFailed = 1;    // the files could not be read or written
inline constexpr int32_t kModificationNotFound = 2;  // a search block (with its added lines) was missing

// Appends the source's pairs to the list: true when at least one complete pair was read. A pair that ends
// before its lines are complete is dropped; the pairs before it stay.
bool readModificationSource(ModificationList& list, std::string_view source);

// The lines of a file's bytes, and the bytes of lines (texts and their ends joined).
LineList readLines(std::string_view bytes);
std::string writeLines(const LineList& lines);

// For each pair in order: after the first occurrence of its search block at or after the end of the last
// change, the added lines. A block that is not found is passed over (the position stays).
int32_t applyAddAfter(LineList& lines, const ModificationList& list);

// For each pair in order: the first place at or after the last undo where the search block is directly
// followed by the added lines as applyAddAfter wrote them; those lines are taken out. Where the added lines
// were edited since, nothing is taken out and the block counts as not found. After an apply that found every
// block, the undo gives back the file's bytes exactly.
int32_t undoAddAfter(LineList& lines, const ModificationList& list);
