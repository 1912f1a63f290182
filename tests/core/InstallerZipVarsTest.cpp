#include "core/InstallerFileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using InstallerFileUtils::AttributeText;
using KUtils::ErrorRecord;

std::string text(const PString* handle) {
    return PString::text(handle) ? PString::text(handle) : "<null>";
}

struct ZipVars {
    PStringPairArray pairs{100};
    uint8_t zipSkip = 0;
    uint8_t installSkip = 0;
    ErrorRecord* error = nullptr;

    ErrorRecord* read(std::vector<AttributeText> attributes) {
        return InstallerFileUtils::getZipVarValues(error, std::span<const AttributeText>(attributes), pairs,
                                                   zipSkip, installSkip);
    }
    ~ZipVars() { KUtils::releaseError(error); }
};

TEST(InstallerZipVars, PairsAreReadInOrderWithNamesInAnyCase) {
    ZipVars vars;
    ASSERT_EQ(vars.read({{"Name", "core"},
                         {"zippathvar", "[INSTALLDIR]"},
                         {"ZipPathValue", "bin"},
                         {"ZipPathVar", "[DATA]"},
                         {"ZIPPATHVALUE", "data"},
                         {"ZipPathVar", "[LAST]"}}),
              nullptr);
    ASSERT_EQ(vars.pairs.count, 2);
    EXPECT_EQ(text(vars.pairs[0].first), "[INSTALLDIR]");
    EXPECT_EQ(text(vars.pairs[0].second), "bin");
    EXPECT_EQ(text(vars.pairs[1].first), "[DATA]");
    EXPECT_EQ(text(vars.pairs[1].second), "data");
    EXPECT_EQ(vars.zipSkip, 0);
    EXPECT_EQ(vars.installSkip, 0);
}

TEST(InstallerZipVars, AVariableWithoutItsValueIsAnError) {
    ZipVars vars;
    EXPECT_NE(vars.read({{"ZipPathVar", "[A]"}, {"Name", "x"}, {"ZipPathValue", "late"}}), nullptr);
    PString* message = KUtils::getErrorText(vars.error);
    EXPECT_STREQ(
        PString::text(message),
        "[getZipVarValues] -1: ZipPathVar ([A]) does not have a corresponding ZipPathValue exactly after it");
    PString::release(message);
    ASSERT_EQ(vars.pairs.count, 1);
    EXPECT_EQ(text(vars.pairs[0].second), "<null>");

    ZipVars unnamed;
    EXPECT_NE(unnamed.read({{"ZipPathVar", ""}, {"Other", "x"}}), nullptr);
    EXPECT_NE(std::string(unnamed.error->message).find("ZipPathVar (unknown)"), std::string::npos);
}

TEST(InstallerZipVars, SkipFlagsStopTheWalk) {
    ZipVars zip;
    EXPECT_EQ(zip.read({{"ZipPathVar", "[A]"},
                        {"ZipPathValue", "a"},
                        {"ZipSkip", "1"},
                        {"ZipPathVar", "[B]"},
                        {"ZipPathValue", "b"}}),
              nullptr);
    EXPECT_EQ(zip.zipSkip, 1);
    EXPECT_EQ(zip.pairs.count, 0);

    ZipVars install;
    EXPECT_EQ(install.read({{"ZipPathVar", "[A]"},
                            {"ZipPathValue", "a"},
                            {"InstallSkip", "1"},
                            {"ZipPathVar", "[B]"},
                            {"ZipPathValue", "b"}}),
              nullptr);
    EXPECT_EQ(install.installSkip, 1);
    EXPECT_EQ(install.pairs.count, 1);

    ZipVars notOne;
    EXPECT_EQ(notOne.read({{"ZipSkip", "true"}, {"InstallSkip", "0"}}), nullptr);
    EXPECT_EQ(notOne.zipSkip, 0);
    EXPECT_EQ(notOne.installSkip, 0);
}

TEST(InstallerZipVars, AnyAttributeListWithNamesAndValuesCanBeRead) {
    struct Entry {
        const char* name;
        const char* value;
    };
    const std::vector<Entry> list = {{"ZipPathVar", "[X]"}, {"ZipPathValue", "x"}};
    PStringPairArray pairs(100);
    uint8_t zipSkip = 0, installSkip = 0;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(InstallerFileUtils::getZipVarValues(error, list, pairs, zipSkip, installSkip), nullptr);
    ASSERT_EQ(pairs.count, 1);
    EXPECT_EQ(text(pairs[0].second), "x");
}

} // namespace
