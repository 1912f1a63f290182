// InstallerHTMLTranslator: the HTML translator of the installer's text windows; it wraps the body in a
// font tag of the colour theme's text colour when the options ask for it.
//
//   options.colourFlags = HTMLTranslatorOptions::kUseColour;
//   options.colour = theme.textColour;           // 0xAABBGGRR
//   InstallerHTMLTranslator html(options);
#pragma once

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
