#include "platform/Security.h"

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

using namespace Platform;

namespace {

using Security = TemporaryMachine;

TEST_F(Security, TheOwnerOfTheMachineIsItsAdministratorUntilTheRightIsWithdrawn) {
    bool administrator = false;
    ASSERT_EQ(isUserAdministrator(administrator), kErrorSuccess);
    EXPECT_TRUE(administrator);
    ASSERT_EQ(machine_->settings().setFlag(MachineSetting::kAdministratorWithdrawn, true), kErrorSuccess);
    ASSERT_EQ(isUserAdministrator(administrator), kErrorSuccess);
    EXPECT_FALSE(administrator);
}

TEST_F(Security, PrivilegeRequestsSucceed) {
    EXPECT_EQ(enablePrivilege("SeDebugPrivilege", true), kErrorSuccess);
    EXPECT_EQ(enablePrivilege("SeDebugPrivilege", false), kErrorSuccess);
    EXPECT_EQ(enablePrivilege("", true), kErrorInvalidParameter);
}

} // namespace
