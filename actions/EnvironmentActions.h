// The Environment actions of an installation: every Environment element of the description whose
// condition holds, child by child (Replace, Append, Insert, Remove), carried out through the installer's
// environment operation, each change recorded in the action log as an ENV record (unless its Log says
// otherwise) and, when its Log asks for it, named in the installer's cleanup entries. After a run with changes
// and no failure the running programs are told that the environment changed.
//
//   <Environment><Append VarName='Path' IsPath='1'>[INSTALLDIR]\bin</Append></Environment>
//
//   KUtils::ErrorRecord* error = nullptr;
//   if (applyEnvironment(error, installer, actionLog, ui)) ...   // one change failed
#pragma once

#include "core/ErrorChain.h"

class InstallerUI;
class PConsole;
class Wini;

// Empty when every change succeeded; otherwise one record (source "Wini::applyEnvironment", code -1) per
// failed change, which was also logged as "ERROR: Updating ENV: name="value"".
KUtils::ErrorRecord* applyEnvironment(KUtils::ErrorRecord*& error, Wini& installer, PConsole& actionLog,
                                      InstallerUI* ui);
