#include "document/BasicHTMLTranslator.h"

#include <string>

#include <gtest/gtest.h>

#include "document/InstallerHTMLTranslator.h"
#include "document/MarkdownParser.h"

namespace {

// Every element kind: headings, paragraph, emphasis, composite, the three list kinds, nesting, a quote.
// The quote is deeper content of the second item, and the blank line after it makes that list loose.
constexpr const char* kDocument =
    "# Title\n"
    "\n"
    "Intro **bold** and *it* & <x> \"q\" 's\n"
    "\n"
    "- one\n"
    "- two\n"
    "    1. n1\n"
    "> quoted\n"
    "\n"
    "a. l1\n"
    "\n"
    "a. l2\n"
    "\n"
    "## End";

template <class Translator>
std::string translate(const char* text, const HTMLTranslatorOptions& options) {
    MarkdownOptions parserOptions;
    parserOptions.flags = MarkdownOptions::kLetterLists;
    MarkdownParser parser(parserOptions);
    MarkdownResult result;
    parser.parse(result, text);
    EXPECT_EQ(result.status, 0);
    Translator translator(options);
    parser.translate(translator);
    return translator.result();
}

HTMLTranslatorOptions blockOptions() {
    HTMLTranslatorOptions options;
    options.flags = HTMLTranslatorOptions::kIndent | HTMLTranslatorOptions::kNewlines;
    options.indentWidth = 2;
    options.indentChar = ' ';
    options.newlineChar = '\n';
    return options;
}

TEST(BasicHTMLTranslator, WritesEveryElementWithIndentAndNewlines) {
    EXPECT_EQ(translate<BasicHTMLTranslator>(kDocument, blockOptions()),
              "<h1>Title</h1>\n"
              "<p>Intro <strong>bold</strong> and <em>it</em> &amp; &lt;x&gt; &quot;q&quot; 's</p>\n"
              "<ul>\n"
              "  <li>\n"
              "    <p>one</p>\n"
              "  </li>\n"
              "  <li>\n"
              "    <p>two</p>\n"
              "    <ol>\n"
              "      <li>n1</li>\n"
              "    </ol>\n"
              "    <blockquote>\n"
              "      <p>quoted</p>\n"
              "    </blockquote>\n"
              "  </li>\n"
              "</ul>\n"
              "<ol type=\"a\">\n"
              "  <li>\n"
              "    <p>l1</p>\n"
              "  </li>\n"
              "  <li>\n"
              "    <p>l2</p>\n"
              "  </li>\n"
              "</ol>\n"
              "<h2>End</h2>\n");
}

TEST(BasicHTMLTranslator, WritesHeadAndEndWithTitleAndAlignment) {
    HTMLTranslatorOptions options = blockOptions();
    options.flags |= HTMLTranslatorOptions::kWriteHead | HTMLTranslatorOptions::kWriteEnd;
    options.baseLevel = 2;
    options.headingAlignment = HTMLTranslatorOptions::kAlignCenter;
    options.paragraphAlignment = HTMLTranslatorOptions::kAlignJustify;
    PString::assign(options.title, "Read me");
    EXPECT_EQ(translate<BasicHTMLTranslator>("# H\n\ntext\n\n", options),
              "<!DOCTYPE html>\n"
              "<html>\n"
              "  <head>\n"
              "    <title>Read me</title>\n"
              "    <meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\n"
              "  </head>\n"
              "  <body>\n"
              "    <h1 align=\"center\">H</h1>\n"
              "    <p align=\"justify\">text</p>\n"
              "  </body>\n"
              "</html>\n");
    options.flags &= static_cast<uint8_t>(~HTMLTranslatorOptions::kIndent);
    PString::release(options.title);
    EXPECT_EQ(translate<BasicHTMLTranslator>("x", options).substr(0, 61),
              "<!DOCTYPE html>\n<html>\n<head>\n<title>[Untitled]</title>\n<meta");
}

TEST(BasicHTMLTranslator, CustomHeadAndEndReplaceTheFrame) {
    HTMLTranslatorOptions options;
    options.flags = HTMLTranslatorOptions::kWriteHead | HTMLTranslatorOptions::kWriteEnd;
    PString::assign(options.customHead, "<div>");
    PString::assign(options.customEnd, "</div>");
    EXPECT_EQ(translate<BasicHTMLTranslator>("word **bold**", options), "<div>word <strong>bold</strong></div>");
}

TEST(BasicHTMLTranslator, WithoutFlagsWritesTagsOnly) {
    EXPECT_EQ(translate<BasicHTMLTranslator>("para\n\n- a\n\n- b", HTMLTranslatorOptions{}),
              "<p>para</p><ul><li><p>a</p></li><li><p>b</p></li></ul>");
}

TEST(InstallerHTMLTranslator, WrapsTheBodyInTheThemeColour) {
    HTMLTranslatorOptions options = blockOptions();
    options.colourFlags = HTMLTranslatorOptions::kUseColour;
    options.colour = 0xFF0A0B0C;  // red 0C, green 0B, blue 0A
    EXPECT_EQ(translate<InstallerHTMLTranslator>("text", options), "<font color=\"#0c0b0a\">\ntext\n</font>");
    options.colourFlags = 0;
    EXPECT_EQ(translate<InstallerHTMLTranslator>("text", options), "text");
}

TEST(InstallerHTMLTranslator, ColourTextIsRedFirstAndPadded) {
    for (const auto& [colour, text] : {std::pair<uint32_t, const char*>{0x000000FF, "#ff0000"},
                                       {0x00FF0000, "#0000ff"}, {0x12000100, "#000100"}}) {
        PString* html = colourToHtmlText(colour);
        EXPECT_STREQ(PString::text(html), text);
        PString::release(html);
    }
}

TEST(InstallerHTMLTranslator, AWrittenDocumentsBodyTakesTheColour) {
    struct Case {
        const char* html;
        const char* coloured;
    };
    for (const Case& c : {Case{"<html><body>Hi</body></html>", "<html><body><font color=\"#0c0b0a\">Hi</font></body></html>"},
                          Case{"<BODY>a</BODY><body>b</body>",
                               "<body><font color=\"#0c0b0a\">a</font></body><body><font color=\"#0c0b0a\">b</font></body>"},
                          Case{"<Body bgcolor=\"x\">a</Body>", "<Body bgcolor=\"x\">a</Body>"},
                          Case{"<p>no body</p>", "<p>no body</p>"}, Case{"", ""}}) {
        EXPECT_EQ(colourHtmlBody(c.html, 0xFF0A0B0C), c.coloured) << c.html;
    }
}

} // namespace
