// Texts of the environment and INI actions: ";"-separated variable lists (appending with tidying, cutting
// an added item out again), the test whether two paths name one directory, and the record texts that the
// actions give the action log (TAB-separated fields).
//
//   appendToList(";;C:\\a;;", "C:\\b");                  // "C:\a;C:\b"
//   std::string list = "C:\\b;C:\\a";  cutListItem(list, "C:\\b;");   // "C:\a"
//   if (listHoldsDirectory(path.c_str(), "C:\\Tools")) ...            // writes a probe file into each item
#pragma once

#include <string>
#include <vector>

#include "core/ErrorChain.h"

class PConsole;

// The old text, ";", the value, with every run of ";" made one and ";" trimmed from both ends.
std::string appendToList(const std::string& oldText, const std::string& value);

// Cuts one occurrence of `added` (its trailing ";" aside) that stands as whole items of the list (bounded
// by the ends or ";"), with one separator next to it: the first for an inserted text (it ends with ";"),
// the last for an appended one, so that a copy the user had before keeps its place. False, list
// unchanged, when there is none: text that only contains it as part of a longer item was not added by us.
bool cutListItem(std::string& list, const std::string& added);

// True when a probe file made in `item` can be opened through `directory`. A directory that cannot be
// written to never matches.
bool isSameDirectory(const char* item, const char* directory);

// True when an item of the ";"-separated list (double quotes removed) names `directory` (one surrounding
// pair of quotes removed).
bool listHoldsDirectory(const char* list, const char* directory);

// The fields of a record's field text, split at runs of TABs.
std::vector<std::string> splitRecordFields(const char* fieldText);

// Writes a record given as its field text behind its kind (ActionLog::writeRecord on its fields). Returns
// the chain of writeRecord: empty when written.
KUtils::ErrorRecord* writeRecordText(KUtils::ErrorRecord*& error, PConsole& sink, const char* kind,
                                     const char* fieldText);

// The record text: the fields joined by TAB.
std::string joinRecordFields(const std::vector<std::string>& fields);

// True when the record can stand in the action log behind `kind` and be read back as written: no CR or LF,
// no empty field before the last, and the line within what readers read at once.
bool fitsActionLog(const char* kind, const std::vector<std::string>& fields);
