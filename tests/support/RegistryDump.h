// Test helper: the whole registry of a machine as text, one line a key and one a value, so that a test can
// take a snapshot before an action and compare the registry with it after the undo.
//
//   const std::string before = registryDump(*store);
//   ... apply, then undo ...
//   EXPECT_EQ(registryDump(*store), before);
//
// HKEY_LOCAL_MACHINE and HKEY_USERS hold everything (HKEY_CURRENT_USER and HKEY_CLASSES_ROOT lie below
// them, and the 32-bit view below SOFTWARE\WOW6432Node). Key names are shown in their stored case.
#pragma once

#include "platform/Registry.h"

#include <cstdio>
#include <string>

inline void appendRegistryKeyDump(Platform::RegistryStore& store, const Platform::RegKey& key,
                                  const std::string& shownPath, std::string& out) {
    out += shownPath + "\n";
    std::string name;
    Platform::RegValue value;
    for (uint32_t index = 0; store.enumValue(key, index, name, &value) == 0; ++index) {
        out += shownPath + " | " + (name.empty() ? "(default)" : name) + " | " + std::to_string(value.type) +
               " |";
        for (const uint8_t byte : value.data) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", byte);
            out += hex;
        }
        out += "\n";
    }
    for (uint32_t index = 0; store.enumKey(key, index, name) == 0; ++index) {
        Platform::RegKey child;
        if (store.openKey(key, name, Platform::RegistryView::Default, child) == 0)
            appendRegistryKeyDump(store, child, shownPath + "\\" + name, out);
    }
}

inline std::string registryDump(Platform::RegistryStore& store) {
    std::string out;
    appendRegistryKeyDump(store, Platform::RegKey::rootKey(Platform::RegistryRoot::LocalMachine),
                          "HKEY_LOCAL_MACHINE", out);
    appendRegistryKeyDump(store, Platform::RegKey::rootKey(Platform::RegistryRoot::Users), "HKEY_USERS", out);
    return out;
}
