// Restoring a backup file: every saved file is written back, but only over a file that has not changed
// since the installation replaced it (its checksum still equals the saved one) or that is gone. The
// uninstallation and the revert call it on a BackupFile opened for reading.
//
//   BackupFile backup;
//   if (backup.openForRead(path) == 0 && restoreBackup(backup, &log, ui) != 0)
//       log.print("ERROR: Unpacking backup file (%s)!", path);
//
// Records come from outside: every size is checked against what the file still holds before anything
// is written, and a record whose path is not absolute or climbs with ".." is refused. A file is written
// beside its target and moved over it in one step, so a short record or a failed move leaves the target
// as it was.
#pragma once

#include <cstdint>

class BackupFile;
class InstallerUI;
class PConsole;

// 0 when the end record was reached and every record was usable; -1 when the backup is not open for
// reading, a record cannot be read completely, a record was refused or a saved file (an empty one too)
// could not be written back (the others are restored). Each path is reported in the running text of `ui` (may be null) as
// "Restore ", "Left " (the user changed it since) or "FAILED to restore "; the quoted lines of each record
// go to `logSink` (may be null). With `overChanges` every saved file is written back whatever it holds now:
// the revert of an interrupted installation, which may have stopped while it wrote one.
int32_t restoreBackup(BackupFile& backup, PConsole* logSink, InstallerUI* ui, bool overChanges = false);

// True for a path that a backup record may name: a drive path ("C:\...") or a network path
// ("\\server\share\..."), with no "." or ".." component and no empty component.
bool isRestorablePath(const char* path);

// True for a path that a backup file or an action log may name: a restorable path on one of the current
// machine's own drives (or shares), never on Z: (the host's files) or on a drive the machine does not
// have, even where the host may be written.
bool isMachinePath(const char* path);
