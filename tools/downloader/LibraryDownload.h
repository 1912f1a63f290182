// One download of the material library, as the downloader library runs it on the installer's worker
// thread: the manifest fetched from the configured URL, then each file it lists fetched into the download
// directory, written beside its place under a temporary name, checked against its SHA-256 and size, and
// renamed into place; a file that fails the check is deleted and named in the error. Progress (in bytes of
// the listed sizes), stages and log lines go to the installer's callback; the installer's abort is seen
// within a second, even while a transfer stalls.
//
// Where the manifest comes from is a setting: the environment variable TARVO_MTLLIB_MANIFEST_URL (an http
// or https URL), else kDefaultManifestUrl. Log lines carry codes: 0 errors, 20000 progress lines, 30000
// details for the debug log.
//
//   LibraryDownload download(callback, *request);
//   int32_t result = download.run();   // 0 done, 1 failed, 2 aborted
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/downloader/Manifest.h"
#include "tools/downloader/Transfer.h"

struct DownloadRequest;
namespace KUtils {
class ProgressCallback;
}

inline constexpr const char* kManifestUrlVariable = "TARVO_MTLLIB_MANIFEST_URL";
inline constexpr const char* kDefaultManifestUrl = "https://downloads.tarvo-group.example/kelp-material-library/manifest.txt";

class LibraryDownload {
public:
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kFailed = 1;
    static constexpr int32_t kAborted = 2;

    LibraryDownload(KUtils::ProgressCallback* callback, const DownloadRequest& request);
    int32_t run();

private:
    bool aborted() const;
    int32_t fetchManifest(const std::string& url, std::vector<ManifestEntry>& entries);
    int32_t downloadFile(const std::string& baseUrl, const ManifestEntry& entry);
    int32_t fail(const std::string& message);
    void reportProgress(uint64_t bytes);

    KUtils::ProgressCallback* callback_;
    TransferSettings settings_;
    std::string directory_;
    uint64_t doneBytes_ = 0;
    uint32_t unitShift_ = 0;  // progress counts bytes >> unitShift_
    uint32_t shownUnits_ = 0;
};
