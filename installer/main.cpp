// installer: the installation program. The package it installs is appended to this executable by
// installer-pack (or named with -bin); see app/CommonMain.h for the run and its exit codes.
#include "app/CommonMain.h"
#include "console/ConsoleUI.h"
#include "platform/Console.h"
#include "wizard/WxGUI.h"

int main(int argc, char** argv) {
    const UserInterfaceFactory makeInterface = [](const UserInterfaceRequest& request) -> std::unique_ptr<GenericUI> {
        if (!request.graphical) {
            // A console run asks its questions on a console: one of its own when nobody started it from one.
            // A quiet run asks nothing and opens no window; it writes to its caller's console, if any.
            Platform::connectConsole(request.quiet ? Platform::ConsoleSource::Parent
                                                   : Platform::ConsoleSource::ParentOrOwn);
            return std::make_unique<ConsoleUI>(request.uninstallApp, request.ignoreErrors, request.quiet);
        }
        return std::make_unique<WxGUI>(request.uninstallApp);
    };
    return installerMain(argc, argv, makeInterface);
}
