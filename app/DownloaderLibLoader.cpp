#include "app/DownloaderLibLoader.h"

#include "core/SharedLib.h"
#include "core/SystemUtilsPaths.h"

namespace {

constexpr const char* kLoaderSource = "DownloaderLibLoaderRAII::DownloaderLibLoaderRAII";

// The networking library's path: the downloader's folder, "/", the library's name and the downloader's
// extension.
PString* networkingLibraryPath(const char* downloaderPath) {
    PString* directory = KUtils::getPathDirectory(downloaderPath);
    PString* extension = KUtils::getFileExtension(downloaderPath);
    PString* path = nullptr;
    if (PString::text(directory) && *PString::text(directory)) {
        PString::assign(path, PString::text(directory));
        PString::append(path, "/");
    }
    PString::append(path, DownloaderLibLoaderRAII::kNetworkingLibraryName);
    PString::append(path, ".");
    PString::append(path, PString::text(extension));
    PString::release(directory);
    PString::release(extension);
    return path;
}

} // namespace

DownloaderLibLoaderRAII::DownloaderLibLoaderRAII(const char* libraryPath) {
    const char* path = libraryPath ? libraryPath : "";
    // The downloader needs the networking library; when it is not there, the downloader's own load says why.
    PString* networkingPath = networkingLibraryPath(path);
    KUtils::ErrorRecord* networkingError = nullptr;
    networking_ = loadLib(PString::text(networkingPath), networkingError);
    KUtils::releaseError(networkingError);
    PString::release(networkingPath);

    KUtils::ErrorRecord* loadError = nullptr;
    downloader_ = loadLib(path, loadError);
    if (!downloader_) {
        KUtils::wrapError(error_, loadError, kLoaderSource, -1, "Failed to load shared library \"%s\"", path);
        return;
    }
    auto init = reinterpret_cast<InitDownloaderInterfaceFunction>(getProcAddress(downloader_, kDownloaderInitExport));
    if (!init) {
        KUtils::makeError(error_, kLoaderSource, -1, "Could not load shared symbol");
        return;
    }
    init(&api_);
    if (api_.version != kDownloaderInterfaceVersion)
        KUtils::makeError(error_, kLoaderSource, -1, "Shared library version mismatch (expected %d, got %d)",
                          int(kDownloaderInterfaceVersion), int(api_.version));
}

DownloaderLibLoaderRAII::~DownloaderLibLoaderRAII() {
    if (downloader_)
        freeLib(downloader_);
    if (networking_)
        freeLib(networking_);
    KUtils::releaseError(error_);
}

NetworkInitializerRAII::NetworkInitializerRAII(const DownloaderInterface& api) : api_(api) {
    if (api_.networkStart)
        network_ = api_.networkStart();
    if (!api_.networkStatus) {
        KUtils::makeError(error_, "NetworkInitializerRAII::NetworkInitializerRAII", -1, "Shared library not initialized");
        return;
    }
    char reason[512] = {};
    const int32_t status = api_.networkStatus(network_, sizeof reason, reason);
    reason[sizeof reason - 1] = '\0';
    if (status != 0)
        KUtils::makeError(error_, "NetworkInitializerRAII::NetworkInitializerRAII", status, "%s", reason);
}

NetworkInitializerRAII::~NetworkInitializerRAII() {
    if (api_.networkStop)
        api_.networkStop(network_);
    KUtils::releaseError(error_);
}
