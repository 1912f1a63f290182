// What the installer needs of application control for the material library: a download object (the
// outside downloader library driven on a thread of its own, app/MtlLibDownload.h) and the stored
// download directory (app/MtlLibDirectory.h). Application control gives the installer an implementation
// (Installer::setMaterialLibraryServices); without one, no directory is proposed and a download fails.
//
//   installer.setMaterialLibraryServices(std::make_unique<AppMaterialLibraryServices>());
//   installer.downloadMtlLib(ui);   // creates the downloader on first use, keeps it until the end
#pragma once

#include <cstdint>
#include <memory>

#include "core/DownloaderInterface.h"
#include "core/ErrorChain.h"
#include "core/PString.h"

class InstallerUI;
class PConsole;

class MaterialLibraryDownloader {
public:
    virtual ~MaterialLibraryDownloader() = default;
    // 0 the library reported success; 1 the download failed or did not start; 2 it failed after an abort.
    virtual int32_t download(const char* libraryPath, InstallerUI* ui, PConsole* debugLog, int32_t debugLevel,
                             const DownloadRequest& request) = 0;
    // Asks a running download to stop; with `wait`, returns once none runs (never waits on the thread
    // that runs the download's monitor: there it only asks).
    virtual void abort(bool wait) = 0;
};

class MaterialLibraryServices {
public:
    virtual ~MaterialLibraryServices() = default;
    virtual std::unique_ptr<MaterialLibraryDownloader> createDownloader() = 0;
    // The proposed download directory into `directory`. Returns `error`.
    virtual KUtils::ErrorRecord* proposeDirectory(KUtils::ErrorRecord*& error, PString*& directory) = 0;
    // Stores the directory of a finished download. Returns `error`.
    virtual KUtils::ErrorRecord* storeDirectory(KUtils::ErrorRecord*& error, const char* directory) = 0;
};
