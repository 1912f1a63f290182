// The main routine of an uninstallation run (uninstallationMain). A run started with -uninstall="LOG" and
// -uninstallApp="NAME" is first a parent: it copies the action log and its own executable into the
// temporary folder under names "kelpuninst_" + a random part + ".log" / ".dll", starts the copy as the
// child (-child, the same interface, quiet and debug settings) and waits for the uninstallation's result,
// which becomes its exit code. The child signals KelpUninstallerStart, reads the action log and runs the
// uninstall dialogs; at its end it removes both copies and only then signals KelpUninstallerEnd
// (commonMain), so that a process waiting for the uninstallation resumes when it is done.
// Where the system refuses to delete the parent's program while the parent runs (Windows), the child
// reports its result through an event and a file beside its log copy ("<log copy>.result"), so that the
// parent ends; the child then deletes that program and its folders, and its own copy is deleted at the
// system's next start.
//
//   uninstallationMain(error, context);            // parent: the stop chain {1, "All fine"} once started
//   endUninstallRun(*context.arguments, context, result);  // at the end of the run (commonMain)
#pragma once

#include <cstdint>
#include <string>

#include "core/ErrorChain.h"

struct CallbackContext;
struct CommandLineArguments;

KUtils::ErrorRecord* uninstallationMain(KUtils::ErrorRecord*& error, CallbackContext& context);

// The parent's hand-off with `executable` as the program to copy and start (uninstallationMain gives its
// own image). On every failure KelpUninstallerEnd is signalled and the copies made so far are deleted.
KUtils::ErrorRecord* handOffUninstallation(KUtils::ErrorRecord*& error, CallbackContext& context,
                                           const char* executable);

// The child's command line for the copies (exact form of the hand-off).
std::string childCommandLine(const CommandLineArguments& arguments, const std::string& executableCopy,
                             const std::string& logCopy);

// At the end of a child run: deletes the action-log copy and the executable copy it runs from, when they
// are hand-off copies (named "kelpuninst_..." in the temporary folder); nothing else is ever deleted.
void removeHandOffCopies(const CommandLineArguments& arguments);

// The end of a run with -uninstallApp (commonMain): a child removes its copies; then KelpUninstallerEnd is
// signalled, unless the run handed off to a child (which signals when it is done) or already signalled
// the end of a failed hand-off.
void endUninstallRun(const CommandLineArguments& arguments, const CallbackContext& context, int32_t result);
