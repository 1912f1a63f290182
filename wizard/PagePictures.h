// The pictures of a wizard page as the page builders make them: a package entry decoded, scaled for the
// display within the box it is placed in, and made opaque (flattened onto the colour under it, or kept
// clear of the key grey), for picture controls, slide shows and the task list's state icons.
//
//   wxImage logo = packagePicture(installer, "logo");
//   if (logo.IsOk()) bitmap = wxBitmap(opaquePicture(scaledImage(logo, 200, 80), *wxWHITE));
#pragma once

#include <wx/colour.h>
#include <wx/image.h>

class InstallExchangeInfo;

// The decoded picture of the package entry; empty when the alias is missing, empty or not a picture.
wxImage packagePicture(InstallExchangeInfo& installer, const char* alias);

// A picture with alpha: every pixel mixed onto `colour` by its alpha, then opaque. Others: unchanged.
void blendOverColour(wxImage& image, const wxColour& colour);
// Every pixel of exactly (240, 240, 240) becomes (241, 241, 241).
void avoidKeyGrey(wxImage& image);
// A picture with alpha flattened onto `under`, any other kept clear of the key grey.
wxImage opaquePicture(wxImage image, const wxColour& under);
