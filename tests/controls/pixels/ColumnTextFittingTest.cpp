/*
 * Checks how paths, characters and words are shortened with "..." to fit a column. The functions
 * get their widths from a callback, so FixedWidth can replace a real font with 10 pixels a byte
 * and count the calls.
 */
#include "controls/pixels/ColumnTextFitting.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels a byte, counting the measurements.
struct FixedWidth {
    int calls = 0;
    // The callback keeps a pointer to this object, which must outlive it.
    TextWidth measure() {
        return [this](const std::string& text) {
            ++calls;
            return static_cast<int>(text.size()) * 10;
        };
    }
};

TEST(ColumnTextFitting, PathsKeepHeadAndTailComponents) {
    FixedWidth width;
    const std::string path = "C:\\one\\two\\three\\four\\five\\six";
    // The result has 23 characters, 230 pixels, against 300 for the whole path. At 200 the
    // component "two" goes as well, leaving 190.
    EXPECT_EQ(shortenPath(path, 240, width.measure()), "C:\\one\\two\\...\\five\\six");
    EXPECT_EQ(shortenPath(path, 200, width.measure()), "C:\\one\\...\\five\\six");
    // Not even one head and one tail component fits: by characters.
    EXPECT_EQ(shortenPath(path, 100, width.measure()), "C:\\one...");
}

TEST(ColumnTextFitting, ShortPathsAreShortenedByCharacters) {
    FixedWidth width;
    EXPECT_EQ(shortenPath("C:\\Apps\\B", 80, width.measure()), "C:\\A...");
}

TEST(ColumnTextFitting, CharactersFitStrictlyBelowTheLimitAndTinyTextsVanish) {
    FixedWidth width;
    EXPECT_EQ(shortenChars("abcdefghij", 80, width.measure()), "abcd...");  // 70 < 80
    // "abcd..." would be exactly 70, which is not below the limit.
    EXPECT_EQ(shortenChars("abcdefghij", 70, width.measure()), "abc...");
    EXPECT_EQ(shortenChars("abcd", 10, width.measure()), "");
    // The dots alone would take 30, but with one character they need 40, so nothing is returned.
    EXPECT_EQ(shortenChars("abcdefghij", 35, width.measure()), "");
}

TEST(ColumnTextFitting, CharactersAreNeverCutInsideAUtf8Sequence) {
    FixedWidth width;
    // "ä" is two bytes: a cut after its first byte moves back before it.
    EXPECT_EQ(shortenChars("a\xc3\xa4" "bcdef", 60, width.measure()), "a...");
}

TEST(ColumnTextFitting, WordsEndBeforeASpaceAndALongWordIsKeptWhole) {
    FixedWidth width;
    // "alpha beta..." is exactly 130 wide: unlike shortenChars, a result equal to the limit is
    // accepted.
    EXPECT_EQ(shortenWords("alpha beta gamma delta", 130, width.measure()), "alpha beta...");
    EXPECT_EQ(shortenWords("alpha beta gamma delta", 80, width.measure()), "alpha...");
    // With no space to cut at, the word stays whole although it exceeds the limit.
    EXPECT_EQ(shortenWords("unbreakable", 30, width.measure()), "unbreakable...");
}

TEST(ColumnTextFitting, MeasurementsStayLogarithmic) {
    FixedWidth width;
    std::string words;
    for (int i = 0; i < 1000; ++i) words += "word ";
    shortenWords(words, 2000, width.measure());
    // Halving 100000 characters takes about 17 steps, so 30 leaves some room, while trying one
    // length after another would go far beyond it.
    EXPECT_LT(width.calls, 30);
    // The counter runs on across calls, so it is reset before the second measurement.
    width.calls = 0;
    shortenChars(std::string(100000, 'x'), 5000, width.measure());
    EXPECT_LT(width.calls, 30);
}

} // namespace
