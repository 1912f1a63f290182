// MtlLibDownload: the installer's side of the material-library download. It loads the downloader library
// once (and keeps it, or the reason it could not, for its life), starts the network through it, runs one
// download at a time on a worker thread of its own and, on the calling thread, monitors it: progress,
// status text and the library's log lines go to the user interface (at most every 500 ms a posted update),
// and the interface's abort reaches the library through the callback.
//
//   MtlLibDownload download;
//   int32_t result = download.download(libraryPath, ui, debugLog, debugLevel, request);  // 0, 1 or 2
//   download.abort(true);   // from another thread: stop, and wait until no download runs
//
// abort with the wait flag on the monitoring thread itself (the user interface's callbacks during the
// download) only asks: the download ends when the library sees the request, and download returns 2.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "description/MaterialLibraryServices.h"

class MtlLibDownloadImpl;

class MtlLibDownload : public MaterialLibraryDownloader {
public:
    // Starts `work` on `thread`; false when no thread could be started. Tests replace it.
    using WorkerStarter = std::function<bool(std::thread& thread, std::function<void()> work)>;

    MtlLibDownload();
    explicit MtlLibDownload(WorkerStarter starter);
    // Stops and waits for a running download, then unloads the libraries.
    ~MtlLibDownload() override;

    int32_t download(const char* libraryPath, InstallerUI* ui, PConsole* debugLog, int32_t debugLevel,
                     const DownloadRequest& request) override;
    void abort(bool wait) override;

private:
    std::unique_ptr<MtlLibDownloadImpl> impl_;
};
