#include "core/SystemUtilsPaths.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TemporaryMachine.h"

namespace {

std::string take(PString* text) {
    std::string result = PString::text(text) ? PString::text(text) : "<null>";
    PString::release(text);
    return result;
}

TEST(SystemUtilsPaths, AbsolutePathsAreDrivesAndDoubleSeparators) {
    EXPECT_TRUE(KUtils::isAbsolutePath("C:x"));
    EXPECT_TRUE(KUtils::isAbsolutePath("C:\\a"));
    EXPECT_TRUE(KUtils::isAbsolutePath("\\\\server\\share"));
    EXPECT_TRUE(KUtils::isAbsolutePath("//x"));
    EXPECT_FALSE(KUtils::isAbsolutePath("\\/x"));
    EXPECT_FALSE(KUtils::isAbsolutePath("\\tmp"));
    EXPECT_FALSE(KUtils::isAbsolutePath("a\\b"));
    EXPECT_FALSE(KUtils::isAbsolutePath(""));
    EXPECT_FALSE(KUtils::isAbsolutePath(nullptr));
}

TEST(SystemUtilsPaths, AppendingPutsExactlyOneSeparatorBetween) {
    struct Case {
        const char* path;
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\a", "b", "C:\\a\\b"},     {"C:\\a\\", "b", "C:\\a\\b"}, {"C:\\a\\", "\\\\b", "C:\\a\\b"},
        {"C:\\a", "\\\\b", "C:\\a\\b"}, {"C:/a/", "b", "C:/a/b"},     {"", "b", "b"},
        {"C:\\a", "", "C:\\a"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s", c.path);
        EXPECT_TRUE(KUtils::appendPathComponent(buffer, sizeof buffer, c.component));
        EXPECT_STREQ(buffer, c.expected) << c.path << " + " << c.component;
    }
    char small[8] = "C:\\a";
    EXPECT_FALSE(KUtils::appendPathComponent(small, sizeof small, "long"));
    EXPECT_STREQ(small, "C:\\a\\lo");
}

TEST(SystemUtilsPaths, TrailingSeparatorsGoButTheFirstByteStays) {
    char single[] = "\\";
    EXPECT_EQ(KUtils::removeTrailingSeparators(single, sizeof single), 0);
    EXPECT_STREQ(single, "\\");
    char doubled[] = "a\\\\";
    EXPECT_EQ(KUtils::removeTrailingSeparators(doubled, sizeof doubled), 2);
    EXPECT_STREQ(doubled, "a");
    char unterminated[3] = {'a', '\\', '\\'};
    EXPECT_EQ(KUtils::removeTrailingSeparators(unterminated, sizeof unterminated), 0);
    EXPECT_EQ(unterminated[2], '\\');
}

TEST(SystemUtilsPaths, NormalisingKeepsANetworkPrefix) {
    struct Case {
        const char* path;
        const char* expected;
        int changes;
    };
    const Case cases[] = {
        {"  C:/a//b\\\\c ", "C:\\a\\b\\c", 7},
        {"\\\\server\\share\\\\x", "\\\\server\\share\\x", 1},
        {"//server/share", "\\\\server\\share", 3},
        {"\\\\\\server", "\\\\server", 1},
        {"C:\\ok", "C:\\ok", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.path;
        EXPECT_EQ(KUtils::normalizePath(text.data()), c.changes) << c.path;
        EXPECT_STREQ(text.c_str(), c.expected) << c.path;
    }
    EXPECT_EQ(KUtils::normalizePath(nullptr), 0);
}

TEST(SystemUtilsPaths, SeparatorsCanBeSetToEitherKind) {
    char path[] = "C:\\a\\\\b/c";
    EXPECT_EQ(KUtils::setPathSeparators(path, '/'), 3);
    EXPECT_STREQ(path, "C:/a/b/c");
    char other[] = "a//b";
    EXPECT_EQ(KUtils::removeDuplicateSeparators(other), 1);
    EXPECT_STREQ(other, "a/b");
}

TEST(SystemUtilsPaths, DotSegmentsFoldAndStopAtTheRoot) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:\\a\\..\\..\\..\\b", "C:\\b"},
        {"C:\\..", "C:\\"},
        {"\\\\server\\share\\..\\..\\x", "\\\\server\\share\\x"},
        {"\\..\\tmp", "\\tmp"},
        {"..\\a\\..\\..\\b", "..\\..\\b"},
        {"a\\b\\..\\", "a\\"},
        {"C:/a/./b/", "C:\\a\\b\\"},
    };
    for (const Case& c : cases) {
        PString* text = nullptr;
        PString::fromText(text, c.path);
        KUtils::resolveDotSegments(text);
        EXPECT_EQ(take(text), c.expected) << c.path;
    }
}

TEST(SystemUtilsPaths, ResolvingASharedTextLeavesTheOtherHolder) {
    PString* original = nullptr;
    PString::fromText(original, "C:\\a\\..\\b");
    PString* copy = PString::addRef(original);
    KUtils::resolveDotSegments(copy);
    EXPECT_STREQ(PString::text(copy), "C:\\b");
    EXPECT_STREQ(PString::text(original), "C:\\a\\..\\b");
    PString::release(copy);
    PString::release(original);
}

TEST(SystemUtilsPaths, AbsolutePathsJoinRelativeOnesToTheBase) {
    PString* out = nullptr;
    EXPECT_EQ(take(KUtils::makeAbsolutePath(out, "..\\bin\\app.exe", "C:\\Program Files\\App\\lib\\")),
              "C:\\Program Files\\App\\bin\\app.exe");
    EXPECT_EQ(take(KUtils::makeAbsolutePath(out, "D:/x//y", "C:\\base")), "D:\\x\\y");
    EXPECT_EQ(take(KUtils::makeAbsolutePath(out, "\\sub", "C:\\base")), "C:\\base\\sub");
    EXPECT_EQ(take(KUtils::makeAbsolutePath(out, "test_permissions.txt", "C:\\Unpack")),
              "C:\\Unpack\\test_permissions.txt");
    EXPECT_EQ(KUtils::makeAbsolutePath(out, nullptr, "C:\\base"), nullptr);
}

TEST(SystemUtilsPaths, DirectoryNameAndExtensionAreCutAtTheLastSeparator) {
    EXPECT_EQ(take(KUtils::getPathDirectory("C:/a/b.txt")), "C:\\a");
    EXPECT_EQ(take(KUtils::getPathDirectory("b.txt")), "<null>");
    EXPECT_EQ(take(KUtils::getFileName("C:\\a\\b.txt")), "b.txt");
    EXPECT_EQ(take(KUtils::getFileName("b.txt")), "b.txt");
    EXPECT_EQ(take(KUtils::getFileExtension("C:\\a.d\\b.tar.gz")), "gz");
    EXPECT_EQ(take(KUtils::getFileExtension("C:\\a.d\\b")), "<null>");
}

using SystemUtilsPathsOnAMachine = TemporaryMachine;

TEST_F(SystemUtilsPathsOnAMachine, WithoutABaseTheCurrentDirectoryIsUsed) {
    std::filesystem::current_path(host("drive_c/Users"));
    PString* out = nullptr;
    EXPECT_EQ(take(KUtils::getCurrentDirectory(out)), "C:\\Users");
    EXPECT_EQ(take(KUtils::makeAbsolutePath(out, "x\\y", nullptr)), "C:\\Users\\x\\y");
}

} // namespace
