#include "platform/ErrorCodes.h"

#include "platform/posix/Errno.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Platform;

namespace {

TEST(ErrorCodes, EveryCodeTheTranslationGivesHasAText) {
    for (int error = 0; error < 200; ++error)
        EXPECT_NE(errorText(errorFromErrno(error)), nullptr) << "errno " << error;
    EXPECT_STREQ(errorText(ERROR_SHARING_VIOLATION),
                 "The process cannot access the file because it is being used by another process.");
    EXPECT_EQ(errorText(0xDEADu), nullptr);
}

TEST(ErrorCodes, TranslatesTheUsualErrnoValues) {
    const std::pair<int, uint32_t> cases[] = {
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EEXIST, ERROR_ALREADY_EXISTS},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {ENOSPC, ERROR_DISK_FULL},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {EROFS, ERROR_WRITE_PROTECT},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(errorFromErrno(error), code) << error;
}

} // namespace
