// Reads the Button children of a dialog element into the dialog's button records: position, size,
// actions and the flags they imply, ready-made buttons by Name, title-bar styles, colours and font.
#pragma once

#include <cstdint>

struct DescriptionContext;
struct DialogRecord;

// Appends one record per Button child that has a text and both coordinates (a button without
// coordinates is warned about and skipped). Returns the dialog's button count afterwards.
int32_t readButtons(const DescriptionContext& context, DialogRecord& dialog);
