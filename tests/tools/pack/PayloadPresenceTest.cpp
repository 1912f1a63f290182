#include "tools/pack/PayloadPresence.h"

#include "core/Pxml.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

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

} // namespace
