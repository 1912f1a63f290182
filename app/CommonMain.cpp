#include "app/CommonMain.h"

#include <cstdio>
#include <cstring>

#include "actions/windows/Wini.h"
#include "app/AppMaterialLibraryServices.h"
#include "app/CallbackContext.h"
#include "app/CommandLineArguments.h"
#include "app/CommandLinePaths.h"
#include "app/DialogManager.h"
#include "app/RunExclusion.h"
#include "app/StartupMessages.h"
#include "app/UninstallationMain.h"
#include "app/UserInterfaceCallback.h"
#include "core/CmdParamList.h"
#include "core/CpuCheck.h"
#include "core/InstallerPath.h"
#include "core/PFileConsole.h"
#include "platform/Console.h"
#include "platform/ConsoleControl.h"
#include "platform/NamedEvents.h"

namespace {

Platform::ConsoleControlHandler cancelling(DialogManager* target) {
    return [target](uint32_t event) { return consoleControlHandler(event, target); };
}

void logBuildLine(PConsole& log) {
    log.print("Running commonMain()");
    log.print("Installer build: %s from %s, %s", getBuildRevision(), __DATE__, __TIME__);
}

// The parts of the run that exist once the interface is made, torn down in reverse order.
int32_t runWithInterface(CmdParamList& parameters, CommandLineArguments& arguments, PFileConsole& log,
                         const UserInterfaceFactory& factory, const ConsoleControlRegistration& registration) {
    const UserInterfaceRequest request = resolveUserInterface(arguments);
    arguments.quiet = request.quiet;
    arguments.gui = request.graphical ? 1 : 0;
    std::shared_ptr<Installer> installer = createInstaller(arguments, arguments.gui);
    std::unique_ptr<GenericUI> ui = factory ? factory(request) : nullptr;
    if (!ui) {
        showStartupError("ERROR: The user interface could not be created.", false);
        return -1;
    }
    ui->installer = installer.get();
    installer->setGraphicalUI(uint32_t(ui->isGraphical()));

    auto dialogs = std::make_unique<DialogManager>(installer.get(), ui.get(), &log);
    if (registration)
        registration(cancelling(dialogs.get()));
    ui->setDialogManager(dialogs.get());
    CallbackContext context{&parameters, &arguments, &log, installer.get(), ui.get(), dialogs.get()};
    int32_t result = ui->run(userInterfaceCallback, &context, dialogs.get());
    // A run that ended before any step changed the machine still learns whether its installer was damaged.
    const bool checksumHeld = dialogs->checksumHolds();
    // The interface is gone for an asynchronous run: what its flow left undone is settled without it.
    dialogs->finishRun(ui->isAsynchronous() ? nullptr : ui.get());
    if (result == 0 && dialogs->hasErrors() != 0 && !ui->hasResult())
        result = dialogs->hasErrors();
    if (!checksumHeld)
        result = -3;

    log.print("(Un)Installation finished (res=%d)", result);
    context.exclusion.reset();
    installer->shutdown();
    endUninstallRun(arguments, context, result);
    if (registration)
        registration(cancelling(nullptr));
    dialogs.reset();
    ui.reset();
    installer.reset();
    return result;
}

} // namespace

UserInterfaceRequest resolveUserInterface(const CommandLineArguments& arguments) {
    UserInterfaceRequest request;
    int32_t gui = arguments.gui;
    int32_t quiet = arguments.quiet;
    if (arguments.hasConfigFile || arguments.autoMode) {
        if (quiet == CommandLineArguments::kUnset)
            quiet = 1;
        gui = 0;
    } else if (quiet == CommandLineArguments::kUnset) {
        quiet = 0;
    }
    if (arguments.hasUnpackDir)
        gui = 0;
    else if (gui == CommandLineArguments::kUnset)
        gui = 1;
    request.graphical = gui != 0;
    request.quiet = quiet;
    request.uninstallApp = arguments.hasUninstallApp;
    request.ignoreErrors = arguments.ignoreErrors;
    return request;
}

std::shared_ptr<Installer> createInstaller(const CommandLineArguments& arguments, int32_t gui) {
    auto installer = std::make_shared<Wini>(uint32_t(arguments.debugLevel), uint32_t(gui),
                                            uint32_t(arguments.ignoreErrors), true);
    installer->setMaterialLibraryServices(std::make_unique<AppMaterialLibraryServices>());
    return installer;
}

bool consoleControlHandler(uint32_t event, DialogManager* target) {
    if (event != Platform::kCtrlCEvent && event != Platform::kCtrlCloseEvent &&
        event != Platform::kCtrlLogoffEvent && event != Platform::kCtrlShutdownEvent)
        return false;
    if (target)
        target->cancel();
    return true;
}

void signalUninstallerEnd() {
    std::unique_ptr<Platform::NamedEvent> event;
    if (Platform::NamedEvent::open("KelpUninstallerEnd", event) == 0 && event)
        event->set();
}

int32_t commonMain(CmdParamList& parameters, const UserInterfaceFactory& factory,
                   const ConsoleControlRegistration& registration) {
    if (parameters.findIndex("testRun", -1) >= 0)
        return 0;
    PFileConsole log;
    CommandLineArguments arguments;
    KUtils::ErrorRecord* error = nullptr;
    if (arguments.initDebug(error, parameters, &log)) {
        // The debug value was unusable: the run ends with its code, after the log was opened.
        const int32_t code = KUtils::getErrorCode(error);
        showStartupError(formatErrorMessage(error, false).c_str(), false);
        KUtils::releaseError(error);
        return code;
    }
    logBuildLine(log);
    if (arguments.initArguments(error, parameters, &log)) {
        const int32_t code = KUtils::getErrorCode(error);
        showStartupError(formatErrorMessage(error, arguments.debugLevel >= 2).c_str(), arguments.gui != 0);
        KUtils::releaseError(error);
        return code;
    }
    allowCommandLinePaths(arguments, &log);
    return runWithInterface(parameters, arguments, log, factory, registration);
}

int32_t installerMain(int argc, char** argv, const UserInterfaceFactory& factory) {
    // A run with arguments was started by a person at a console or by a script: what it prints before its
    // interface exists (the processor check, argument errors, the debug log's name) goes to their console.
    if (argc > 1)
        Platform::connectConsole(Platform::ConsoleSource::Parent);
    char message[1024] = {};
    if (const int check = KUtils::checkCpuCompatibility(message, sizeof message); check != 0) {
        showStartupError(message, argc <= 1);
        return check;
    }
    // The first registration blocks the console signals before any other thread starts; the run's
    // registrations later only replace the handler.
    Platform::setConsoleControlHandler(cancelling(nullptr));
    setInstallerPath(argc > 0 ? argv[0] : nullptr);
    PStringArray texts(CmdParamList::kGrowthStep);
    for (int i = 1; i < argc; ++i) {
        if (texts.setCount(texts.count + 1))
            PString::assign(texts[texts.count - 1], argv[i]);
    }
    CmdParamList parameters;
    if (parameters.parse(texts) != 0) {
        showStartupError("ERROR: Command line couldn't be parsed. Exiting!", false);
        return -1;
    }
    const ConsoleControlRegistration registration = [](Platform::ConsoleControlHandler handler) {
        Platform::setConsoleControlHandler(std::move(handler));
    };
    return commonMain(parameters, factory, registration);
}
