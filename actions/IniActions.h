// The IniFiles actions of an installation: every Add child of the IniFiles elements whose conditions hold
// is written into its INI file through the installer's INI operation and recorded in the action log as an
// INI record, which the uninstallation undoes.
//
//   <IniFiles><Add FileName='[INSTALLDIR]\app.ini' Section='Paths' Key='Data'>[DATADIR]</Add></IniFiles>
//
//   KUtils::ErrorRecord* error = nullptr;
//   if (applyIniFiles(error, installer, actionLog, ui)) ...   // a write without IgnoreErrors failed
#pragma once

#include "core/ErrorChain.h"

class InstallerUI;
class PConsole;
class Wini;

// Empty unless a write without IgnoreErrors failed (source "Wini::applyIniFiles", code -1, one record per
// failure, each also logged as "ERROR: Updating INI: "file""); such a failure ends its element. An entry
// with a text too long to expand whole fails so, writing nothing: a cut text names another file or entry.
KUtils::ErrorRecord* applyIniFiles(KUtils::ErrorRecord*& error, Wini& installer, PConsole& actionLog,
                                   InstallerUI* ui);
