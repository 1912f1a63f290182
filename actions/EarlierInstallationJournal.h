// What the journal of an installation (RunJournal.h) keeps of an earlier installation of the product that
// the run uninstalls before it installs, so that when the run is interrupted the next run puts that
// installation back whole: its files and folders from the uninstall backup, and, as they were just before it was uninstalled, its
// registration, the registry values, environment variables, INI entries and firewall rules that its
// action log names.
//
//   EarlierInstallationJournal::noteBeforeUninstalling(journal, installer, uninstaller, backup, pairs);
//   uninstaller.uninstall(ui, true);
//   ...  // next run, after the interrupted installation was taken back:
//   EarlierInstallationJournal::restore(installer, entries);
#pragma once

#include <string>
#include <vector>

#include "actions/RunJournal.h"
#include "core/PString.h"

class Wini;
struct UninstallBackup;

namespace EarlierInstallationJournal {

// Entry kinds.
inline constexpr const char* kBackup = "EARLIER";               // name, backup of files, backup of folders
inline constexpr const char* kCopy = "EARLIERCOPY";             // path of a backup file, its temporary copy
inline constexpr const char* kValue = "EARLIERVALUE";           // place, key, value name, type, data (hex)
inline constexpr const char* kFirewallRule = "EARLIERRULE";     // the fields of its FIREWALL record
inline constexpr const char* kIniEntry = "EARLIERINI";          // file, section, key, value (hex)

// Notes what `uninstaller` (holding the earlier installation's parsed log) is about to remove, and where
// its uninstall backup lies. Begins the journal when the run has not yet.
void noteBeforeUninstalling(RunJournal& journal, Wini& host, const Wini& uninstaller, const UninstallBackup& backup,
                            const PStringPairArray& copies);

// Puts back every earlier installation that `entries` name. False when a backup could not be unpacked (the rest is put back).
bool restore(Wini& host, const std::vector<RunJournal::Entry>& entries);

} // namespace EarlierInstallationJournal
