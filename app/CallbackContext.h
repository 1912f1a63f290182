// What commonMain hands the user interface's run, and run hands userInterfaceCallback: the objects of one
// run, none owned (commonMain owns them all and frees them after run returns).
#pragma once

#include <memory>

class CmdParamList;
class RunExclusion;
class DialogManager;
class GenericUI;
class Installer;
class PFileConsole;
struct CommandLineArguments;

struct CallbackContext {
    CmdParamList* parameters = nullptr;
    CommandLineArguments* arguments = nullptr;
    PFileConsole* log = nullptr;
    Installer* installer = nullptr;
    GenericUI* userInterface = nullptr;
    DialogManager* dialogManager = nullptr;
    // Set by an uninstall run: the child was started (it signals the uninstaller's end itself), or the end
    // was signalled already on a failed hand-off. commonMain signals it otherwise.
    bool uninstallHandedOff = false;
    bool uninstallerEndSignalled = false;
    // The product's lock and journal, held from the start of the run's work until the interface's run
    // returns.
    std::shared_ptr<RunExclusion> exclusion = nullptr;
};
