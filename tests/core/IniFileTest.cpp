#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/SystemUtilsFiles.h"
#include "tests/support/TemporaryMachine.h"

namespace {

using IniFile = TemporaryMachine;

constexpr const char* kIniPath = "C:\\App\\app.ini";
constexpr const char* kIniHost = "drive_c/App/app.ini";

std::string readFixture(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "ini";
    std::ifstream in(folder / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The list form as a readable text: NULs shown as "|".
std::string listText(const char* buffer, int32_t result) {
    std::string text(buffer, static_cast<size_t>(result) + 1);
    for (char& c : text) {
        if (c == '\0')
            c = '|';
    }
    return text;
}

} // namespace

TEST_F(IniFile, WritesMatchTheFixturesFromCrLfAndLfInputs) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* beforeKey;
        const char* expected;
    };
    static const Case cases[] = {
        {"Paths", "Cache", "D:\\Cache", nullptr, "app-insert-key.ini"},
        {"General", "Extra", "1", nullptr, "app-general-key.ini"},
        {"General", "Path", "E:\\App", nullptr, "app-replace-key.ini"},
        {"Paths", "Data", nullptr, nullptr, "app-delete-key.ini"},
        {"Paths", nullptr, nullptr, nullptr, "app-delete-section.ini"},
        {"Paths", "Cache", "D:\\Cache", "Logs", "app-before-key.ini"},
        {"Paths", "Cache", "D:\\Cache", "NoSuchKey", "app-insert-key.ini"},
        {"Paths", "Data", "E:\\Moved", "Logs", "app-before-key-moves.ini"},
        {"Tools", "Editor", "vi", nullptr, "app-new-section.ini"},
        {"Empty", "K", "v", nullptr, "app-empty-section.ini"},
        {"", "top2", "2", nullptr, "app-top-section.ini"},
        // Names compare exactly: no section "paths", no key "name" in General.
        {"paths", nullptr, nullptr, nullptr, "app.ini"},
        {"General", "name", nullptr, nullptr, "app.ini"},
    };
    const std::string before = readFixture("app.ini");
    for (const Case& test : cases) {
        for (bool crLf : {false, true}) {
            SCOPED_TRACE(std::string(test.expected) + (crLf ? " from CR LF" : " from LF"));
            writeHostFile(kIniHost, crLf ? withCrLf(before) : before);
            EXPECT_EQ(KUtils::writeIniValue(kIniPath, test.section, test.key, test.value, test.beforeKey), 1);
            EXPECT_EQ(readHostFile(kIniHost), withCrLf(readFixture(test.expected)));
        }
    }
}

TEST_F(IniFile, ReadsValuesWithTheirPresenceInTheResult) {
    writeHostFile(kIniHost, withCrLf(readFixture("app.ini")) + "[Blank]\r\nEmpty=\r\nStray=cr\r\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        size_t size;
        int32_t result;
        const char* text;
    };
    static const Case cases[] = {
        {"General", "Name", nullptr, 64, 4, "App"},
        {"General", " Name", nullptr, 64, 11, "spaced key"},
        {"", "top", nullptr, 64, 2, "1"},
        {"Blank", "Empty", "default", 64, 1, ""},
        {"Blank", "Stray", nullptr, 64, 3, "cr"},
        {"Paths", "Missing", nullptr, 64, 0, ""},
        {"Paths", "Missing", "dflt", 64, 5, "dflt"},
        {"General", "unclosed", nullptr, 64, 0, ""},
        // Cut to size - 2 bytes; the result still tells the whole length.
        {"General", "Path", nullptr, 5, 7, "C:\\"},
        {"General", "Path", nullptr, 1, 7, ""},
        {"Paths", "Missing", "dflt", 3, 5, "d"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.section) + "/" + test.key);
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(KUtils::readIniValue(kIniPath, test.section, test.key, test.defaultValue, buffer, test.size),
                  test.result);
        EXPECT_STREQ(buffer, test.text);
        EXPECT_EQ(buffer[test.size], '#');
    }
    char untouched[8] = "keep";
    EXPECT_EQ(KUtils::readIniValue("C:\\App\\missing.ini", "General", "Name", "d", untouched, sizeof untouched), 0);
    EXPECT_EQ(KUtils::readIniValue(nullptr, "General", "Name", "d", untouched, sizeof untouched), 0);
    EXPECT_EQ(KUtils::readIniValue(kIniPath, "General", "Name", "d", nullptr, 8), 0);
    EXPECT_STREQ(untouched, "keep");
}

TEST_F(IniFile, ListsSectionsAndKeysWithinTheBuffer) {
    writeHostFile(kIniHost, readFixture("app.ini") + "[Paths]\nMore=1\n");
    char buffer[64];
    int32_t result = KUtils::readIniValue(kIniPath, nullptr, nullptr, nullptr, buffer, sizeof buffer);
    EXPECT_EQ(listText(buffer, result), "General|Paths|Empty|Last|Paths||");
    result = KUtils::readIniValue(kIniPath, "Paths", nullptr, nullptr, buffer, sizeof buffer);
    EXPECT_EQ(listText(buffer, result), "Data|Logs|More||");
    result = KUtils::readIniValue(kIniPath, "General", nullptr, nullptr, buffer, sizeof buffer);
    EXPECT_EQ(listText(buffer, result), "Name|Path| Name||");
    result = KUtils::readIniValue(kIniPath, "Empty", nullptr, nullptr, buffer, sizeof buffer);
    EXPECT_EQ(listText(buffer, result), "|");

    // The list and its final NUL never pass the size; the name that does not fit is cut.
    for (size_t size : {1u, 2u, 9u, 10u, 12u}) {
        SCOPED_TRACE(size);
        std::memset(buffer, '#', sizeof buffer);
        result = KUtils::readIniValue(kIniPath, nullptr, nullptr, nullptr, buffer, size);
        ASSERT_LE(static_cast<size_t>(result) + 1, size);
        EXPECT_EQ(buffer[size], '#');
        EXPECT_EQ(buffer[result], '\0');
    }
    result = KUtils::readIniValue(kIniPath, nullptr, nullptr, nullptr, buffer, 12);
    EXPECT_EQ(listText(buffer, result), "General|Pa||");
}

TEST_F(IniFile, TinyFilesAndMissingFilesAreSafe) {
    struct Case {
        const char* content;
        const char* written;
    };
    static const Case cases[] = {
        {"", "[S]\r\nk=v\r\n"},
        {"x", "x\r\n[S]\r\nk=v\r\n"},
        {"\n", "\r\n[S]\r\nk=v\r\n"},
        {"\r", "\r\n[S]\r\nk=v\r\n"},
        {"=", "=\r\n[S]\r\nk=v\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(test.content)));
        writeHostFile(kIniHost, test.content);
        char buffer[16] = "keep";
        EXPECT_EQ(KUtils::readIniValue(kIniPath, "S", "k", nullptr, buffer, sizeof buffer), 0);
        EXPECT_EQ(KUtils::writeIniValue(kIniPath, "S", "k", "v", nullptr), 1);
        EXPECT_EQ(readHostFile(kIniHost), test.written);
    }
    // A missing file is created; one in a missing folder cannot be.
    EXPECT_EQ(KUtils::writeIniValue("C:\\App\\new.ini", "S", "k", "v", nullptr), 1);
    EXPECT_EQ(readHostFile("drive_c/App/new.ini"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(KUtils::writeIniValue("C:\\Nowhere\\new.ini", "S", "k", "v", nullptr), 0);
    EXPECT_EQ(KUtils::writeIniValue(nullptr, "S", "k", "v", nullptr), 0);
    EXPECT_EQ(KUtils::writeIniValue(kIniPath, nullptr, "k", "v", nullptr), 0);
    // Deleting from a missing file writes an empty one.
    EXPECT_EQ(KUtils::writeIniValue("C:\\App\\gone.ini", "S", "k", nullptr, nullptr), 1);
    EXPECT_EQ(readHostFile("drive_c/App/gone.ini"), "");
}

TEST_F(IniFile, LongLinesAndNamesComeBackUnchanged) {
    const std::string longSection(5000, 's');
    const std::string longKey(4500, 'k');
    const std::string longValue(9000, 'v');
    const std::string longComment = "; " + std::string(10000, 'c');
    const std::string content = longComment + "\r\n[" + longSection + "]\r\n" + longKey + "=" + longValue + "\r\n";
    writeHostFile(kIniHost, content);

    std::string buffer(longValue.size() + 2, '#');
    EXPECT_EQ(KUtils::readIniValue(kIniPath, longSection.c_str(), longKey.c_str(), nullptr, buffer.data(), buffer.size()),
              static_cast<int32_t>(longValue.size()) + 1);
    EXPECT_EQ(std::string(buffer.c_str()), longValue);

    EXPECT_EQ(KUtils::writeIniValue(kIniPath, longSection.c_str(), "short", "1", nullptr), 1);
    EXPECT_EQ(readHostFile(kIniHost), content + "short=1\r\n");
    // A section whose name is a prefix of the long one is another section.
    EXPECT_EQ(KUtils::writeIniValue(kIniPath, longSection.substr(0, 4095).c_str(), "k", "v", nullptr), 1);
    EXPECT_EQ(readHostFile(kIniHost), content + "short=1\r\n[" + longSection.substr(0, 4095) + "]\r\nk=v\r\n");
}

TEST_F(IniFile, AFileThatExistsButCannotBeReadIsNotOverwritten) {
    // A folder in place of the file can be neither read nor written.
    std::filesystem::create_directories(host(kIniHost));
    EXPECT_EQ(KUtils::writeIniValue(kIniPath, "S", "k", "v", nullptr), 0);
    EXPECT_TRUE(std::filesystem::is_directory(host(kIniHost)));
}

TEST_F(IniFile, ReadLinesDropsLineEndsOfAnyKind) {
    writeHostFile(kIniHost, "a\r\nb\n\nc\r\r\nlast");
    // Binary, so that every CR reaches the reader.
    std::FILE* file = KUtils::fopenUtf8(kIniPath, "rb");
    ASSERT_NE(file, nullptr);
    KUtils::LineList lines;
    ASSERT_TRUE(lines.append("stale", 5));
    ASSERT_TRUE(KUtils::readLines(lines, file));
    std::fclose(file);
    ASSERT_EQ(lines.count(), 5);
    const char* expected[] = {"a", "b", "", "c", "last"};
    for (int32_t i = 0; i < lines.count(); ++i)
        EXPECT_STREQ(lines.text(i), expected[i]);

    ASSERT_TRUE(lines.insert(0, "first", 5));
    lines.remove(3);
    lines.remove(lines.count() - 1);
    ASSERT_EQ(lines.count(), 4);
    EXPECT_STREQ(lines.text(0), "first");
    EXPECT_STREQ(lines.text(3), "c");
    EXPECT_FALSE(lines.insert(9, "x", 1));
    EXPECT_FALSE(KUtils::readLines(lines, nullptr));
}

TEST_F(IniFile, AByteOrderMarkIsSkippedWhenReadingAndKeptWhenWriting) {
    const std::string mark = "\xEF\xBB\xBF";
    writeHostFile(kIniHost, mark + "[Paths]\r\nData=C:\\Data\r\n");
    char value[64] = {};
    EXPECT_EQ(KUtils::readIniValue(kIniPath, "Paths", "Data", nullptr, value, sizeof value), 8);
    EXPECT_STREQ(value, "C:\\Data");
    EXPECT_EQ(KUtils::readIniValue(kIniPath, nullptr, nullptr, nullptr, value, sizeof value), 6);
    EXPECT_STREQ(value, "Paths");
    EXPECT_EQ(KUtils::writeIniValue(kIniPath, "Paths", "Logs", "C:\\Logs", nullptr), 1);
    EXPECT_EQ(readHostFile(kIniHost), mark + "[Paths]\r\nData=C:\\Data\r\nLogs=C:\\Logs\r\n");
    // A file without the mark gets none.
    writeHostFile(kIniHost, "[Paths]\r\n");
    EXPECT_EQ(KUtils::writeIniValue(kIniPath, "Paths", "Logs", "C:\\Logs", nullptr), 1);
    EXPECT_EQ(readHostFile(kIniHost), "[Paths]\r\nLogs=C:\\Logs\r\n");
}
