/*
 * Turns encoded picture bytes into wxImage objects and fits them to the display. decodeImage picks
 * a loader by the leading bytes, lets it fill a wxImageBuffer and moves the planes into an image
 * through imageFromBuffer. scaledImage works out the target sides and leaves the pixels to
 * downscale, passing it the process-wide weight cache. Failures come back as an empty wxImage, so
 * callers test IsOk.
 */
#include "gui/ImageDecoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Memory.h"
#include "gui/image/ImageLoader.h"
#include "gui/scale/DisplayScale.h"

namespace {

bool isPng(const uint8_t* data, size_t size) {
    return size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
}

bool isJpeg(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 0xff && data[1] == 0xd8;
}

} // namespace

wxImage imageFromBuffer(wxImageBuffer& buffer) {
    if (!buffer.hasData())
        return wxImage();
    // The false for static data makes the image own the planes and release them with free().
    wxImage image(buffer.width, buffer.height, buffer.rgb, false);
    if (buffer.alpha)
        image.SetAlpha(buffer.alpha, false);
    // Without this the buffer's destructor would free planes that the image now owns.
    buffer.handOver();
    return image;
}

wxImage decodeImage(const uint8_t* data, size_t size) {
    if (!data || size < 1)
        return wxImage();
    wxImageBuffer buffer;
    if (isPng(data, size) || isJpeg(data, size)) {
        KUtils::ErrorRecord* error = nullptr;
        if (isPng(data, size))
            ImageLoader::LoadPNGArray(error, data, size, buffer);
        else
            ImageLoader::LoadJPGArray(error, data, size, buffer);
        // Planes left by a failed loader are dropped, so hasData turns false and the result is
        // empty instead of half decoded.
        if (error) {
            buffer.free();
            buffer.setSize(0, 0);
            KUtils::releaseError(error);
        }
    } else {
        ImageLoader::LoadRawArray(data, size, buffer);
    }
    return imageFromBuffer(buffer);
}

wxImage scaledImage(const wxImage& source, int32_t width, int32_t height) {
    if (!source.IsOk())
        return wxImage();
    const int32_t sw = source.GetWidth();
    const int32_t sh = source.GetHeight();
    int32_t tw = scaleLength(sw);
    int32_t th = scaleLength(sh);
    // At a display factor of 1, a 400 x 200 source with a request of 64 x 0 gives tw = min(400,
    // 64) = 64 and th = 200 * 64 / 400 = 32.
    if (width > 0)
        tw = std::min(tw, width);
    else if (width == 0 && height > 0 && sh > 0)
        tw = int32_t(int64_t{sw} * height / sh);
    if (height > 0)
        th = std::min(th, height);
    else if (height == 0 && width > 0 && sw > 0)
        th = int32_t(int64_t{sh} * width / sw);
    // The division can reach 0: a 1000 x 5 source fitted to width 64 gives 5 * 64 / 1000 = 0.
    tw = std::max(tw, 1);
    th = std::max(th, 1);
    if (std::abs(sw - tw) <= 2 && std::abs(sh - th) <= 2)
        return source;
    wxImage result;
    downscale(processScaleWeights(), result, source, tw, th);
    return result;
}

void downscale(ScaleWeightCache& cache, wxImage& target, const wxImage& source, int32_t width, int32_t height) {
    const int32_t tw = std::max(width, 1);
    const int32_t th = std::max(height, 1);
    // downscalePixels clamps its target to the source, so growth of either side has to go to the
    // toolkit.
    if (tw > source.GetWidth() || th > source.GetHeight()) {
        target = source.Scale(tw, th, wxIMAGE_QUALITY_HIGH);
        return;
    }
    const bool hasAlpha = source.HasAlpha();
    FloatPixels pixels = toFloatPixels(source.GetData(), hasAlpha ? source.GetAlpha() : nullptr,
                                       source.GetWidth(), source.GetHeight());
    const FloatPixels scaled = downscalePixels(cache, pixels, tw, th);
    const size_t count = size_t(scaled.width) * size_t(scaled.height);
    auto* rgb = static_cast<unsigned char*>(KUtils::memAlloc(count * 3));
    auto* alpha = hasAlpha ? static_cast<unsigned char*>(KUtils::memAlloc(count)) : nullptr;
    if (!rgb || (hasAlpha && !alpha)) {
        KUtils::memFree(rgb);
        KUtils::memFree(alpha);
        target = wxImage();
        return;
    }
    fromFloatPixels(scaled, rgb, alpha);
    target = wxImage(scaled.width, scaled.height, rgb, false);
    if (alpha)
        target.SetAlpha(alpha, false);
}
