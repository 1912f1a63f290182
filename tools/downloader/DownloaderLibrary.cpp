// The downloader library's export: the interface record that the installer asks for, version 100. Its
// network operations are the networking library's; a download is a LibraryDownload.
#include <new>

#include "core/DownloaderInterface.h"
#include "tools/downloader/LibraryDownload.h"
#include "tools/downloader/Networking.h"

namespace {

void* createDownload(KUtils::ProgressCallback* callback, const DownloadRequest* request) {
    if (!callback || !request)
        return nullptr;
    return new (std::nothrow) LibraryDownload(callback, *request);
}

void destroyDownload(void* download) {
    delete static_cast<LibraryDownload*>(download);
}

int32_t runDownload(void* download) {
    return download ? static_cast<LibraryDownload*>(download)->run() : LibraryDownload::kFailed;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void initDownloaderInterface(DownloaderInterface* api) {
    if (!api)
        return;
    *api = DownloaderInterface{};
    api->version = kDownloaderInterfaceVersion;
    api->createDownload = createDownload;
    api->destroyDownload = destroyDownload;
    api->run = runDownload;
    api->networkStart = tarvo_networking_start;
    api->networkStop = tarvo_networking_stop;
    api->networkStatus = tarvo_networking_status;
}
