// The material-library download step of the installer (a "MtllibDownload" dialog): where the downloader
// was installed, where the library goes and which proxy to use are gathered from the package and the
// variables, application control's download object fetches it, the outcome goes to the status control
// variable and a finished download's directory is stored for later runs.
#include <cstring>

#include "core/ErrorChain.h"
#include "core/PConsole.h"
#include "description/ControlVariables.h"
#include "description/Installer.h"
#include "description/VariableRecord.h"

namespace {

constexpr const char* kDownloaderAlias = "MtlLibDownloaderSO";

} // namespace

int32_t Installer::downloadMtlLib(InstallerUI* ui) {
    char libraryPath[kPathSize] = {};
    if (const int32_t located = getFileDestination(kDownloaderAlias, libraryPath, sizeof libraryPath); located != 0) {
        logMessage("Could not obtain mtmlib shared library location.");
        return located;
    }
    char directory[kVariableValueSize] = {};
    const char* directoryVariable = controlVariableNames_[kControlMtllibDldDir];
    if (!*directoryVariable ||
        variables_.getValue(directoryVariable, directory, sizeof directory) != kVariableFoundStored) {
        logMessage("Could not obtain material library download location.");
        return -1;
    }
    char proxy[kPathSize] = {};
    if (variables_.getValue("OS_HTTP_PROXY", proxy, sizeof proxy) != kVariableAnswered) {
        logMessage("HTTP proxy variable is not defined.");
        return -1;
    }
    DownloadRequest request;
    request.proxyMode = *proxy ? kProxyGiven : kProxyNone;
    PString::assign(request.proxyAddress, proxy);
    PString::assign(request.downloadDirectory, directory);

    if (!materialLibraryDownloader_ && materialLibrary_)
        materialLibraryDownloader_ = materialLibrary_->createDownloader();
    const int32_t downloaded =
        materialLibraryDownloader_
            ? materialLibraryDownloader_->download(libraryPath, ui, logSink_, logVerbosity_, request)
            : 1;
    PString::release(request.proxyAddress);
    PString::release(request.downloadDirectory);

    const char* statusVariable = controlVariableNames_[kControlMtllibDldStatus];
    if (*statusVariable)
        variables_.setValue(statusVariable, downloaded == 0 ? "0" : downloaded == 2 ? "2" : "1");
    if (downloaded != 0)
        return -1;
    KUtils::ErrorRecord* error = nullptr;
    materialLibrary_->storeDirectory(error, directory);
    if (!error)
        return 0;
    PString* text = KUtils::getErrorText(error);
    logMessage("Could not set save MtlLib path to registry: %s",
               PString::text(text) ? PString::text(text) : "<unknown>");
    PString::release(text);
    KUtils::releaseError(error);
    return -1;
}

void Installer::abortMtlDownload() {
    if (materialLibraryDownloader_)
        materialLibraryDownloader_->abort(true);
}

bool Installer::textListsEqual(int32_t countA, const char* const* textsA, int32_t countB,
                               const char* const* textsB) {
    if (countA != countB || !textsA || !textsB)
        return false;
    for (int32_t i = 0; i < countA; ++i) {
        if (!textsA[i] || !textsB[i] || std::strcmp(textsA[i], textsB[i]) != 0)
            return false;
    }
    return true;
}
