#include "document/InstallerPlainTextTranslator.h"

#include <string>

#include <gtest/gtest.h>

#include "document/MarkdownParser.h"

namespace {

constexpr const char* kDocument =
    "# Title\n"
    "\n"
    "Intro **bold** and *it*\n"
    "\n"
    "- one\n"
    "- two\n"
    "    1. n1\n"
    "\n"
    "a. l1\n"
    "\n"
    "> quoted";

std::string translate(const char* text, const PlainTextOptions& options) {
    MarkdownOptions parserOptions;
    parserOptions.flags = MarkdownOptions::kLetterLists;
    MarkdownParser parser(parserOptions);
    MarkdownResult result;
    parser.parse(result, text);
    EXPECT_EQ(result.status, 0);
    InstallerPlainTextTranslator translator(options);
    parser.translate(translator);
    PString* taken = nullptr;
    translator.takeResult(taken);
    EXPECT_STREQ(PString::text(taken), translator.result());
    PString::release(taken);
    return translator.result();
}

PlainTextOptions consoleOptions(int32_t lineWidth) {
    PlainTextOptions options;
    options.flags = PlainTextOptions::kIndentLists | PlainTextOptions::kWrap | PlainTextOptions::kGather;
    options.indentChar = ' ';
    options.bulletChar = '-';
    options.indentWidth = 2;
    options.lineWidth = lineWidth;
    return options;
}

TEST(InstallerPlainTextTranslator, WritesEveryElementForTheConsole) {
    EXPECT_EQ(translate(kDocument, consoleOptions(80)),
              // A wrapped text ends its own line, so headings, paragraphs and items add empty lines.
              "Title\n\n\n"
              "Intro bold and it\n\n"
              "- one\n\n\n"
              "- two\n\n"
              "  1. n1\n\n\n\n"
              "a. l1\n\n\n"
              "quoted\n");
}

TEST(InstallerPlainTextTranslator, AnsiStylingMarksHeadingsAndEmphasis) {
    PlainTextOptions options = consoleOptions(80);
    options.flags |= PlainTextOptions::kAnsi;
    EXPECT_EQ(translate("# T\n\nsay **hi** *you*", options),
              "\033[1mT\n\033[0m\n\n"
              "say \033[1mhi\033[0m \033[1myou\033[0m\n");
}

TEST(InstallerPlainTextTranslator, WithoutWrappingTextsAreConcatenated) {
    PlainTextOptions options;
    EXPECT_EQ(translate(kDocument, options),
              "Title\n\nIntro bold and it\n* one\n\n* two\n1. n1\n\n\na. l1\n\nquoted");
}

TEST(InstallerPlainTextTranslator, WrapsAndJustifiesAParagraph) {
    EXPECT_EQ(translate("aaaa bbbb cccc ddd eeeee fffff\n\n", consoleOptions(20)),
              "aaaa  bbbb cccc ddd\neeeee fffff\n\n");
}

TEST(InstallerPlainTextTranslator, CutsAWordLongerThanTheLine) {
    EXPECT_EQ(translate("abcdefghijklmnopqrstuvwxyz", consoleOptions(10)),
              "abcdefghij\nklmnopqrst\nuvwxyz\n");
}

TEST(InstallerPlainTextTranslator, NestedItemContinuationLinesAreIndented) {
    EXPECT_EQ(translate("- top\n    - aaaa bbbb cccc dddd eeee", consoleOptions(16)),
              "- top\n  - aaaa  bbbb\n    cccc  dddd\n    eeee\n\n\n");
}

TEST(InstallerPlainTextTranslator, NumberedPrefixGrowsWithTheDigits) {
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += std::to_string(i) + ". " + (i >= 9 ? "aaaa bbbb cccc" : "x") + "\n";
    EXPECT_EQ(translate(text.c_str(), consoleOptions(14)),
              "1. x\n\n2. x\n\n3. x\n\n4. x\n\n5. x\n\n6. x\n\n7. x\n\n8. x\n\n"
              "9. aaaa  bbbb\n   cccc\n\n"
              "10. aaaa bbbb\n    cccc\n\n");
}

TEST(InstallerPlainTextTranslator, ALineNarrowerThanThePrefixStillEnds) {
    EXPECT_EQ(translate("- ab cd", consoleOptions(1)), "- a\n  b\n  c\n  d\n\n");
}

} // namespace
