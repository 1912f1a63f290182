// installer: the installation program. The package it installs is appended to this executable by
// installer-pack (or named with -bin); see app/CommonMain.h for the run and its exit codes.
#include "app/CommonMain.h"
#include "app/HeadlessUI.h"
#include "console/ConsoleUI.h"

int main(int argc, char** argv) {
    const UserInterfaceFactory makeInterface = [](const UserInterfaceRequest& request) -> std::unique_ptr<GenericUI> {
        if (!request.graphical)
            return std::make_unique<ConsoleUI>(request.uninstallApp, request.ignoreErrors, request.quiet);
        // The graphical wizard is not built into this installer yet: the run says so and ends.
        return std::make_unique<HeadlessUI>(request.uninstallApp, request.ignoreErrors);
    };
    return installerMain(argc, argv, makeInterface);
}
