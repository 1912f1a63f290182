// InstallerHTMLTranslator: the HTML translator of the installer's text windows; it wraps the body in a
// font tag of the colour theme's text colour when the options ask for it. colourHtmlBody does the same to
// an HTML document written by hand.
//
//   options.colourFlags = HTMLTranslatorOptions::kUseColour;
//   options.colour = theme.textColour;           // 0xAABBGGRR
//   InstallerHTMLTranslator html(options);
#pragma once

#include <string>
#include <string_view>

#include "document/BasicHTMLTranslator.h"

class InstallerHTMLTranslator : public BasicHTMLTranslator {
public:
    explicit InstallerHTMLTranslator(const HTMLTranslatorOptions& options);
    ~InstallerHTMLTranslator() = default;

    void beginDocument() override;
    void endDocument() override;

private:
    HTMLTranslatorOptions installerOptions;

    bool usesColour() const { return (installerOptions.colourFlags & HTMLTranslatorOptions::kUseColour) != 0; }
};

// Every "<body>" and "<BODY>" followed by a font tag of the colour (0xAABBGGRR, alpha ignored), and every
// "</body>" and "</BODY>" preceded by its end, left to right; other spellings and a document without a
// body are left as they are.
std::string colourHtmlBody(std::string_view html, uint32_t colour);
