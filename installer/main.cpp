// installer: the installation program. The package it installs is appended to this executable by
// installer-pack (or named with -bin); see app/CommonMain.h for the run and its exit codes.
#include "app/CommonMain.h"
#include "console/ConsoleUI.h"
#include "wizard/WxGUI.h"

int main(int argc, char** argv) {
    const UserInterfaceFactory makeInterface = [](const UserInterfaceRequest& request) -> std::unique_ptr<GenericUI> {
        if (!request.graphical)
            return std::make_unique<ConsoleUI>(request.uninstallApp, request.ignoreErrors, request.quiet);
        return std::make_unique<WxGUI>(request.uninstallApp);
    };
    return installerMain(argc, argv, makeInterface);
}
