#include "document/InstallerHTMLTranslator.h"

InstallerHTMLTranslator::InstallerHTMLTranslator(const HTMLTranslatorOptions& translatorOptions)
    : BasicHTMLTranslator(translatorOptions), installerOptions(translatorOptions) {}

void InstallerHTMLTranslator::beginDocument() {
    BasicHTMLTranslator::beginDocument();
    if (!usesColour())
        return;
    PString* colour = colourToHtmlText(installerOptions.colour);
    output.append("<font color=\"").appendString(colour).append("\">");
    PString::release(colour);
    writeNewline();
}

void InstallerHTMLTranslator::endDocument() {
    if (usesColour()) {
        writeNewline();
        output.append("</font>");
    }
    BasicHTMLTranslator::endDocument();
}
