// A stand-in downloader library for the download tests, built in variants: FAKE_VERSION (the interface
// version it reports), FAKE_NO_EXPORT (no "initDownloaderInterface"), FAKE_NETWORK_FAILS (the network
// status answers 7 "network down for the test"). Its download does what the request's directory text says:
//   "report"          total 3, done 1, a status text set twice, a line ending in CR LF and a detail line
//   "wait-for-abort"  runs until the callback's isAborted, then fails
//   anything else     fails with 5
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/DownloaderInterface.h"
#include "core/ProgressCallback.h"

#ifndef FAKE_VERSION
#define FAKE_VERSION 100
#endif

namespace {

struct FakeDownload {
    KUtils::ProgressCallback* callback;
    char command[64];
};

// The callback copies a text it keeps; a record of the PString layout on the stack is enough.
struct Text {
    void* (*reallocFunction)(void*, size_t) = nullptr;
    void (*releaseFunction)(void*) = nullptr;
    const char* buffer;
    std::atomic<uint32_t> refCount{1};
    PString* handle() { return reinterpret_cast<PString*>(this); }
};

void* createDownload(KUtils::ProgressCallback* callback, const DownloadRequest* request) {
    auto* download = new FakeDownload{callback, {}};
    const char* directory = request->downloadDirectory ? request->downloadDirectory->buffer : "";
    std::snprintf(download->command, sizeof download->command, "%s", directory ? directory : "");
    return download;
}

void destroyDownload(void* download) {
    delete static_cast<FakeDownload*>(download);
}

int32_t run(void* handle) {
    auto* download = static_cast<FakeDownload*>(handle);
    KUtils::ProgressCallback* callback = download->callback;
    if (std::strcmp(download->command, "report") == 0) {
        callback->setTotal(3);
        callback->setProgress(1);
        Text status{.buffer = "Fetching"};
        callback->setStatusText(status.handle());
        callback->setStatusText(status.handle());
        callback->logMessage(20000, "line one\r\n");
        callback->logMessage(30000, "detail %d", 42);
        return 0;
    }
    if (std::strcmp(download->command, "wait-for-abort") == 0) {
        while (callback->isAborted() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return 1;
    }
    return 5;
}

void* networkStart() {
    static int network;
    return &network;
}

void networkStop(void*) {}

int32_t networkStatus(void*, uint32_t size, char* buffer) {
#ifdef FAKE_NETWORK_FAILS
    std::snprintf(buffer, size, "%s", "network down for the test");
    return 7;
#else
    (void)size;
    (void)buffer;
    return 0;
#endif
}

} // namespace

// Without the export, the same function under another name.
#ifdef FAKE_NO_EXPORT
#define FAKE_INIT_NAME initDownloaderInterfaceUnderAnotherName
#else
#define FAKE_INIT_NAME initDownloaderInterface
#endif

extern "C" __attribute__((visibility("default"))) void FAKE_INIT_NAME(DownloaderInterface* api) {
    *api = DownloaderInterface{};
    api->version = FAKE_VERSION;
    api->createDownload = createDownload;
    api->destroyDownload = destroyDownload;
    api->run = run;
    api->networkStart = networkStart;
    api->networkStop = networkStop;
    api->networkStatus = networkStatus;
}
