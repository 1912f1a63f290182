#include "core/SystemUtilsProcess.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TemporaryMachine.h"

namespace {

using SystemUtilsProcess = TemporaryMachine;

TEST_F(SystemUtilsProcess, TheOwnImageIsAWindowsPath) {
    PString* image = nullptr;
    ASSERT_NE(KUtils::getProcessImagePath(image, 0), nullptr);
    const std::string path = PString::text(image);
    EXPECT_EQ(path.substr(1, 2), ":\\");
    EXPECT_NE(path.find("core_tests"), std::string::npos);

    PString* folder = nullptr;
    ASSERT_NE(KUtils::getProcessImageDir(folder), nullptr);
    EXPECT_EQ(std::string(PString::text(folder)), path.substr(0, path.rfind('\\')));

    char buffer[8];
    EXPECT_EQ(KUtils::getProcessImagePath(buffer, sizeof buffer, 0), 7u);
    EXPECT_EQ(std::string(buffer), path.substr(0, 7));
    PString::release(image);
    PString::release(folder);
}

TEST_F(SystemUtilsProcess, AMissingProcessHasNoImage) {
    PString* image = nullptr;
    EXPECT_EQ(KUtils::getProcessImagePath(image, 0x7ffffff0u), nullptr);
    char buffer[16] = "untouched";
    EXPECT_EQ(KUtils::getProcessImagePath(buffer, sizeof buffer, 0x7ffffff0u), 0u);
    EXPECT_STREQ(buffer, "");
}

} // namespace
