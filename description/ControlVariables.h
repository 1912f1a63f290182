// The roles of the control variables: the variables, named by the description's
// InstallerControlVariables, in which the installer reports its own state (an earlier installation, an
// error, the count of the maker's installations ...) and from which it reads the dialogs' condition
// objects and the material-library download folder. Installer::getControlVariableName takes these
// indexes; an empty name means that the description names no variable for the role.
//
//   const char* name = installer.getControlVariableName(kControlShouldUninstall);
//   if (*name) variables.setValue(name, "1");
#pragma once

#include <cstdint>

enum ControlVariable : int32_t {
    kControlPreviousInstallation = 1,
    kControlLegacyInstallation = 2,
    kControlShouldUninstall = 3,
    kControlCustomizeSettings = 4,
    kControlProgressDetails = 5,
    kControlInstallError = 6,
    kControlUninstallError = 7,
    kControlDlgCondition = 8,
    kControlExternalLegacyInstallation = 9,
    kControlInstallationsCount = 10,
    kControlCleanupLogFile = 11,
    kControlMtllibDldStatus = 12,
    kControlMtllibDldDir = 13,
};

// A bit of an excluded variable's kinds beside the action log (1) and the configuration file (2): the
// variable holds a secret (a password field's value), never listed in the clear.
inline constexpr uint32_t kExcludedSecret = 4;

inline constexpr int32_t kFirstControlVariable = kControlPreviousInstallation;
inline constexpr int32_t kLastControlVariable = kControlMtllibDldDir;

// The child tag of InstallerControlVariables that names the role's variable ("DlgCondition"); null for
// an index outside the roles.
const char* controlVariableTag(int32_t role);
