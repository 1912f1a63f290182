#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

TEST(Exceptions, InstallerErrorIsCaughtAsGenericError) {
    const std::string path = "C:\\Program Files\\App\\install.log";
    try {
        throw InstallerError("ERROR: Opening action file (%s)", path.c_str());
    } catch (const GenericError& error) {
        EXPECT_EQ(std::string(error.getMessage()), "ERROR: Opening action file (" + path + ")");
    }
    try {
        throw NonFatalError("firewall %d", 5);
    } catch (const GenericError& error) {
        EXPECT_STREQ(error.getMessage(), "firewall 5");
    }
}

TEST(Exceptions, MessagesAreCutToTheirFields) {
    const std::string huge(5000, 'e');
    const GenericError generic("%s", huge.c_str());
    const InstallerError installer("%s", huge.c_str());
    const KUtils::ExceptionMsg utility("%s", huge.c_str());
    EXPECT_EQ(std::strlen(generic.getMessage()), 4095u);
    EXPECT_EQ(std::strlen(installer.getMessage()), 4095u);
    EXPECT_EQ(std::strlen(utility.getMessage()), 1023u);

    const KUtils::ExceptionMsg copy(utility);
    EXPECT_STREQ(copy.getMessage(), utility.getMessage());
    EXPECT_STREQ(KUtils::ExceptionMsg(nullptr).getMessage(), "");
}

TEST(Exceptions, DeletingThroughTheBaseRunsTheRightDestructor) {
    std::unique_ptr<GenericError> error = std::make_unique<NonFatalError>("kind %s", "non-fatal");
    EXPECT_STREQ(error->getMessage(), "kind non-fatal");
    std::unique_ptr<KUtils::ExceptionMsg> message = std::make_unique<KUtils::ExceptionMsg>(
        "[SequenceDetail::Block] Could not allocate memory");
    EXPECT_STREQ(message->getMessage(), "[SequenceDetail::Block] Could not allocate memory");
}
