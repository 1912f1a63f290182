// installer: the installation program. The package it installs is appended to this executable by
// installer-pack (or named with -bin); see app/CommonMain.h for the run and its exit codes.
#include "app/CommonMain.h"
#include "app/HeadlessUI.h"

int main(int argc, char** argv) {
    const UserInterfaceFactory makeInterface = [](const UserInterfaceRequest& request) -> std::unique_ptr<GenericUI> {
        return std::make_unique<HeadlessUI>(request.uninstallApp, request.ignoreErrors);
    };
    return installerMain(argc, argv, makeInterface);
}
