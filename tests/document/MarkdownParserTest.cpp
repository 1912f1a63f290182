/*
 * Runs short Markdown texts through MarkdownParser and compares the dump of the resulting tree,
 * character for character, with an expected string. The helper parseToTree builds a fresh parser
 * per call, so the table's cases and the error rows share no state; the tests of reparsing,
 * options and the debug sink hold a parser of their own. The table covers input that parses with
 * status 0. The tests after it cover error statuses, their positions and what is left of the tree
 * after an error.
 */
#include "document/MarkdownParser.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace {

// The name becomes part of the test's name after its punctuation and blanks turn into underscores,
// so two names must differ in more than those characters.
struct TreeCase {
    const char* name;
    const char* input;
    uint8_t flags;
    const char* tree;
};

// Dumps the tree whatever status the parse gave, so a caller can also check what remains after an
// error. Without resultOut the status is discarded. With it the whole result is overwritten, and
// nothing from an earlier call stays in it.
std::string parseToTree(const char* input, uint8_t flags, MarkdownResult* resultOut = nullptr) {
    MarkdownOptions options;
    options.flags = flags;
    MarkdownParser parser(options);
    MarkdownResult result;
    parser.parse(result, input);
    if (resultOut)
        *resultOut = result;
    return parser.dumpTree();
}

// With this bit a bullet line directly after text is joined to that text ("text - a - b"); without
// it the same input gives a text node followed by a list.
constexpr uint8_t kJoin = MarkdownOptions::kListContinuesText;
constexpr uint8_t kLetters = MarkdownOptions::kLetterLists;

// In the expected dumps one "|     " per level stands before a node's tag, and the node's own text
// follows " : ". A text followed by a blank line is PAR, else PLN, so "one\n\ntwo" gives PAR then
// PLN. A run of emphasis that fills a plain line takes the place of the PLN node, as in "_it_",
// while a paragraph or heading keeps its node and holds the run as a child. Mixed runs on a plain
// line sit under CMPS.
const TreeCase kTreeCases[] = {
    {"single line is plain", "Hello world", 0, "+[DOC ]\n|     +[PLN ] : Hello world\n"},
    {"text before blank line is a paragraph", "one\n\ntwo", 0,
     "+[DOC ]\n|     +[PAR ] : one\n|     +[PLN ] : two\n"},
    {"carriage returns are dropped and lines joined", "one\r\ntwo\r\n", 0,
     "+[DOC ]\n|     +[PLN ] : one two\n"},
    {"list after text starts a list", "text\n- a\n- b", 0,
     "+[DOC ]\n|     +[PLN ] : text\n|     +[UNLI]\n|     |     +[ LI ]\n|     |     |     +[PLN ] : a\n"
     "|     |     +[ LI ]\n|     |     |     +[PLN ] : b\n"},
    {"list after text joins it with option bit 0", "text\n- a\n- b", kJoin,
     "+[DOC ]\n|     +[PLN ] : text - a - b\n"},
    {"blank between bullets makes a loose list", "- a\n\n- b", 0,
     "+[DOC ]\n|     +[UNLI]\n|     |     +[ LI ]\n|     |     |     +[PAR ] : a\n"
     "|     |     +[ LI ]\n|     |     |     +[PAR ] : b\n"},
    {"bullet then number is one bulleted list", "- a\n1. b", 0,
     "+[DOC ]\n|     +[UNLI]\n|     |     +[ LI ]\n|     |     |     +[PLN ] : a\n"
     "|     |     +[ LI ]\n|     |     |     +[PLN ] : b\n"},
    // The blank line belongs to the first list's block, which makes that list loose.
    {"bullet, blank, number are two lists", "- a\n\n1. b", 0,
     "+[DOC ]\n|     +[UNLI]\n|     |     +[ LI ]\n|     |     |     +[PAR ] : a\n"
     "|     +[OLNU]\n|     |     +[ LI ]\n|     |     |     +[PLN ] : b\n"},
    {"nested list under an item", "- a\n    - b\n- c", 0,
     "+[DOC ]\n|     +[UNLI]\n|     |     +[ LI ]\n|     |     |     +[PLN ] : a\n"
     "|     |     |     +[UNLI]\n|     |     |     |     +[ LI ]\n|     |     |     |     |     +[PLN ] : b\n"
     "|     |     +[ LI ]\n|     |     |     +[PLN ] : c\n"},
    {"a tab is one indent level and white space alone is blank", "- a\n\t- b\n \t \nc", 0,
     "+[DOC ]\n|     +[UNLI]\n|     |     +[ LI ]\n|     |     |     +[PAR ] : a\n"
     "|     |     |     +[UNLI]\n|     |     |     |     +[ LI ]\n|     |     |     |     |     +[PAR ] : b\n"
     "|     +[PLN ] : c\n"},
    {"item text continues on plain lines", "1. first\n   more\n2. second", 0,
     "+[DOC ]\n|     +[OLNU]\n|     |     +[ LI ]\n|     |     |     +[PLN ] : first more\n"
     "|     |     +[ LI ]\n|     |     |     +[PLN ] : second\n"},
    {"quote with blank keeps the word", "> word", 0, "+[DOC ]\n|     +[BLKQ]\n|     |     +[PLN ] : word\n"},
    {"quote without blank loses a letter", ">word", 0, "+[DOC ]\n|     +[BLKQ]\n|     |     +[PLN ] : ord\n"},
    {"quote holds a list", "> - a\n> - b", 0,
     "+[DOC ]\n|     +[BLKQ]\n|     |     +[UNLI]\n|     |     |     +[ LI ]\n|     |     |     |     +[PLN ] : a\n"
     "|     |     |     +[ LI ]\n|     |     |     |     +[PLN ] : b\n"},
    {"headings one to six", "# A\n###### F", 0, "+[DOC ]\n|     +[ H1 ] : A\n|     +[ H6 ] : F\n"},
    {"seven hashes keep one in the text", "####### word", 0, "+[DOC ]\n|     +[ H6 ] : # word\n"},
    {"number without blank is plain", "1.5 litres", 0, "+[DOC ]\n|     +[PLN ] : 1.5 litres\n"},
    {"double star at line start is plain", "**bold** text", 0,
     "+[DOC ]\n|     +[CMPS]\n|     |     +[BOLD] : bold\n|     |     +[PLN ] :  text\n"},
    {"letter item without option bit 1 is plain", "a. first", 0, "+[DOC ]\n|     +[PLN ] : a. first\n"},
    {"letter item with option bit 1", "a. first\nb. second", kLetters,
     "+[DOC ]\n|     +[OLAL]\n|     |     +[ LI ]\n|     |     |     +[PLN ] : first\n"
     "|     |     +[ LI ]\n|     |     |     +[PLN ] : second\n"},
    {"word, bold run, word", "one **two** three", 0,
     "+[DOC ]\n|     +[CMPS]\n|     |     +[PLN ] : one \n|     |     +[BOLD] : two\n|     |     +[PLN ] :  three\n"},
    {"italic inside bold", "**a *b* c**", 0,
     "+[DOC ]\n|     +[BOLD]\n|     |     +[PLN ] : a \n|     |     +[ITAL] : b\n|     |     +[PLN ] :  c\n"},
    {"single stars with blanks around", "x * y * z", 0,
     "+[DOC ]\n|     +[CMPS]\n|     |     +[PLN ] : x \n|     |     +[ITAL] :  y \n|     |     +[PLN ] :  z\n"},
    {"underscores make emphasis", "_it_", 0, "+[DOC ]\n|     +[ITAL] : it\n"},
    {"escaped stars stay as text", "\\*not\\* here", 0, "+[DOC ]\n|     +[PLN ] : *not* here\n"},
    {"an all-bold paragraph keeps its kind", "**all**\n\nnext", 0,
     "+[DOC ]\n|     +[PAR ]\n|     |     +[BOLD] : all\n|     +[PLN ] : next\n"},
    {"a bold heading stays a heading", "# **Title**", 0, "+[DOC ]\n|     +[ H1 ]\n|     |     +[BOLD] : Title\n"},
};

class MarkdownTree : public ::testing::TestWithParam<TreeCase> {};

// A row passes with status 0 and error line -1 besides the right tree, so input that reports an
// error belongs in the error cases further down.
TEST_P(MarkdownTree, ParsesIntoTheExpectedTree) {
    const TreeCase& c = GetParam();
    MarkdownResult result;
    // This call fills result, so it has to come before the two checks of the status.
    EXPECT_EQ(parseToTree(c.input, c.flags, &result), c.tree);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errorLine, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkdownTree, ::testing::ValuesIn(kTreeCases),
                         [](const ::testing::TestParamInfo<TreeCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names.
                             // "bullet, blank, number are two lists" becomes
                             // "bullet__blank__number_are_two_lists", with two underscores for a
                             // comma and its blank.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Lines and columns count from 0, and line -1 stands for an error without a position, as with a
// null or empty text.
struct ErrorCase {
    const char* input;
    uint8_t flags;
    int32_t status;
    int32_t line;
    int32_t column;
};

TEST(MarkdownParser, ReportsErrorStatusesWithTheirPositions) {
    const ErrorCase cases[] = {
        {nullptr, 0, MarkdownResult::kNullText, -1, 0},
        {"", 0, MarkdownResult::kEmptyText, -1, 0},
        {"fine\n\nstars ** alone", 0, MarkdownResult::kNoEmphasis, 2, 0},
        {"ok\nab\xC3(\n\xFF", MarkdownOptions::kCheckUtf8, MarkdownResult::kInvalidUtf8, 1, 2},
        {"> a ** b", 0, MarkdownResult::kNoEmphasis, 0, 0},
        {"x\n\n> q\n>\n> a ** b", 0, MarkdownResult::kNoEmphasis, 4, 0},
    };
    for (const ErrorCase& c : cases) {
        MarkdownResult result;
        parseToTree(c.input, c.flags, &result);
        // Adds the input to the message of a failing check, since all rows share these lines.
        SCOPED_TRACE(c.input ? c.input : "(null)");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errorLine, c.line);
        // Without a position the column carries no information, so it is left unchecked.
        if (c.line >= 0) {
            EXPECT_EQ(result.errorColumn, c.column);
        }
    }
}

TEST(MarkdownParser, InvalidUtf8PassesWithoutTheCheck) {
    MarkdownResult result;
    EXPECT_EQ(parseToTree("a\xFF", 0, &result), "+[DOC ]\n|     +[PLN ] : a\xFF\n");
    EXPECT_EQ(result.status, 0);
}

// The same input is parsed twice. Stopping leaves an empty dump, while going on builds the tree
// with the bad byte in it; both report the error in the status, so a complete tree is no sign of
// an error-free parse.
TEST(MarkdownParser, StopsAtAnErrorUnlessToldToGoOn) {
    MarkdownResult result;
    EXPECT_EQ(parseToTree("\xFF word", MarkdownOptions::kCheckUtf8, &result), "");
    EXPECT_EQ(result.status, MarkdownResult::kInvalidUtf8);
    EXPECT_EQ(parseToTree("\xFF word", MarkdownOptions::kCheckUtf8 | MarkdownOptions::kContinueAfterError, &result),
              "+[DOC ]\n|     +[PLN ] : \xFF word\n");
    EXPECT_EQ(result.status, MarkdownResult::kInvalidUtf8);
    EXPECT_EQ(result.errorLine, 0);
}

TEST(MarkdownParser, KeepsTheFirstErrorPositionAcrossLines) {
    MarkdownResult result;
    parseToTree("a ** b\n\nc ** d", MarkdownOptions::kContinueAfterError, &result);
    EXPECT_EQ(result.status, MarkdownResult::kNoEmphasis);
    EXPECT_EQ(result.errorLine, 0);
}

TEST(MarkdownParser, ReparsingReplacesTheTree) {
    // The braces matter: with "MarkdownOptions()" this line would declare a function instead of a
    // parser.
    MarkdownParser parser(MarkdownOptions{});
    MarkdownResult result;
    parser.parse(result, "# One");
    parser.parse(result, "two");
    EXPECT_EQ(parser.dumpTree(), "+[DOC ]\n|     +[PLN ] : two\n");
    // A null text also discards the tree of the parse before it, so the root is null rather than
    // still that of "two".
    parser.parse(result, nullptr);
    EXPECT_EQ(parser.getRoot(), nullptr);
}

// With two spaces per level "  - y" lies one level deep and nests under x; the nested case in the
// table above uses four. The join character replaces the line feed between a and b.
TEST(MarkdownParser, JoinCharacterAndIndentWidthComeFromTheOptions) {
    MarkdownOptions options;
    options.joinChar = '|';
    options.spacesPerIndent = 2;
    MarkdownParser parser(options);
    MarkdownResult result;
    parser.parse(result, "a\nb\n- x\n  - y");
    EXPECT_EQ(parser.dumpTree(),
              "+[DOC ]\n|     +[PLN ] : a|b\n|     +[UNLI]\n|     |     +[ LI ]\n|     |     |     +[PLN ] : x\n"
              "|     |     |     +[UNLI]\n|     |     |     |     +[ LI ]\n|     |     |     |     |     +[PLN ] : y\n");
}

TEST(MarkdownParser, DebugSinkReceivesTheLineTableAndBothTrees) {
    // Declared before the parser, so the sink is destroyed after the parser that was given its
    // address.
    PStringBuilder sink;
    MarkdownOptions options;
    options.debugSink = &sink;
    MarkdownParser parser(options);
    MarkdownResult result;
    parser.parse(result, "# Hi\n*x*");
    // The two trees show the order of the work: "*x*" is still raw text in the first, and becomes
    // ITAL in the second, once the emphasis is resolved. The line table ends with a BLNK entry
    // although the input has two lines.
    EXPECT_STREQ(sink.getText(),
                 "   0 : [ H1 ] (   0) Hi\n"
                 "   1 : [PLN ] (   1) *x*\n"
                 "   2 : [BLNK] (   2)\n"
                 "\n\n============ Topology Tree: ============\n\n"
                 "+[DOC ]\n|     +[ H1 ] : Hi\n|     +[PLN ] : *x*\n"
                 "\n\n============ Finalized Tree: ============\n\n"
                 "+[DOC ]\n|     +[ H1 ] : Hi\n|     +[ITAL] : x\n");
}

} // namespace
