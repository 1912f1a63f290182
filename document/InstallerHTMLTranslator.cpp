/*
 * Puts a font colour around a document's body in two ways: as a translator that adds the tag while
 * the tree is written, and as a pass over finished HTML. Both get the colour text from
 * colourToHtmlText and release it after use.
 */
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
    // Mirrors beginDocument, where the tag opens after the base class's part; closing it before
    // the base's end keeps the tags nested.
    if (usesColour()) {
        writeNewline();
        output.append("</font>");
    }
    BasicHTMLTranslator::endDocument();
}

std::string colourHtmlBody(std::string_view html, uint32_t colour) {
    PString* colourText = colourToHtmlText(colour);
    const std::string open = std::string("<body><font color=\"") + PString::text(colourText) + "\">";
    PString::release(colourText);
    struct Replacement {
        std::string_view from;
        std::string_view to;
    };
    const Replacement replacements[] = {
        {"<BODY>", open}, {"<body>", open}, {"</BODY>", "</font></body>"}, {"</body>", "</font></body>"}};
    std::string out;
    out.reserve(html.size() + 64);
    size_t at = 0;
    while (at < html.size()) {
        const Replacement* found = nullptr;
        // Near the end substr returns a shorter piece, which cannot equal a longer tag.
        for (const Replacement& each : replacements)
            if (html.substr(at, each.from.size()) == each.from)
                found = &each;
        if (found) {
            out += found->to;
            // Moves past the match in the input only, so the inserted body tag is not matched
            // again.
            at += found->from.size();
        } else {
            out += html[at++];
        }
    }
    return out;
}
