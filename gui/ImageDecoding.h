// Pictures of the package as toolkit images: decodeImage turns encoded bytes (PNG, JPEG or the raw format)
// into a wxImage, scaledImage sizes an image for the display scale, and downscale is the area-averaging
// resampler behind it (the pixel work itself lives in gui/image/, free of the toolkit).
//
//   wxImage logo = decodeImage(bytes, size);          // empty when the bytes are no picture
//   if (logo.IsOk()) bitmap = wxBitmap(scaledImage(logo, 64, 0));
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/image.h>

#include "gui/image/AreaScaler.h"
#include "gui/image/ImageBuffer.h"

// An image from encoded bytes: PNG by its signature, JPEG by its start marker, else the raw format. Any
// failure gives an empty image; the loaders' errors are not kept.
wxImage decodeImage(const uint8_t* data, size_t size);

// The image takes the buffer's planes over without copying (the buffer is marked handed over); a buffer
// without data gives an empty image.
wxImage imageFromBuffer(wxImageBuffer& buffer);

// The source at the display scale, capped by a positive width or height; a width or height of 0 fits
// that side to the other's request, keeping the proportions; a negative one leaves the scaled side. When
// both sides are within 2 pixels of the source, the source itself is returned. Sides are at least 1.
wxImage scaledImage(const wxImage& source, int32_t width, int32_t height);

// The source resized to width x height (each at least 1): area averaging when shrinking, the toolkit's
// high-quality rescale when either side grows. Alpha is kept when the source has it.
void downscale(ScaleWeightCache& cache, wxImage& target, const wxImage& source, int32_t width, int32_t height);
