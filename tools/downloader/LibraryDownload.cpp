#include "tools/downloader/LibraryDownload.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/DownloaderInterface.h"
#include "core/ProgressCallback.h"
#include "platform/Environment.h"
#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "tools/downloader/Sha256.h"

namespace {

constexpr size_t kManifestLimit = 4u << 20;
constexpr int32_t kErrorCode = 0;
constexpr int32_t kInfoCode = 20000;
constexpr int32_t kDetailCode = 30000;

// A text in the layout of the installer's PString record, owned here: the callback copies what it keeps.
class CallbackText {
public:
    explicit CallbackText(const std::string& text) : text_(text) { record_.buffer = text_.data(); }
    PString* handle() { return reinterpret_cast<PString*>(&record_); }

private:
    struct Record {
        void* (*reallocFunction)(void*, size_t) = std::realloc;
        void (*releaseFunction)(void*) = std::free;
        char* buffer = nullptr;
        std::atomic<uint32_t> refCount{1};
    };
    static_assert(sizeof(Record) == sizeof(PString) && offsetof(Record, buffer) == offsetof(PString, buffer));

    std::string text_;
    Record record_;
};

std::string stringOf(const PString* text) {
    const char* buffer = text ? text->buffer : nullptr;
    return buffer ? buffer : "";
}

std::string windowsPath(const std::string& directory, const std::string& relative) {
    std::string path = directory;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    for (char c : relative)
        path += c == '/' ? '\\' : c;
    return path;
}

// The folder and its parents; 0 when it exists afterwards.
uint32_t createFolders(const std::string& path) {
    for (size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1))
        Platform::createDirectory(path.substr(0, slash));
    const uint32_t created = Platform::createDirectory(path);
    return created == 183 || created == 0 ? 0 : created;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

} // namespace

LibraryDownload::LibraryDownload(KUtils::ProgressCallback* callback, const DownloadRequest& request)
    : callback_(callback), directory_(stringOf(request.downloadDirectory)) {
    settings_.proxyMode = request.proxyMode;
    settings_.proxy = stringOf(request.proxyAddress);
    while (directory_.size() > 3 && directory_.back() == '\\')
        directory_.pop_back();
}

bool LibraryDownload::aborted() const {
    return callback_->isAborted() != 0;
}

int32_t LibraryDownload::fail(const std::string& message) {
    callback_->logMessage(kErrorCode, "Error: %s", message.c_str());
    return kFailed;
}

void LibraryDownload::reportProgress(uint64_t bytes) {
    const auto units = uint32_t(bytes >> unitShift_);
    if (units != shownUnits_) {
        shownUnits_ = units;
        callback_->setProgress(units);
    }
}

int32_t LibraryDownload::run() {
    if (directory_.empty())
        return fail("No download directory was given");
    const std::string url = Platform::getEnvironmentVariable(kManifestUrlVariable).value_or(kDefaultManifestUrl);
    std::vector<ManifestEntry> entries;
    if (const int32_t result = fetchManifest(url, entries); result != kDone)
        return result;
    if (const uint32_t error = createFolders(directory_))
        return fail("Could not create " + directory_ + ": " + Platform::errorText(error));
    uint64_t totalBytes = 0;
    for (const ManifestEntry& entry : entries)
        totalBytes += entry.size;
    const std::string baseUrl = url.substr(0, url.rfind('/') + 1);
    // The callback counts in 32 bits: bytes, or larger units for a library of more than 2 GiB.
    while ((totalBytes >> unitShift_) > uint64_t(INT32_MAX))
        ++unitShift_;
    const auto totalUnits = int32_t(totalBytes >> unitShift_);
    for (const ManifestEntry& entry : entries) {
        CallbackText stage("Downloading " + entry.path);
        callback_->startStep(stage.handle(), totalUnits, shownUnits_);
        const int32_t result = downloadFile(baseUrl, entry);
        callback_->endStep();
        if (result != kDone)
            return result;
    }
    callback_->logMessage(kInfoCode, "Material library downloaded to %s (%zu files)", directory_.c_str(),
                          entries.size());
    return kDone;
}

int32_t LibraryDownload::fetchManifest(const std::string& url, std::vector<ManifestEntry>& entries) {
    CallbackText stage("Reading the list of the material library");
    callback_->startStep(stage.handle(), 1, 0);
    callback_->logMessage(kDetailCode, "Manifest: %s", url.c_str());
    std::string text;
    std::string error;
    const TransferResult fetched = fetchUrl(
        url, settings_,
        [&](const char* bytes, size_t count) {
            if (text.size() + count > kManifestLimit) {
                error = "The list of the material library at " + url + " is too large";
                return false;
            }
            text.append(bytes, count);
            return true;
        },
        [this] { return aborted(); }, error);
    callback_->endStep();
    if (fetched == TransferResult::Aborted || aborted())
        return kAborted;
    if (fetched != TransferResult::Done)
        return fail(error);
    if (!parseManifest(text, entries, error))
        return fail(error + " of " + url);
    return kDone;
}

int32_t LibraryDownload::downloadFile(const std::string& baseUrl, const ManifestEntry& entry) {
    if (aborted())
        return kAborted;
    const std::string target = windowsPath(directory_, entry.path);
    const std::string partial = target + ".partial";
    if (const uint32_t error = createFolders(folderOf(target)))
        return fail("Could not create the folder of " + target + ": " + Platform::errorText(error));
    Platform::File file;
    uint32_t opened = file.open(partial, Platform::FileOpenOptions::creatingNew());
    if (opened == 80 && Platform::deleteFile(partial) == 0)
        opened = file.open(partial, Platform::FileOpenOptions::creatingNew());
    if (opened != 0)
        return fail("Could not create " + partial + ": " + Platform::errorText(opened));

    Sha256 digest;
    uint64_t received = 0;
    std::string error;
    const std::string url = baseUrl + encodeUrlPath(entry.path);
    callback_->logMessage(kDetailCode, "Fetching %s", url.c_str());
    const TransferResult fetched = fetchUrl(
        url, settings_,
        [&](const char* bytes, size_t count) {
            uint32_t written = 0;
            if (received + count > entry.size) {
                error = entry.path + " is larger than the list of the material library says";
                return false;
            }
            if (const uint32_t failed = file.write(bytes, uint32_t(count), written); failed || written != count) {
                error = "Could not write " + partial + ": " + Platform::errorText(failed ? failed : 112);
                return false;
            }
            digest.update(bytes, count);
            received += count;
            reportProgress(doneBytes_ + received);
            return true;
        },
        [this] { return aborted(); }, error);
    const uint32_t closed = file.close();
    int32_t result = kDone;
    if (fetched == TransferResult::Aborted)
        result = kAborted;
    else if (fetched == TransferResult::Failed)
        result = fail(error);
    else if (closed != 0)
        result = fail("Could not write " + partial + ": " + Platform::errorText(closed));
    else if (received != entry.size || digest.finishHex() != entry.sha256)
        result = fail("Checksum mismatch of " + entry.path + ": the file was removed");
    else if (const uint32_t replaced = Platform::replaceFile(partial, target))
        result = fail("Could not put " + target + " in place: " + Platform::errorText(replaced));
    if (result != kDone) {
        Platform::deleteFile(partial);
        return result;
    }
    doneBytes_ += entry.size;
    reportProgress(doneBytes_);
    callback_->logMessage(kInfoCode, "Downloaded %s", entry.path.c_str());
    return kDone;
}
