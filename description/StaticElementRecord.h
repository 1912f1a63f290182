// StaticElementRecord: one static element of a dialog (text, image, line, list, progress bar ...) as
// the user interfaces draw it. The upper layers call it a control (ControlRecord). Its text is an owned
// copy in which every backslash-n written in the description has become CR LF.
//
//   StaticElementRecord line;
//   line.kind = kStaticHLine;
//   line.set(nullptr, nullptr, nullptr, nullptr);
#pragma once

#include <cstddef>
#include <cstdint>

#include "description/ElementLayout.h"

// Kinds, from the element names Text, Image, HLine, RichEditText, Progress, List, TaskLB, Border,
// SlideShow, HtmlEditText, PlainEditText.
inline constexpr uint32_t kStaticText = 10;
inline constexpr uint32_t kStaticImage = 11;
inline constexpr uint32_t kStaticHLine = 12;
inline constexpr uint32_t kStaticRichEditText = 13;
inline constexpr uint32_t kStaticProgress = 14;
inline constexpr uint32_t kStaticList = 15;
inline constexpr uint32_t kStaticTaskList = 16;
inline constexpr uint32_t kStaticBorder = 17;
inline constexpr uint32_t kStaticSlideShow = 18;
inline constexpr uint32_t kStaticHtmlEditText = 19;
inline constexpr uint32_t kStaticPlainEditText = 20;

// The kind of a static element's element name (case ignored); 0 when the name is no static element.
uint32_t staticElementKind(const char* elementName);

struct StaticElementRecord {
    static constexpr size_t kNameSize = 200;
    static constexpr size_t kTextSize = 512;

    uint32_t kind = 0;
    char name[kNameSize] = {};
    char condition[kTextSize] = {};
    char details[kTextSize] = {};
    char* text = nullptr;  // owned; null when the element has none
    ElementLayout layout;  // pair 0 = {BkgColour, FgColour}

    StaticElementRecord() = default;
    // Copies duplicate the text.
    StaticElementRecord(const StaticElementRecord& other);
    StaticElementRecord& operator=(const StaticElementRecord& other);
    StaticElementRecord(StaticElementRecord&& other) noexcept;
    StaticElementRecord& operator=(StaticElementRecord&& other) noexcept;
    ~StaticElementRecord();

    // Null arguments empty their texts; the element text is duplicated (null: no text; when the copy
    // cannot be allocated the record keeps no text).
    void set(const char* nameText, const char* conditionText, const char* detailsText, const char* elementText);
};

using ControlRecord = StaticElementRecord;
