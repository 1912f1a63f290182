// The downloader library as the material-library download loads and starts it: DownloaderLibLoaderRAII
// loads the networking library (tarvo_networking, beside the downloader and of its extension) and the
// downloader, asks the downloader's export "initDownloaderInterface" for its interface record and checks
// its version (100); NetworkInitializerRAII starts the network through that record and asks its status.
// Each keeps what went wrong as an error chain; destruction undoes what was done (network stopped;
// downloader, then networking library unloaded).
//
//   DownloaderLibLoaderRAII loader("C:\\Program Files\\App\\tarvo_mtllib_downloader.so");
//   if (loader.error()) ...            // "[DownloaderLibLoaderRAII::DownloaderLibLoaderRAII] -1: ..."
//   NetworkInitializerRAII network(loader.api());
//   if (network.error()) ...
#pragma once

#include "core/DownloaderInterface.h"
#include "core/ErrorChain.h"

class DownloaderLibLoaderRAII {
public:
    static constexpr const char* kNetworkingLibraryName = "tarvo_networking";

    explicit DownloaderLibLoaderRAII(const char* libraryPath);
    ~DownloaderLibLoaderRAII();
    DownloaderLibLoaderRAII(const DownloaderLibLoaderRAII&) = delete;
    DownloaderLibLoaderRAII& operator=(const DownloaderLibLoaderRAII&) = delete;

    const KUtils::ErrorRecord* error() const { return error_; }
    // The interface record; meaningful only without error.
    const DownloaderInterface& api() const { return api_; }

private:
    void* networking_ = nullptr;
    void* downloader_ = nullptr;
    DownloaderInterface api_{};
    KUtils::ErrorRecord* error_ = nullptr;
};

class NetworkInitializerRAII {
public:
    explicit NetworkInitializerRAII(const DownloaderInterface& api);
    ~NetworkInitializerRAII();
    NetworkInitializerRAII(const NetworkInitializerRAII&) = delete;
    NetworkInitializerRAII& operator=(const NetworkInitializerRAII&) = delete;

    const KUtils::ErrorRecord* error() const { return error_; }

private:
    const DownloaderInterface& api_;
    void* network_ = nullptr;
    KUtils::ErrorRecord* error_ = nullptr;
};
