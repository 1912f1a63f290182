// The persistent environment of the environment actions: the variables kept as values of the registry's
// Environment key, machine-wide (HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session
// Manager\Environment) or the current user's (HKEY_CURRENT_USER\Environment). Texts are read raw, never
// expanded; only REG_SZ and REG_EXPAND_SZ values count as variables.
//
//   EnvironmentStore::Variable path = EnvironmentStore::read(true, "Path");
//   KUtils::ErrorRecord* error = nullptr;
//   EnvironmentStore::write(error, true, "Path", text, EnvironmentStore::typeFor(text, false));
#pragma once

#include <cstdint>
#include <string>

#include "core/ErrorChain.h"

namespace EnvironmentStore {

inline constexpr const char* kMachineKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
inline constexpr const char* kUserKey = "Environment";

struct Variable {
    bool exists = false;
    uint32_t type = 0; // kRegSz or kRegExpandSz when it exists
    std::string text;
};

// The variable; a key or value that cannot be read, or a value of another type, is absent.
Variable read(bool machineWide, const char* name);

// The type a new text gets: REG_NONE when empty, REG_EXPAND_SZ when it holds '%' or `expandable` is set,
// else REG_SZ.
uint32_t typeFor(const std::string& text, bool expandable);

// Writes the text (UTF-16 with its NUL) with that type, creating the key when it is missing. The chain
// (source "EnvironmentStore::write") carries the registry's code.
KUtils::ErrorRecord* write(KUtils::ErrorRecord*& error, bool machineWide, const char* name, const std::string& text,
                           uint32_t type);

// Deletes the value; a missing value or key is no failure. Source "EnvironmentStore::remove".
KUtils::ErrorRecord* remove(KUtils::ErrorRecord*& error, bool machineWide, const char* name);

} // namespace EnvironmentStore
