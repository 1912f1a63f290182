#include "controls/pixels/ProgressSkin.h"

#include <algorithm>

#include "controls/pixels/ColourMix.h"

namespace {

constexpr float kSmoothWeight = 0.6f;

// A grid of colour cells, smoothed once with its four neighbours (edges repeat their cells).
struct ColourGrid {
    int32_t columns;
    int32_t rows;
    std::vector<RgbColour> cells;

    ColourGrid(int32_t c, int32_t r) : columns(c), rows(r), cells(size_t(c) * size_t(r)) {}
    RgbColour& at(int32_t x, int32_t y) { return cells[size_t(y) * columns + x]; }
    RgbColour clamped(int32_t x, int32_t y) const {
        x = std::clamp(x, 0, columns - 1);
        y = std::clamp(y, 0, rows - 1);
        return cells[size_t(y) * columns + x];
    }

    void smooth(float weight) {
        if (weight < 0.0f || weight > 1.0f)
            weight = 0.2f;
        const ColourGrid original = *this;
        const float side = (1.0f - weight) / 4.0f;
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < columns; ++x) {
                const RgbColour c = original.clamped(x, y);
                const RgbColour n[4] = {original.clamped(x - 1, y), original.clamped(x + 1, y),
                                        original.clamped(x, y - 1), original.clamped(x, y + 1)};
                auto channel = [&](uint8_t RgbColour::*member) {
                    float value = weight * float(c.*member);
                    for (const RgbColour& neighbour : n)
                        value += side * float(neighbour.*member);
                    return uint8_t(std::clamp(value, 0.0f, 255.0f));
                };
                at(x, y) = {channel(&RgbColour::red), channel(&RgbColour::green), channel(&RgbColour::blue)};
            }
    }
};

ColourGrid trackCorners(const ProgressSkinColours& colours, int32_t r) {
    const int32_t n = 2 * r + 2;
    ColourGrid grid(n, n);
    const RgbColour rim = scaleColour(colours.back, 0.5f);
    const RgbColour light = scaleColour(colours.parent, 1.25f);
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            const int32_t dx = std::min(x, n - 1 - x) - r;
            const int32_t dy = std::min(y, n - 1 - y) - r;
            const int32_t d = dx * dx + dy * dy - (r - 1) * (r - 1);
            RgbColour& cell = grid.at(x, y);
            if (std::abs(d) < r && x + y <= n)
                cell = rim;
            else if (y == n - 1)
                cell = light;
            else if (d >= r)
                cell = colours.parent;
            else
                cell = colours.back;
        }
    grid.smooth(kSmoothWeight);
    return grid;
}

// Grid index to picture coordinate: the first r cells at the start, the rest counted from the end.
int32_t gridToPicture(int32_t index, int32_t r, int32_t length) {
    return index <= r ? index - 1 : length - 2 * r - 2 + index;
}

void composeTrack(PixelCanvas& skin, int32_t w, int32_t h, const ColourGrid& grid, int32_t r) {
    const int32_t n = grid.columns;
    const int32_t middle = r + 1;
    for (int32_t y = 1; y < n; ++y)
        drawPixelRun(skin, 0, gridToPicture(y, r, h), kRunRight, w, grid.clamped(middle, y));
    for (int32_t x = 1; x < n; ++x)
        drawPixelRun(skin, gridToPicture(x, r, w), 0, kRunDown, h - 1, grid.clamped(x, middle));
    for (int32_t y = 1; y < n; ++y)
        for (int32_t x = 1; x < n; ++x)
            setCanvasPixel(skin, gridToPicture(x, r, w), gridToPicture(y, r, h), grid.clamped(x, y));
}

void drawFillBar(PixelCanvas& skin, int32_t w, int32_t h, const ProgressSkinColours& colours, int32_t r) {
    const int32_t iw = w - 2 * r;
    const int32_t m = h - 2 * r - 1;
    const RgbColour fore = colours.fore;
    const uint8_t q = uint8_t(std::max({fore.red, fore.green, fore.blue}) / 4);
    auto lower = [q](uint8_t v) { return uint8_t(v > q ? v - q : 0); };
    const RgbColour dark{lower(fore.red), lower(fore.green), lower(fore.blue)};
    std::vector<RgbColour> shade(static_cast<size_t>(m));
    float f = 1.0f;
    for (int32_t i = 0; i < m; ++i, f -= 1.0f / float(m)) {
        shade[size_t(i)] = mixColours(fore, dark, f);
        drawPixelRun(skin, r, h + r + i, kRunRight, iw, shade[size_t(i)]);
    }

    // The rounded ends: the left half of the grid forms the left end, the right half the right end.
    const int32_t columns = 2 * r;
    ColourGrid ends(columns, m + 2);
    auto table = [r](int32_t a, int32_t b) {
        const int32_t dx = std::min(b, 2 * r - 1 - b) - (r - 1);
        const int32_t dy = std::min(a, 2 * r - 1 - a) - (r - 1);
        return dx * dx + dy * dy - (r - 2) * (r - 2);
    };
    for (int32_t k = 0; k < m + 2; ++k)
        for (int32_t b = 0; b < columns; ++b) {
            const RgbColour colour = k == 0 ? fore : k <= m ? shade[size_t(k - 1)] : dark;
            const bool inner = b > 0 && b < columns - 1 && k > 0 && k < m + 1;
            const bool top = k >= r || table(k, b) < r;
            const bool bottom = k <= m - r + 2 || table(k - m - 2 + 2 * r, b) < r;
            ends.at(b, k) = inner && top && bottom ? colour : colours.back;
        }
    ends.smooth(kSmoothWeight);
    for (int32_t k = 1; k <= m; ++k)
        for (int32_t b = 0; b < columns; ++b)
            setCanvasPixel(skin, b < r ? r - 1 + b : iw - r + b, h + r - 1 + k, ends.at(b, k));
}

} // namespace

void buildProgressSkin(PixelCanvas& skin, const ProgressSkinColours& colours, int32_t radius) {
    const int32_t w = skin.width;
    const int32_t h = skin.height / 2;
    const int32_t r = radius;
    for (int32_t y = 0; y < h; ++y)
        drawPixelRun(skin, 0, y, kRunRight, w, colours.back);
    for (int32_t y = h; y < skin.height; ++y)
        drawPixelRun(skin, 0, y, kRunRight, w, colours.back);
    // The shapes need room for both rounded ends and at least one row of fill.
    if (r < 2 || h <= 2 * r + 1 || w <= 4 * r) {
        for (int32_t y = h; y < skin.height; ++y)
            drawPixelRun(skin, 0, y, kRunRight, w, colours.fore);
        return;
    }
    composeTrack(skin, w, h, trackCorners(colours, r), r);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            setCanvasPixel(skin, x, h + y, canvasPixel(skin, x, y));
    drawFillBar(skin, w, h, colours, r);
}

std::vector<SkinPiece> progressPieces(int32_t w, int32_t h, int32_t r, int32_t f) {
    std::vector<SkinPiece> pieces;
    auto add = [&pieces](SkinPiece piece) {
        if (piece.width > 0)
            pieces.push_back(piece);
    };
    if (f <= 1) {
        add({0, 0, 0, w});
        return pieces;
    }
    const int32_t iw = w - 2 * r;
    add({0, 0, 0, r});
    add({r - 1, h, r - 1, r - 1});
    add({2 * (r - 1), h, 2 * r - 2, f + 1});
    add({iw + 1, h, 2 * r - 1 + f, r - 1});
    add({r, 0, 3 * r - 2 + f, w - 4 * r + 2 - f});
    add({r + iw, 0, w - r, r});
    return pieces;
}

int32_t customProgressFill(int32_t value, int32_t range, int32_t width, int32_t radius) {
    const int32_t fillable = width - 2 * radius - 2 * (radius - 1);
    if (fillable <= 0)
        return 0;
    return int32_t(int64_t{clampProgressValue(value, range)} * fillable / progressRange(range));
}

int32_t specialProgressFill(int32_t value, int32_t range, int32_t width) {
    if (width <= 0)
        return 0;
    return int32_t(int64_t{clampProgressValue(value, range)} * width / progressRange(range));
}

int32_t progressRange(int32_t range) {
    return range < 1 ? 100 : range;
}

int32_t clampProgressValue(int32_t value, int32_t range) {
    return std::clamp(value, 0, progressRange(range));
}
