/*
 * Checks that a process id is turned into the Windows path of its program, with 0 meaning the
 * calling process, and that an id without a process is refused and leaves the output unchanged.
 */
#include "platform/ProcessImage.h"

#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "tests/support/TemporaryMachine.h"

using namespace Platform;

namespace {

using ProcessImage = TemporaryMachine;

TEST_F(ProcessImage, GivesTheOwnImageInWindowsForm) {
    std::string image;
    ASSERT_EQ(getProcessImagePath(0, image), kErrorSuccess);
    EXPECT_EQ(image.rfind("Z:\\", 0), 0u) << image;
    EXPECT_NE(image.find("platform_tests"), std::string::npos) << image;
    EXPECT_TRUE(fileExists(image));
}

TEST_F(ProcessImage, RefusesAProcessThatDoesNotExist) {
    std::string image = "unchanged";
    EXPECT_EQ(getProcessImagePath(0x7FFFFFF0u, image), kErrorInvalidParameter);
    EXPECT_EQ(image, "unchanged");
}

} // namespace
