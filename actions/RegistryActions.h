// The registry actions of the installation description: the children of a Registry element (AddValue,
// AddKey, RemoveValue, RemoveKey) carried out on the machine's registry, the keys and values they create
// recorded in the action log (REGKEY: levels created, place, path; REGVAL: place, path and the value name
// unless it is the default value), and the undo of those records at uninstallation.
//
//   <Registry>
//     <AddValue Place='HKEY_LOCAL_MACHINE' Path='SOFTWARE\Vendor\App' Value='Dir' Expand='1'>[INSTALLDIR]</AddValue>
//     <AddValue Place='HKEY_CURRENT_USER' Path='Software\Vendor\App' Value='Runs' Type='REG_DWORD'>0x10</AddValue>
//     <RemoveKey Place='HKEY_CURRENT_USER' Path='Software\Vendor\Old\Settings' KeyCount='2'/>
//   </Registry>
//
//   runRegistryActions(installer, installer.actionLogSink(), ui, registryTag, verbosity);
//   undoRegistryValue(ActionLog::recordFieldText(line), log);    // uninstallation, REGVAL records first
//
// Removals are not recorded: the uninstallation does not bring back what an installation removed.
#pragma once

#include <cstdint>

class Installer;
class InstallerUI;
class PConsole;

// Performs the actions of the Registry element at `tag` (nothing for another element). When `actionLog`
// is not open it is opened on the installed action log (getInstallLogFile) in append mode for the call, so
// that actions run after the installation add their records to it. Failures are logged on the installer's
// log sink (the result codes at `verbosity` 2 or more); they never stop the other actions.
void runRegistryActions(Installer& installer, PConsole& actionLog, InstallerUI* ui, int32_t tag,
                        int32_t verbosity);

// Undoes a REGVAL record's field text (place, path, and the value name; without one, the default value):
// true when the value was deleted. A record of another shape is logged as a warning.
bool undoRegistryValue(const char* fieldText, PConsole* log);

// Undoes a REGKEY record's field text (count, place, path): deletes the key and its created parents, deepest
// first, leaving any that have gained subkeys since. True when every level was deleted.
bool undoRegistryKey(const char* fieldText, PConsole* log);
