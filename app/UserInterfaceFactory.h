// The seam between commonMain and the interface kinds: the program (app/main.cpp, which links every
// interface library) gives commonMain a factory that makes the interface commonMain chose. The graphical
// kind is asked for unless -gui=0, -unpackInstall, -auto or -configFile turned the run into a console run.
//
//   UserInterfaceFactory factory = [](const UserInterfaceRequest& request) -> std::unique_ptr<GenericUI> {
//       if (request.graphical) return std::make_unique<WxGUI>(request.uninstallApp);
//       return std::make_unique<ConsoleUI>(request.uninstallApp, request.ignoreErrors, request.quiet);
//   };
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/GenericUI.h"

struct UserInterfaceRequest {
    bool graphical = true;
    int32_t uninstallApp = 0;   // the uninstall-application flag
    int32_t ignoreErrors = 0;
    int32_t quiet = 0;          // resolved: 0 or the value given
};

// Null when the interface cannot be made; commonMain then ends the run with -1.
using UserInterfaceFactory = std::function<std::unique_ptr<GenericUI>(const UserInterfaceRequest&)>;
