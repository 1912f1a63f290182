// The two steps built on the backup file for uninstalling an earlier installation: before it is
// uninstalled, every file its action log names is saved into a backup (and the log's directories into
// a directories file), so that a failed new installation can be reverted; the revert unpacks such a
// backup again.
//
//   if (!backupInstalledFiles(installer, pairs, ui, filesBackup, dirsBackup, actionLog)) ...   // no usable backup
//   unpackApplicationBackup(installer, ui, item);                                            // at revert
//
// A file of the installation that is itself a backup file is not put into the backup: it is copied to
// a temporary file, and the pair {path, copy} is appended to `pairs` for the revert to copy back.
#pragma once

#include "core/PString.h"

class Installer;
class InstallerUI;
struct UninstallBackup;

// The FILE and SHORTCUT records of the action log saved into `filesBackupPath`, the DIR records' paths
// written to `dirsBackupPath`. Failures are added to the installer's error list; the first failed record
// stops the step. True unless the log or the directories file does not open or a record failed.
bool backupInstalledFiles(Installer& installer, PStringPairArray& pairs, InstallerUI* ui,
                          const char* filesBackupPath, const char* dirsBackupPath, const char* actionLogPath);

// Creates the directories of the directories file and restores the backup of files. True when the
// restore succeeded.
bool unpackApplicationBackup(Installer& installer, InstallerUI* ui, const UninstallBackup& item);

// Appends a copy of the text (at most 1,559 characters) to the installer's error list.
void addErrorText(Installer& installer, const char* text);

// One line of an action for the running text (after a refresh, when asked for); a failure line also goes to
// the error list. Without an interface only the error list is written.
void showActionLine(Installer& installer, InstallerUI* ui, const char* line, bool failed, bool refresh = true);
