// MtlLibDownloadImpl: the state and the steps behind MtlLibDownload (app/MtlLibDownload.h): the loaded
// libraries, the callback, the worker thread, the state (0 idle, 1 running, 2 the worker has the library's
// result) and the two events that the monitor and abort wait for.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "app/DownloaderLibLoader.h"
#include "app/MtlLibDownload.h"
#include "app/MyProgressCallback.h"
#include "core/AutoResetEvent.h"

class DownloadLogger;

class MtlLibDownloadImpl {
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kWorkerDone = 2;

    explicit MtlLibDownloadImpl(MtlLibDownload::WorkerStarter starter);
    ~MtlLibDownloadImpl();

    int32_t download(const char* libraryPath, InstallerUI* ui, PConsole* debugLog, int32_t debugLevel,
                     const DownloadRequest& request);
    void abort(bool wait);

private:
    struct RunContext {
        const DownloaderInterface* api = nullptr;
        void* download = nullptr;
    };

    int32_t runDownload(DownloadLogger& logger, const DownloadRequest& request);
    void work();
    void monitor(DownloadLogger& logger);

    std::unique_ptr<DownloaderLibLoaderRAII> loader_;
    std::unique_ptr<NetworkInitializerRAII> network_;
    // Before the callback, which keeps a reference to the progress event.
    KUtils::AutoResetEvent progressEvent_;
    KUtils::AutoResetEvent finishedEvent_;
    MyProgressCallback callback_;
    RunContext run_;
    std::atomic<int32_t> runResult_{-1};
    std::atomic<int32_t> state_{kIdle};
    MtlLibDownload::WorkerStarter starter_;
    std::thread worker_;
    std::atomic<std::thread::id> monitorThread_{};
};
