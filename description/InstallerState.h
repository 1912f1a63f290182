// The installer's states (`INSTALLER_STATE`), which application control and the user interfaces set and
// read through Installer::setState and getState; the stored value stays a signed 32-bit number, so a state
// outside these names can be stored and read back too.
#pragma once

#include <cstdint>

enum class InstallerState : int32_t {
    Idle = 0,          // ready: navigation enabled
    StepRunning = 1,   // a procedure step (the installation) runs
    Blocked = 3,       // the current dialog's condition or check does not hold
    FieldsInvalid = 4, // a field of the page is invalid
    Busy = 5,          // a dialog's check runs
};

constexpr int32_t stateValue(InstallerState state) { return static_cast<int32_t>(state); }

// A cancel request is refused while a step runs or the installer is busy.
constexpr bool refusesCancel(InstallerState state) {
    return state == InstallerState::StepRunning || state == InstallerState::Busy;
}

// Whether the state is one of the named ones (others leave navigation alone).
constexpr bool isNamedState(InstallerState state) {
    switch (state) {
    case InstallerState::Idle:
    case InstallerState::StepRunning:
    case InstallerState::Blocked:
    case InstallerState::FieldsInvalid:
    case InstallerState::Busy:
        return true;
    }
    return false;
}
