#include "wizard/SlideShow.h"

#include <chrono>
#include <random>

#include "core/TextFunctions.h"

int32_t pickSlide(SlideShowPicks& picks, int32_t count, const std::function<uint32_t()>& draw) {
    auto next = [&] { return static_cast<int32_t>(draw() % static_cast<uint32_t>(count)); };
    int32_t pick = next();
    const bool first = picks.last < 0;
    bool drawnAgain = false;
    while (!first && count > 1 && pick == picks.last) {
        pick = next();
        drawnAgain = true;
    }
    if (first || drawnAgain)
        picks.last = pick;
    return pick;
}

std::string slideShowAlias(const char* name, const char* text) {
    const int32_t count = KUtils::strToInt(std::string(text ? text : "").substr(0, 127).c_str());
    if (count < 1)
        return {};
    // Process-wide: the generator is seeded once, when the first slide show is built.
    static std::mt19937 generator(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    static SlideShowPicks picks;
    const int32_t pick = pickSlide(picks, count, [] { return static_cast<uint32_t>(generator()); });
    std::string alias = std::string(name ? name : "").substr(0, 199) + std::to_string(pick);
    return alias.substr(0, 199);
}
