/*
 * Checks the two lookups that turn a host failure into something printable: errno to Windows error
 * code, and code to message text. The first test chains them over errno 0 to 199, so a translation
 * that yields a code without a text shows up there.
 */
#include "platform/ErrorCodes.h"

#include "platform/posix/Errno.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Platform;

namespace {

TEST(ErrorCodes, EveryCodeTheTranslationGivesHasAText) {
    for (int error = 0; error < 200; ++error)
        EXPECT_NE(errorText(errorFromErrno(error)), nullptr) << "errno " << error;
    EXPECT_STREQ(errorText(kErrorSharingViolation),
                 "The process cannot access the file because it is being used by another process.");
    // A code without a text gives nullptr, so a caller has to test the pointer before printing.
    EXPECT_EQ(errorText(0xDEADu), nullptr);
}

TEST(ErrorCodes, TranslatesTheUsualErrnoValues) {
    const std::pair<int, uint32_t> cases[] = {
        {ENOENT, kErrorFileNotFound},
        {ENOTDIR, kErrorPathNotFound},
        {EACCES, kErrorAccessDenied},
        {EEXIST, kErrorAlreadyExists},
        {ENOTEMPTY, kErrorDirNotEmpty},
        {ENOSPC, kErrorDiskFull},
        {ENAMETOOLONG, kErrorFileNameExcedRange},
        {EXDEV, kErrorNotSameDevice},
        {EROFS, kErrorWriteProtect},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(errorFromErrno(error), code) << error;
}

} // namespace
