// The ModifyFiles actions of an installation and their undo: each File child (Command "AddAfter") adds the
// lines of a modification source file after the lines it names in a text file of the machine, recorded in
// the action log as MODIFYFILE, "ADDAFTER", target, source; the uninstallation takes exactly those lines
// out again and leaves every other line, the user's edits included. The target is rewritten only when its
// text changes, through a file beside it that takes its place in one step.
//
//   <ModifyFiles><File Path='[APPDATA]\Other\app.cfg' Command='AddAfter'>[INSTALLDIR]\app.mod</File></ModifyFiles>
//
//   KUtils::ErrorRecord* error = nullptr;
//   if (applyFileModifications(error, installer, actionLog, ui)) ...   // a modification failed
//   installer.undoFileModification("ADDAFTER\tC:\\Other\\app.cfg\tC:\\App\\app.mod", ui);
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"

class InstallerUI;
class PConsole;
class Wini;

// Empty unless a modification failed: one record per failure (source "Wini::applyFileModifications", code
// -1), each also logged as "ERROR: Modifying files: "path"". Every File child that was tried writes its
// MODIFYFILE record, a failed one with an empty field text.
KUtils::ErrorRecord* applyFileModifications(KUtils::ErrorRecord*& error, Wini& installer, PConsole& actionLog,
                                            InstallerUI* ui);
