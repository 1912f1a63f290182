#include "app/UserInterfaceCallback.h"

#include <memory>
#include <string>

#include "app/CallbackContext.h"
#include "app/CommandLineArguments.h"
#include "app/DescriptionOverrides.h"
#include "app/DialogManager.h"
#include "app/GenericUI.h"
#include "app/RunExclusion.h"
#include "app/StartupMessages.h"
#include "app/UninstallationMain.h"
#include "app/Usage.h"
#include "core/InstallerFileUtils.h"
#include "core/PFileConsole.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsProcess.h"
#include "core/SystemUtilsTemp.h"
#include "description/Installer.h"
#include "package/BackgroundChecksum.h"
#include "package/InstallerChecksum.h"
#include "package/PackageOffsetMarker.h"
#include "platform/Security.h"

namespace {

// Logs and shows an error chain; returns its first code.
int32_t reportError(CallbackContext& context, const KUtils::ErrorRecord* error) {
    char text[4096];
    KUtils::formatErrorChain(error, text, sizeof text);
    context.log->print("ERROR: %s", text);
    context.userInterface->showMessage(
        formatErrorMessage(error, context.arguments->debugLevel >= 2).c_str(), nullptr, 2, 0);
    return KUtils::getErrorCode(error);
}

bool isAdministrator() {
    bool administrator = false;
    return Platform::isUserAdministrator(administrator) == 0 && administrator;
}

// The unpack folder: created when missing, else tested for writing with a file of its own.
KUtils::ErrorRecord* prepareUnpackDirectory(KUtils::ErrorRecord*& error, const char* directory) {
    if (!*directory)
        return error;
    if (!KUtils::fileExists(directory)) {
        KUtils::ErrorRecord* cause = nullptr;
        if (KUtils::createPathToFile(cause, directory))
            KUtils::wrapError(error, cause, "userInterfaceCallback", -1, "Could not create directory for extraction: %s",
                              directory);
        return error;
    }
    std::string folder = directory;
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    PString* probe = nullptr;
    KUtils::createUniqueFile(probe, folder.c_str(), "test_permissions_", ".txt");
    if (!PString::text(probe))
        return KUtils::makeError(error, "userInterfaceCallback", -1, "Could not write to the extraction directory: %s",
                                 directory);
    InstallerFileUtils::removeFile(PString::text(probe));
    PString::release(probe);
    return error;
}

void showUsageAndStop(KUtils::ErrorRecord*& error, CallbackContext& context) {
    printUsage(context.userInterface, context.arguments->help);
    context.userInterface->setResult(0);
    KUtils::makeStopChain(error);
}

struct PackageChoice {
    std::string file;
    int32_t offset = 0;
    uint32_t kind = Installer::kPackageFile;
    bool ownExecutable = false;
};

KUtils::ErrorRecord* choosePackage(KUtils::ErrorRecord*& error, const CommandLineArguments& arguments,
                                   PackageChoice& choice) {
    if (arguments.hasBinFile) {
        choice.file = arguments.binFile;
        choice.offset = arguments.binaryOffset;
    } else if (arguments.hasFileTree) {
        choice.file = arguments.fileTreeDir;
        choice.kind = Installer::kFileTree;
    } else if (isBinaryOffsetPatched()) {
        char path[Installer::kPathSize] = {};
        if (KUtils::getProcessImagePath(path, sizeof path, 0) == 0)
            return KUtils::makeError(error, "installationMain", -1,
                                     "Fatal installer error - obtaining installation file name.");
        const PatchedBinaryOffset marker = getPatchedBinaryOffset();
        if (!marker.present)
            return KUtils::makeError(error, "installationMain", -1, "Fatal installer error - could not read binary offset");
        choice.file = path;
        choice.offset = int32_t(marker.offset);
        choice.ownExecutable = true;
    }
    return error;
}

} // namespace

KUtils::ErrorRecord* installationMain(KUtils::ErrorRecord*& error, CallbackContext& context) {
    CommandLineArguments& arguments = *context.arguments;
    Installer& installer = *context.installer;
    GenericUI& ui = *context.userInterface;
    PackageChoice package;
    if (choosePackage(error, arguments, package))
        return error;
    if (package.file.empty()) {
        if (arguments.help >= 1) {
            showUsageAndStop(error, context);
            return error;
        }
        return KUtils::makeError(error, "installationMain", -2,
                                 "The installer is missing the installer binary and has none specified on the command "
                                 "line.");
    }
    if (package.kind == Installer::kFileTree)
        context.log->print("Early initialization installation with file tree: %s", package.file.c_str());
    else
        context.log->print("Early initialization installation with file: %s and offset: %d", package.file.c_str(),
                           package.offset);
    const uint8_t flags = arguments.backup != 0 ? Installer::kBackupOnUninstall : 0;
    if (installer.init(error, package.file.c_str(), package.offset, flags, package.kind))
        return error;
    if (arguments.hasUnpackDir)
        installer.setUnpackDirectory(arguments.unpackDir);
    if (executeCommandLineOverrides(installer, error, &ui))
        return error;
    if (arguments.help >= 1) {
        showUsageAndStop(error, context);
        return error;
    }
    installer.readSplashScreen(&ui);
    if (package.ownExecutable && !context.dialogManager) {
        if (!verifyInstallerChecksum(package.file.c_str(), uint32_t(package.offset)))
            return KUtils::makeError(error, "installationMain", -3,
                                     "The checksum of the installation does not match. This could indicate a broken "
                                     "download.");
        context.log->print("Checksum successfully verified.");
    } else if (package.ownExecutable) {
        // The whole file is hashed beside the first dialogs; the dialog manager waits for the answer before
        // anything changes the machine.
        context.dialogManager->setChecksumCheck(
            std::make_unique<BackgroundChecksum>(package.file, uint32_t(package.offset)), [&context] {
                KUtils::ErrorRecord* mismatch = nullptr;
                KUtils::makeError(mismatch, "installationMain", -3,
                                  "The checksum of the installation does not match. This could indicate a broken "
                                  "download.");
                context.userInterface->setResult(reportError(context, mismatch));
                KUtils::releaseError(mismatch);
            });
    }
    if (!arguments.hasUnpackDir) {
        char product[512] = {};
        if (installer.getProductName(product, sizeof product) == 0 && *product &&
            RunExclusion::begin(error, installer, product, false, ui, context.log, context.exclusion))
            return error;
    }
    if (arguments.gui == 0) {
        std::string mode;
        if (arguments.hasConfigFile)
            mode = arguments.configFile;
        else if (arguments.autoMode)
            mode = "autoInstall";
        else if (arguments.quiet > 0)
            ui.showMessage("Using '-quiet' option, without '-auto' or '-configFile'. Installation may block for input.",
                           nullptr, 1, 0);
        if (const int32_t result = ui.createInputProvider(mode.c_str()); result != 0)
            return KUtils::makeError(error, "installationMain", result, "Initialization of input provider failed!");
    }
    if (arguments.hasUnpackDir)
        return context.dialogManager->initAndUnpack(error);
    return context.dialogManager->initAndRunUI(error);
}

int32_t userInterfaceCallback(void* opaque) {
    CallbackContext& context = *static_cast<CallbackContext*>(opaque);
    CommandLineArguments& arguments = *context.arguments;
    GenericUI& ui = *context.userInterface;
    Installer& installer = *context.installer;
    if (!arguments.hasUnpackDir && !isAdministrator()) {
        ui.showMessage(arguments.child
                           ? "Could not start with administrator access.\n Please restart with elevated rights."
                           : "This program requires administrator access.\nPlease restart with elevated rights.",
                       nullptr, 2, 0);
        ui.setResult(-1);
        return -1;
    }
    KUtils::ErrorRecord* error = nullptr;
    if (arguments.hasUnpackDir && prepareUnpackDirectory(error, arguments.unpackDir)) {
        const int32_t code = reportError(context, error);
        KUtils::releaseError(error);
        return code;
    }
    installer.setLogSink(context.log, arguments.debugLevel);
    if (arguments.hasConfigFile)
        installer.setConfigFilePath(arguments.configFile);
    installer.setArgumentList(context.parameters);
    if (installer.getVariableManager()->init(error, "HostInstallation", &installer, context.log)) {
        const int32_t code = KUtils::getErrorCode(error);
        KUtils::releaseError(error);
        return code;
    }
    if (arguments.isUninstall) {
        if (arguments.help >= 1) {
            printUsage(&ui, arguments.help);
            ui.setResult(0);
            return 1;
        }
        uninstallationMain(error, context);
    } else {
        installationMain(error, context);
    }
    if (KUtils::getErrorCode(error) < 0)
        reportError(context, error);
    const int32_t code = KUtils::getErrorCode(error);
    KUtils::releaseError(error);
    return code;
}
