#include "core/SystemUtilsConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KUtils::renderConsoleText;

TEST(SystemUtilsConsole, ColourSequencesOfTheTableReachATerminal) {
    EXPECT_EQ(renderConsoleText("\x1b[0;31mError\x1b[0m", true), "\x1b[0;31mError\x1b[0m");
    // The console shows the "blue" rows as cyan; the terminal is given that colour.
    EXPECT_EQ(renderConsoleText("\x1b[0;34mA\x1b[1;34mB\x1b[0m", true), "\x1b[0;36mA\x1b[1;36mB\x1b[0m");
    EXPECT_EQ(renderConsoleText("\x1b[0;32mok", true), "\x1b[0;32mok\x1b[0m");
}

TEST(SystemUtilsConsole, UnknownSequencesAreDroppedAndChangeNothing) {
    EXPECT_EQ(renderConsoleText("a\x1b[0;36mb", true), "ab");
    EXPECT_EQ(renderConsoleText("a\x1b[0;36mb", false), "ab");
}

TEST(SystemUtilsConsole, WithoutColourEverySequenceIsRemoved) {
    EXPECT_EQ(renderConsoleText("\x1b[0;31mError\x1b[0m: x\x1b[0;33m!", false), "Error: x!");
    EXPECT_EQ(renderConsoleText("tail\x1b[0;3", false), "tail");
}

TEST(SystemUtilsConsole, AnOverlongSequenceEndsTheText) {
    const std::string text = "before\x1b[" + std::string(80, '1') + "m after";
    EXPECT_EQ(renderConsoleText(text, true), "beforekutils_cprint: Incorrect ESC length!\n");
    EXPECT_EQ(renderConsoleText("\x1b[0;31mred\x1b[" + std::string(70, '2'), true),
              "\x1b[0;31mredkutils_cprint: Incorrect ESC length!\n\x1b[0m");
}

TEST(SystemUtilsConsole, RedirectedOutputIsPlain) {
    ::testing::internal::CaptureStdout();
    KUtils::cprintf(true, "\x1b[0;31m%s\x1b[0m %d\n", "Error", 42);
    kutils_cprint(true, nullptr);
    kutils_cprint(false, "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error 42\n");
}

TEST(SystemUtilsConsole, LongFormattedTextsArePrintedWhole) {
    const std::string word(5000, 'w');
    ::testing::internal::CaptureStdout();
    KUtils::cprintf(false, "<%s>", word.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "<" + word + ">");
}

TEST(SystemUtilsConsole, ARedirectedOutputHasNoConsoleSize) {
    ::testing::internal::CaptureStdout();
    int columns = -7, rows = -7;
    const bool known = KUtils::getConsoleSize(columns, rows);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(known);
    EXPECT_EQ(columns, -7);
    EXPECT_EQ(rows, -7);
}

} // namespace
