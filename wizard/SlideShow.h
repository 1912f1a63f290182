// The slide show of a page: one of the package's numbered pictures, chosen at random when the page is
// built, and never the one shown last when there is a choice. The choice needs no toolkit.
//
//   const std::string alias = slideShowAlias("Slide", "3");   // "Slide0", "Slide1" or "Slide2"
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the process remembers of its slide shows.
struct SlideShowPicks {
    int32_t last = -1;  // the remembered pick; -1 before the first
};

// A number below `count` (at least 1) from `draw`; when it equals the remembered pick and there is a
// choice, drawn again until it differs. The first pick of the process and a pick drawn again are
// remembered.
int32_t pickSlide(SlideShowPicks& picks, int32_t count, const std::function<uint32_t()>& draw);

// The alias of the picture to show: the control's Name followed by a pick below the number its Text
// gives (of its first 127 characters), cut to 199 characters; empty when the Text gives no number above
// 0. Uses the process's picks and a generator seeded from the clock on first use.
std::string slideShowAlias(const char* name, const char* text);
