// The executable's spine. installerMain is the process entry (checks the processor, registers the console
// control handler, records the installer's path, tokenises the arguments); commonMain turns the parsed
// command line into the objects of one run (debug log, installer, user interface, DialogManager), runs the
// interface with userInterfaceCallback and tears everything down in reverse order. The value returned is
// the process exit code:
//   0      a normal end, the usage text, -testRun
//   -1     no administrator rights, a command line that cannot be tokenised, an interface that could not
//          be made or started
//   -2     a processor without the required instruction sets, arguments the description rejects, no package
//   -3     a damaged installer file
//   else   the first code of the error that ended the run (the 1-based position of a command-line
//          parameter with an unusable value, -debug included), or an override's ExitCode.
//
//   int main(int argc, char** argv) { return installerMain(argc, argv, makeUserInterface); }
#pragma once

#include <cstdint>
#include <functional>

#include "app/UserInterfaceFactory.h"
#include "platform/ConsoleControl.h"

class CmdParamList;
class DialogManager;
class Installer;
struct CommandLineArguments;

int32_t installerMain(int argc, char** argv, const UserInterfaceFactory& factory);

// How a run registers the process's console control handler: installerMain passes the platform's
// registration; a run given none (an embedding test) registers nothing.
using ConsoleControlRegistration = std::function<void(Platform::ConsoleControlHandler handler)>;

// The run's objects are made here and handed on; once the DialogManager exists, `registration` gets the
// handler that cancels through it, and before it is destroyed the handler without a target.
int32_t commonMain(CmdParamList& parameters, const UserInterfaceFactory& factory,
                   const ConsoleControlRegistration& registration = {});

// How commonMain chooses the interface: fills the request's graphical and quiet from the options.
UserInterfaceRequest resolveUserInterface(const CommandLineArguments& arguments);

// The installer object of a run: a Wini with (debug level, gui, ignore errors, machine-wide).
std::shared_ptr<Installer> createInstaller(const CommandLineArguments& arguments, int32_t gui);

// The console control handler: Ctrl+C, close, log-off and shut-down ask `target` (the run's DialogManager,
// null before and after it exists) to cancel and are reported handled; other events are not handled.
bool consoleControlHandler(uint32_t event, DialogManager* target);

// Sets the named event "KelpUninstallerEnd" when it exists, so that a process waiting for this
// uninstallation to end resumes.
void signalUninstallerEnd();
