// The lookups behind the installer's dialog queries: a dialog or sub-dialog by index pair, an element
// of a record list by index, and which elements of a dialog mention a variable. Every index is checked:
// out of range gives null (or 0 for the usage mask).
//
//   const DialogRecord* page = findDialog(dialogs, 2, -1);          // the third dialog itself
//   const ButtonRecord* button = page ? elementAt(page->buttons, 0) : nullptr;
//   int32_t parts = variableUsage(*page, "INSTALLDIR");              // 2: a field's condition mentions it
#pragma once

#include <cstdint>

#include "description/DialogRecord.h"

// Bits of variableUsage.
inline constexpr int32_t kUsageTriggers = 1;
inline constexpr int32_t kUsageFields = 2;
inline constexpr int32_t kUsageStaticElements = 4;
inline constexpr int32_t kUsageButtons = 8;

// The dialog at `dialog`, or with `subDialog` >= 0 that sub-dialog of it; null when an index is out of
// range.
const DialogRecord* findDialog(const DialogList& dialogs, int32_t dialog, int32_t subDialog);
DialogRecord* findDialog(DialogList& dialogs, int32_t dialog, int32_t subDialog);

template <class T>
const T* elementAt(const GrowableArray<T>& list, int32_t index) {
    return index >= 0 && index < list.count ? &list[index] : nullptr;
}

// True when the text refers to the variable: "[NAME]", "[?NAME]" or a substring "[NAME:...]" (the name
// compared exactly, as the variable store does).
bool mentionsVariable(const char* text, const char* name);

// Which parts of the dialog read the variable in their texts: triggers (value, condition, text),
// fields (label, content, condition, description, enable), static elements (condition, details, text)
// and buttons (label, condition, enable condition). 0 for a null or empty name.
int32_t variableUsage(const DialogRecord& dialog, const char* name);
