/*
 * Shrinks pictures by spreading each source value over the two nearest targets and dividing by the
 * weight collected there. downscalePixels runs this first along the rows and then along the
 * columns, both through resampleLine. The divisors depend only on the two lengths, so
 * ScaleWeightCache keeps them as reciprocals, computed with the same land and stepFor as the
 * resampling; the two must stay in step.
 */
#include "gui/image/AreaScaler.h"

#include <algorithm>

namespace {

// Where source i of n lands among m targets: target k gets 1 - f of it, target k + 1 the rest f.
struct Landing {
    int32_t k;
    float f;
};

// For 5 sources and 3 targets the step is 2 / 4 = 0.5, so source 3 lands at 1.5: half goes to
// target 1 and half to target 2.
Landing land(int32_t i, float step) {
    const float p = float(i) * step;
    const int32_t k = int32_t(p);
    return {k, p - float(k)};
}

// A single source would divide by zero; step 0 puts it on target 0.
float stepFor(int32_t n, int32_t m) {
    return n > 1 ? float(m - 1) / float(n - 1) : 0.0f;
}

// Resamples n values of 4 floats (`stride` floats apart) into m values written `outStride` apart.
void resampleLine(const float* in, int32_t stride, int32_t n, float* out, int32_t outStride, int32_t m,
                  const std::vector<float>& weights) {
    for (int32_t j = 0; j < m; ++j)
        std::fill_n(out + size_t(j) * outStride, 4, 0.0f);
    const float step = stepFor(n, m);
    for (int32_t i = 0; i < n; ++i) {
        const float* source = in + size_t(i) * stride;
        const Landing at = land(i, step);
        float* first = out + size_t(at.k) * outStride;
        for (int c = 0; c < 4; ++c)
            first[c] += (1.0f - at.f) * source[c];
        // The last target has no neighbour, and a write there would run past the output.
        if (at.k + 1 < m) {
            float* second = first + outStride;
            for (int c = 0; c < 4; ++c)
                second[c] += at.f * source[c];
        }
    }
    // For 5 sources and 3 targets the collected weights are 1.5, 2 and 1.5; multiplying by their
    // reciprocals turns the sums into averages.
    for (int32_t j = 0; j < m; ++j)
        for (int c = 0; c < 4; ++c)
            out[size_t(j) * outStride + c] *= weights[size_t(j)];
}

} // namespace

const std::vector<float>& ScaleWeightCache::weights(int32_t n, int32_t m) {
    // The lock is held through search and build, so two threads cannot add the same table twice.
    std::lock_guard<std::mutex> guard(lock_);
    for (const Table& table : tables_)
        if (table.sourceCount == n && table.targetCount == m)
            return table.reciprocals;
    std::vector<float> sums(size_t(m), 0.0f);
    const float step = stepFor(n, m);
    for (int32_t i = 0; i < n; ++i) {
        const Landing at = land(i, step);
        sums[size_t(at.k)] += 1.0f - at.f;
        if (at.k + 1 < m)
            sums[size_t(at.k) + 1] += at.f;
    }
    for (float& sum : sums)
        sum = sum > 0.0f ? 1.0f / sum : 0.0f;
    // List nodes stay in place when others are added, so references returned earlier remain valid.
    // downscalePixels relies on this by holding the row table while it asks for the column table.
    tables_.push_front(Table{n, m, std::move(sums)});
    return tables_.front().reciprocals;
}

int32_t ScaleWeightCache::size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return int32_t(std::distance(tables_.begin(), tables_.end()));
}

ScaleWeightCache& processScaleWeights() {
    static ScaleWeightCache cache;
    return cache;
}

FloatPixels toFloatPixels(const uint8_t* rgb, const uint8_t* alpha, int32_t width, int32_t height) {
    FloatPixels pixels;
    pixels.width = std::max(width, 0);
    pixels.height = std::max(height, 0);
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    pixels.rgba.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c)
            pixels.rgba[i * 4 + c] = rgb[i * 3 + c] / 255.0f;
        pixels.rgba[i * 4 + 3] = alpha ? alpha[i] / 255.0f : 1.0f;
    }
    return pixels;
}

namespace {

uint8_t toByte(float value) {
    // The factor 256 with truncation restores bytes divided by 255: 128 becomes about 128.5 and
    // then 128, while 255 becomes 256 and is capped.
    const float scaled = value * 256.0f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : uint8_t(scaled);
}

} // namespace

void fromFloatPixels(const FloatPixels& pixels, uint8_t* rgb, uint8_t* alpha) {
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = toByte(pixels.rgba[i * 4 + c]);
        if (alpha)
            alpha[i] = toByte(pixels.rgba[i * 4 + 3]);
    }
}

FloatPixels downscalePixels(ScaleWeightCache& cache, FloatPixels& source, int32_t targetWidth,
                            int32_t targetHeight) {
    FloatPixels target;
    const int32_t sw = source.width;
    const int32_t sh = source.height;
    if (sw < 1 || sh < 1)
        return target;
    const int32_t tw = std::clamp(targetWidth, 1, sw);
    const int32_t th = std::clamp(targetHeight, 1, sh);
    // Shortened rows stay at their old spacing, so the column pass still steps by the source
    // width.
    const int32_t rowStride = sw * 4;

    // Row pass, written back to the start of each source row.
    const std::vector<float>& rowWeights = cache.weights(sw, tw);
    // resampleLine clears its output before reading, so a row cannot be resampled onto itself and
    // goes through this line first.
    std::vector<float> line(size_t(tw) * 4);
    for (int32_t y = 0; y < sh; ++y) {
        float* row = source.at(0, y);
        resampleLine(row, 4, sw, line.data(), 4, tw, rowWeights);
        std::copy(line.begin(), line.end(), row);
    }

    // Column pass into the target.
    target.width = tw;
    target.height = th;
    target.rgba.assign(size_t(tw) * size_t(th) * 4, 0.0f);
    const std::vector<float>& columnWeights = cache.weights(sh, th);
    for (int32_t x = 0; x < tw; ++x)
        resampleLine(source.at(x, 0), rowStride, sh, target.at(x, 0), tw * 4, th, columnWeights);
    return target;
}
