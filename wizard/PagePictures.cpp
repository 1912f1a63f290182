#include "wizard/PagePictures.h"

#include "controls/pixels/PictureFlattening.h"
#include "description/InstallExchangeInfo.h"
#include "gui/ImageDecoding.h"

namespace {

size_t pixelCount(const wxImage& image) { return size_t(image.GetWidth()) * size_t(image.GetHeight()); }

} // namespace

wxImage packagePicture(InstallExchangeInfo& installer, const char* alias) {
    AliasData data;
    KUtils::ErrorRecord* error = nullptr;
    const bool read = alias && *alias && !installer.GetAliasData(error, alias, data) && data.size > 0;
    KUtils::releaseError(error);
    if (!read)
        return wxImage();
    wxImage image = decodeImage(reinterpret_cast<const uint8_t*>(data.data.get()), static_cast<size_t>(data.size));
    if (!image.IsOk() || image.GetWidth() < 1 || image.GetHeight() < 1)
        return wxImage();
    return image;
}

void blendOverColour(wxImage& image, const wxColour& colour) {
    if (!image.IsOk() || !image.HasAlpha())
        return;
    flattenOntoColour(image.GetData(), image.GetAlpha(), pixelCount(image),
                      RgbColour{colour.Red(), colour.Green(), colour.Blue()});
    image.ClearAlpha();
}

void avoidKeyGrey(wxImage& image) {
    if (image.IsOk())
        ::avoidKeyGrey(image.GetData(), pixelCount(image));
}

wxImage opaquePicture(wxImage image, const wxColour& under) {
    if (image.HasAlpha())
        blendOverColour(image, under);
    else
        avoidKeyGrey(image);
    return image;
}
