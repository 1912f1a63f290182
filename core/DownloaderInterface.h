// The binary interface between the installer and the material-library downloader, a shared library loaded
// at run time (app/DownloaderLibLoader.h): the record of its operations that its export
// "initDownloaderInterface" fills, and the request that tells one download where to go and how. Both sides
// are built from this header; the library reads the request's texts through the PString record and
// reports through the KUtils::ProgressCallback it is given (core/ProgressCallback.h), by its table of
// virtual operations only.
//
//   DownloaderInterface api{};
//   reinterpret_cast<InitDownloaderInterfaceFunction>(symbol)(&api);   // api.version == 100
//   void* download = api.createDownload(&callback, &request);
//   int32_t result = api.run(download);                                 // 0: done
//   api.destroyDownload(download);
#pragma once

#include <cstdint>

#include "core/PString.h"

namespace KUtils {
class ProgressCallback;
}

inline constexpr uint32_t kDownloaderInterfaceVersion = 100;
inline constexpr const char* kDownloaderInitExport = "initDownloaderInterface";

// Proxy modes of a request.
inline constexpr uint32_t kProxyUnknown = 1;  // nothing known: the library's own default
inline constexpr uint32_t kProxyGiven = 2;    // use proxyAddress
inline constexpr uint32_t kProxyNone = 3;     // connect directly

// One download, built by the installer and owned by it until the download returns.
struct DownloadRequest {
    uint64_t reserved0 = 0;
    uint32_t proxyMode = kProxyUnknown;
    PString* proxyAddress = nullptr;       // "host:port" or a proxy URL
    PString* downloadDirectory = nullptr;  // Windows form, on the machine
    uint64_t reserved1 = 0;
};

// Filled by the library; any operation may be null.
struct DownloaderInterface {
    uint32_t version;
    void* (*createDownload)(KUtils::ProgressCallback* callback, const DownloadRequest* request);
    void (*destroyDownload)(void* download);
    // 0 when every file arrived whole; non-zero on failure, and once the callback's isAborted is non-zero.
    int32_t (*run)(void* download);
    void* unused;
    void* (*networkStart)();
    void (*networkStop)(void* network);
    // 0 when the network is usable; otherwise a code, and the reason as a NUL-terminated text in `buffer`.
    int32_t (*networkStatus)(void* network, uint32_t size, char* buffer);
};

using InitDownloaderInterfaceFunction = void (*)(DownloaderInterface* api);
