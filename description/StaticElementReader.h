// Reads the static elements of a dialog element (Text, Image, HLine, RichEditText, Progress, List,
// TaskLB, Border, SlideShow, HtmlEditText, PlainEditText) into the dialog's static element records.
#pragma once

#include <cstdint>

struct DescriptionContext;
struct DialogRecord;

// Appends one record per static element child of the dialog's element, in document order. Returns 0.
int32_t readStaticElements(const DescriptionContext& context, DialogRecord& dialog);
