// The area-averaging scaler of the wizard's pictures: two one-dimensional passes over single-precision
// RGBA, with the weight table of each (source, target) length pair built once and kept for the run.
// Channels are averaged independently (no premultiplied alpha). Targets of 0 pixels count as 1.
//
//   FloatPixels pixels = toFloatPixels(rgb, alpha, width, height);
//   FloatPixels smaller = downscalePixels(processScaleWeights(), pixels, 48, 48);
//   fromFloatPixels(smaller, targetRgb, targetAlpha);
#pragma once

#include <cstdint>
#include <forward_list>
#include <mutex>
#include <vector>

// Reciprocal weight tables by (source count, target count).
class ScaleWeightCache {
public:
    // The table for n source and m target values (1 <= m <= n), built on first use. Stays valid for the
    // cache's life.
    const std::vector<float>& weights(int32_t sourceCount, int32_t targetCount);
    int32_t size() const;

private:
    struct Table {
        int32_t sourceCount;
        int32_t targetCount;
        std::vector<float> reciprocals;
    };
    mutable std::mutex lock_;
    std::forward_list<Table> tables_;  // newest first
};

// The run's cache, freed at exit.
ScaleWeightCache& processScaleWeights();

// Pixels as four floats each (red, green, blue, alpha in 0..1), rows top to bottom.
struct FloatPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> rgba;

    float* at(int32_t x, int32_t y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const float* at(int32_t x, int32_t y) const {
        return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
};

// Bytes divided by 255; alpha 1 when there is no alpha plane.
FloatPixels toFloatPixels(const uint8_t* rgb, const uint8_t* alpha, int32_t width, int32_t height);
// Each channel times 256, clamped to 0..255 and truncated; the alpha plane may be null.
void fromFloatPixels(const FloatPixels& pixels, uint8_t* rgb, uint8_t* alpha);

// Shrinks to targetWidth x targetHeight (each clamped to 1 .. the source's); `source` is used as the row
// pass's work space and holds rows of the new width afterwards. A side of one pixel is carried over.
FloatPixels downscalePixels(ScaleWeightCache& cache, FloatPixels& source, int32_t targetWidth,
                            int32_t targetHeight);
