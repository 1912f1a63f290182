#include "tools/pack/PayloadPresence.h"

#include "core/Pxml.h"
#include "core/SystemUtilsFiles.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace {

class PayloadPresence : public TemporaryMachine {};

// Answers come from lookups spread over several tasks, whatever order they are asked in; elements that
// name no payload file get none.
TEST_F(PayloadPresence, AnswersEveryFileElementAndNoOther) {
    const int files = 3 * int(Pack::PayloadPresence::kTagsPerTask) + 7;
    std::string xml = "<T><FileSet Name='all'>";
    for (int i = 0; i < files; ++i) {
        const std::string name = "d" + std::to_string(i % 5) + "/f" + std::to_string(i) + ".txt";
        if (i % 3 != 0)
            writeHostFile("drive_c/payload/" + name, "x");
        xml += "<FN Dest='[D]'>" + name + "</FN>";
    }
    xml += "<FN/></FileSet><InstallationBinary Alias='a'>inner.exe</InstallationBinary></T>";
    writeHostFile("drive_c/payload/inner.exe", "x");
    PXML document;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(document.parseTextStrict(error, xml.c_str(), -1, PXML::kAllChecks), nullptr);

    Pack::PayloadPresence payload(document, "C:\\payload");
    const int32_t last = document.getTagCount() - 1;
    EXPECT_EQ(payload.present(last), std::optional<bool>(true));   // the InstallationBinary
    EXPECT_EQ(payload.present(last - 1), std::nullopt);            // an FN without text
    for (int i = files - 1; i >= 0; --i)
        EXPECT_EQ(payload.present(i + 2), std::optional<bool>(i % 3 != 0)) << i;
    EXPECT_EQ(payload.present(0), std::nullopt);
    EXPECT_EQ(payload.present(last + 1), std::nullopt);

    Pack::PayloadPresence none(document, "");
    EXPECT_EQ(none.present(2), std::nullopt);
}

// A file found in its folder's listing is found as the path's own resolution finds it: without regard
// to case, and with the unusual paths and the links left to that resolution (which counts a link that
// leads nowhere as there, and keeps a name's last dot).
TEST_F(PayloadPresence, AnswersAsThePathsOwnResolutionDoes) {
    writeHostFile("drive_c/payload/d0/f1.txt", "x");
    writeHostFile("drive_c/payload/top.txt", "x");
    std::filesystem::create_symlink("d0/f1.txt", host("drive_c/payload/link.txt"));
    std::filesystem::create_symlink("d0/gone.txt", host("drive_c/payload/dangling.txt"));
    const struct Case {
        const char* text;
        bool present;
    } cases[] = {
        {"d0/f1.txt", true},      {"D0\\F1.TXT", true},      {"top.txt", true},         {"d0", true},
        {"d0/missing.txt", false}, {"none/f1.txt", false},    {"d0/f1.txt/x", false},   {"link.txt", true},
        {"dangling.txt", true},   {"d0/../top.txt", true},    {"./top.txt", true},      {"d0//f1.txt", true},
        {"top.txt.", false},
    };
    std::string xml = "<T>";
    for (const Case& c : cases)
        xml += std::string("<FN>") + c.text + "</FN>";
    PXML document;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(document.parseTextStrict(error, (xml + "</T>").c_str(), -1, 0), nullptr);
    Pack::PayloadPresence payload(document, "C:\\payload");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = std::string("C:\\payload\\") + document.tags[i + 1].text;
        EXPECT_EQ(payload.present(int32_t(i) + 1), std::optional<bool>(KUtils::fileExists(path.c_str())))
            << cases[i].text;
        EXPECT_EQ(payload.present(int32_t(i) + 1), std::optional<bool>(cases[i].present)) << cases[i].text;
    }
}

} // namespace
