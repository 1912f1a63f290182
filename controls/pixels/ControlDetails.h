// The Details text of two kinds of page control, read without the toolkit: the words of a Text
// control ("center;bold") and the icon size of a task list ("size=24" or "width=16;height=20").
//
//   const LabelWords words = parseLabelWords("right;BOLD");   // right-aligned, bold
//   const TaskIconSize icons = parseTaskIconSize("size=24");  // 24 x 24
#pragma once

#include <cstdint>

// Words separated by ';', compared ignoring case and the blanks around them; others are ignored.
struct LabelWords {
    bool centred = false;  // "center"
    bool right = false;    // "right"
    bool bold = false;     // "bold"
    bool italic = false;   // "italics"
};
LabelWords parseLabelWords(const char* details);

// Items key=value separated by ';', keys compared exactly: "size" sets both sides, "width" and
// "height" one; a value that is no number counts 0, and 0 means the icons' own size.
struct TaskIconSize {
    int32_t width = 0;
    int32_t height = 0;
};
TaskIconSize parseTaskIconSize(const char* details);
