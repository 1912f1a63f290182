#include "core/PConsole.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// A sink that keeps every write call.
class RecordingConsole : public PConsole {
public:
    std::vector<std::string> writes;
    void write(const char* bytes, size_t length) override { writes.emplace_back(bytes, length); }
    std::string text() const {
        std::string all;
        for (const std::string& piece : writes)
            all += piece;
        return all;
    }
};

TEST(PConsole, ALineIsPrefixMessageAndCrLfInThreeWrites) {
    RecordingConsole console;
    console.print("value %d", 7);
    ASSERT_EQ(console.writes.size(), 3u);
    EXPECT_TRUE(std::regex_match(
        console.writes[0], std::regex(R"(   0:  \[\d{4}/(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)/)"
                                      R"([1-9]\d?\|\d\d:\d\d:\d\d\]    )")))
        << console.writes[0];
    EXPECT_EQ(console.writes[1], "value 7");
    EXPECT_EQ(console.writes[2], "\r\n");
}

TEST(PConsole, PrefixesComeInTheirFixedOrder) {
    RecordingConsole console;
    console.prefixFlags =
        PConsole::kPrefixLineNumber | PConsole::kPrefixThreadId | PConsole::kPrefixTimestamp;
    console.lineCounter = 12;
    console.print("x");
    EXPECT_TRUE(std::regex_match(
        console.writes[0], std::regex(R"(  12:  \[TID:0x[0-9A-F]{8}\] \[\d{4}/\w{3}/\d+\|[0-9:]{8}\]    )")))
        << console.writes[0];
    EXPECT_EQ(console.lineCounter, 13);
}

TEST(PConsole, WithoutPrefixesALineIsTheMessageAlone) {
    RecordingConsole console;
    console.prefixFlags = 0;
    console.print("FILE\t%s\tline\nbreak", "C:\\a.txt");
    console.alert("A \"%s\" dialog", "EmbeddedInstall");
    EXPECT_EQ(console.text(), "FILE\tC:\\a.txt\tline\nbreak\r\n*** ALERT! A \"EmbeddedInstall\" dialog\r\n");
    EXPECT_EQ(console.lineCounter, 0);
}

TEST(PConsole, ADisabledSinkWritesNothingAndCountsNothing) {
    RecordingConsole console;
    console.enabled = false;
    console.print("x");
    EXPECT_TRUE(console.writes.empty());
    EXPECT_EQ(console.lineCounter, 0);
}

TEST(PConsole, LongMessagesAreWrittenWhole) {
    RecordingConsole console;
    console.prefixFlags = PConsole::kPrefixLineNumber;
    const std::string long_text(5000, 'q');
    console.print("%s|%s", long_text.c_str(), long_text.c_str());
    EXPECT_EQ(console.writes[0], "   0:  ");
    EXPECT_EQ(console.writes[1], long_text + "|" + long_text);
}

} // namespace
