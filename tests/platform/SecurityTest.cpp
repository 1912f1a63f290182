#include "platform/Security.h"

#include "platform/ErrorCodes.h"
#include "tests/support/TemporaryMachine.h"

using namespace Platform;

namespace {

using Security = TemporaryMachine;

TEST_F(Security, TheOwnerOfTheMachineIsItsAdministratorUntilTheRightIsWithdrawn) {
    bool administrator = false;
    ASSERT_EQ(isUserAdministrator(administrator), ERROR_SUCCESS);
    EXPECT_TRUE(administrator);
    ASSERT_EQ(machine_->settings().setFlag(MachineSetting::kAdministratorWithdrawn, true), ERROR_SUCCESS);
    ASSERT_EQ(isUserAdministrator(administrator), ERROR_SUCCESS);
    EXPECT_FALSE(administrator);
}

TEST_F(Security, PrivilegeRequestsSucceed) {
    EXPECT_EQ(enablePrivilege("SeDebugPrivilege", true), ERROR_SUCCESS);
    EXPECT_EQ(enablePrivilege("SeDebugPrivilege", false), ERROR_SUCCESS);
    EXPECT_EQ(enablePrivilege("", true), ERROR_INVALID_PARAMETER);
}

} // namespace
