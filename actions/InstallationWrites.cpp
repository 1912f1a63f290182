// The installation's files on their way to the disk: worker threads create each file and inflate its
// package entry into it while the routine records the next ones; the routine reports the files in the order
// of the file list as their writes finish. A file too large to be held in flight is written by the routine
// itself, a piece at a time, with the progress advancing within it.
#include "actions/InstallationRoutine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "actions/BackupFileSteps.h"
#include "core/PFileStream.h"
#include "core/WorkQueue.h"
#include "description/Installer.h"
#include "description/InstallerUI.h"
#include "package/Md5.h"
#include "platform/Files.h"

namespace {

constexpr int64_t kLargestFile = 2147483647;
// Larger files are written by the routine itself, so that their progress can be shown as they are written.
constexpr int64_t kLargestInFlight = 16 << 20;
// What the files in flight may hold at once: their pieces of the package and of the inflated bytes.
constexpr int64_t kBytesInFlight = 64 << 20;
constexpr int64_t kPieceSize = 4 << 20;
// Each file in flight counts at least this much, which also bounds the files open at once.
constexpr int64_t kLeastInFlight = 256 << 10;
constexpr uint32_t kMostWriters = 8;
// Files this large are taken as changed without reading them.
constexpr int64_t kCompareLimit = 1073741824;
constexpr int64_t kComparePiece = 4 << 20;

std::string errorText(KUtils::ErrorRecord* error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    return result;
}

} // namespace

bool InstallationRoutine::isExistingFile(const std::string& path) {
    const uint32_t attributes = Platform::getFileAttributes(path);
    return attributes != Platform::kInvalidFileAttributes && !(attributes & Platform::kFileAttributeDirectory);
}

// True when the file at `path` holds exactly `length` bytes whose MD5 is `digest`; read a piece at a time.
bool InstallationRoutine::holdsSameContent(const std::string& path, int64_t length, const uint8_t* digest) {
    const int64_t size = PFileStream::GetSizeByName(path.c_str());
    if (size != length || size >= kCompareLimit)
        return false;
    KUtils::ErrorRecord* error = nullptr;
    PFileStream file;
    if (file.OpenWithAccess(error, path.c_str(), PFileStream::kGenericRead, PFileStream::kShareRead,
                            PFileStream::kOpenExisting)) {
        KUtils::releaseError(error);
        return false;
    }
    std::vector<uint8_t> piece(static_cast<size_t>(std::clamp<int64_t>(size, 1, kComparePiece)));
    MD5 md5;
    int64_t read = 0;
    while (read < size) {
        uint32_t got = 0;
        if (file.Read(error, piece.data(), static_cast<uint32_t>(std::min<int64_t>(size - read, kComparePiece)), got) ||
            got == 0)
            break;
        md5.update(piece.data(), got);
        read += got;
    }
    KUtils::releaseError(error);
    file.Close(error);
    KUtils::releaseError(error);
    if (read != size)
        return false;
    const MD5::Digest current = md5.final();
    return std::memcmp(current.data(), digest, MD5::digestSize) == 0;
}

void InstallationRoutine::writeEntry(PendingWrite& write, const FileManager::ExtractionProgress& progress) const {
    if (write.lookFirst) {
        write.lookFirst = false;
        write.existed = isExistingFile(write.path);
        if (write.existed && holdsSameContent(write.path, write.size, write.digest)) {
            write.unchanged = true;
            return;
        }
    }
    PFileStream file;
    KUtils::ErrorRecord* error = nullptr;
    file.Create(error, write.path.c_str(), 0);
    write.creation = errorText(error);
    write.createFailed = error != nullptr;
    write.reason.clear();
    if (error) {
        write.reason = KUtils::getErrorMessages(error);
        KUtils::releaseError(error);
        return;
    }
    if (write.size > kLargestFile) {
        write.reason = "ERROR: File too big to be installed (size " + std::to_string(write.size) + ").";
    } else {
        int64_t written = 0;
        if (model_.extractFileDataTo(error, write.alias.c_str(), file, progress, written))
            write.reason = KUtils::getErrorMessages(error);
        KUtils::releaseError(error);
    }
    if (file.Close(error) && write.reason.empty())
        write.reason = "closing failed";
    KUtils::releaseError(error);
}

void InstallationRoutine::startWrite(std::unique_ptr<PendingWrite> write) {
    if (write->size > kLargestInFlight) {
        // What is shown of it comes after the files before it.
        finishWrites(true);
        const int32_t index = write->index;
        const int64_t size = write->size;
        const FileManager::ExtractionProgress progress = [this, index, size](int64_t written, int64_t) {
            if (fileCount_ > 0 && size > 0)
                advanceProgress(static_cast<uint32_t>(
                    (100 * (static_cast<double>(index) + static_cast<double>(std::min(written, size)) / size)) /
                    fileCount_));
        };
        writeEntry(*write, progress);
        queueFinished(std::move(write));
        return;
    }
    if (!writers_)
        writers_ = std::make_unique<KUtils::WorkQueue>(KUtils::WorkQueue::automaticThreads(kMostWriters),
                                                       kBytesInFlight);
    PendingWrite* started = write.get();
    ++pathsInFlight_[write->key];
    pending_.push_back(std::move(write));
    if (started->lane >= 0) {
        bool start = false;
        {
            std::lock_guard<std::mutex> hold(writesLock_);
            Lane& lane = lanes_[started->lane];
            lane.waiting.emplace(started->order, started);
            start = lane.open && !lane.running;
            lane.running = lane.running || start;
        }
        // A lane's worker holds one piece of the package and one of the inflated bytes at a time.
        if (start)
            writers_->submit([this, number = started->lane] { runLane(number); }, 2 * kPieceSize);
        return;
    }
    const int64_t bytes = std::max(kLeastInFlight, 2 * std::min(started->size, kPieceSize));
    writers_->submit(
        [this, started] {
            writeEntry(*started, {});
            {
                std::lock_guard<std::mutex> hold(writesLock_);
                started->finished.store(true, std::memory_order_release);
            }
            writeFinished_.notify_all();
        },
        bytes);
}

void InstallationRoutine::runLane(int32_t number) {
    for (;;) {
        PendingWrite* write = nullptr;
        {
            std::lock_guard<std::mutex> hold(writesLock_);
            Lane& lane = lanes_[number];
            if (lane.waiting.empty()) {
                lane.running = false;
                return;
            }
            write = lane.waiting.begin()->second;
            lane.waiting.erase(lane.waiting.begin());
        }
        writeEntry(*write, {});
        {
            std::lock_guard<std::mutex> hold(writesLock_);
            write->finished.store(true, std::memory_order_release);
        }
        writeFinished_.notify_all();
    }
}

void InstallationRoutine::openLane(int32_t number) {
    bool start = false;
    {
        std::lock_guard<std::mutex> hold(writesLock_);
        Lane& lane = lanes_[number];
        lane.open = true;
        start = !lane.running && !lane.waiting.empty();
        lane.running = lane.running || start;
    }
    if (start)
        writers_->submit([this, number] { runLane(number); }, 2 * kPieceSize);
}

void InstallationRoutine::openAllLanes() {
    std::vector<int32_t> closed;
    {
        std::lock_guard<std::mutex> hold(writesLock_);
        for (const auto& [number, lane] : lanes_)
            if (!lane.open)
                closed.push_back(number);
    }
    for (const int32_t number : closed)
        openLane(number);
}

void InstallationRoutine::planLanes() {
    const FileList& files = model_.files();
    lanesEndingAt_.assign(static_cast<size_t>(std::max(files.count, 0)), -1);
    struct Plan {
        int32_t first = -1;
        int32_t last = -1;
        int64_t reached = -1;
        bool forward = true;   // its files come in package order
    };
    std::unordered_map<int32_t, Plan> plans;
    for (int32_t i = 0; i < files.count; ++i) {
        if (!*files[i].destination || files[i].expandVariables)
            continue;
        const int32_t lane = model_.readingLane(files[i].alias.c_str());
        if (lane < 0)
            continue;
        PackageFileEntry entry;
        KUtils::ErrorRecord* error = nullptr;
        const int64_t position = model_.findFileData(error, files[i].alias.c_str(), entry) ? -1 : entry.position;
        KUtils::releaseError(error);
        Plan& plan = plans[lane];
        if (plan.first < 0)
            plan.first = i;
        plan.last = i;
        plan.forward = plan.forward && position >= plan.reached;
        plan.reached = std::max(plan.reached, position);
    }
    // A lane whose files come in package order starts with its first; any other once all of them are there,
    // so that its stripe is still inflated once.
    for (const auto& [lane, plan] : plans)
        lanesEndingAt_[static_cast<size_t>(plan.forward ? plan.first : plan.last)] = lane;
}

void InstallationRoutine::queueFinished(std::unique_ptr<PendingWrite> write) {
    ++pathsInFlight_[write->key];
    write->finished.store(true, std::memory_order_release);
    pending_.push_back(std::move(write));
}

void InstallationRoutine::finishWrites(bool all) {
    while (!pending_.empty()) {
        PendingWrite& front = *pending_.front();
        if (!front.finished.load(std::memory_order_acquire)) {
            if (!all)
                return;
            waitUntilFinished(front);
        }
        reportFile(front);
        const auto path = pathsInFlight_.find(front.key);
        if (path != pathsInFlight_.end() && --path->second == 0)
            pathsInFlight_.erase(path);
        pending_.pop_front();
    }
}

void InstallationRoutine::waitForPath(const std::string& key) {
    while (pathsInFlight_.count(key) && !pending_.empty()) {
        waitUntilFinished(*pending_.front());
        finishWrites(false);
    }
}

void InstallationRoutine::waitUntilFinished(const PendingWrite& write) {
    // The file may wait in a lane that would open only later.
    openAllLanes();
    std::unique_lock<std::mutex> hold(writesLock_);
    writeFinished_.wait(hold, [&write] { return write.finished.load(std::memory_order_acquire); });
}

void InstallationRoutine::addFileError(const char* text) {
    finishWrites(true);
    addErrorText(model_, text);
}

void InstallationRoutine::advanceProgress(uint32_t percent) {
    if (percent <= lastProgress_ || !ui_)
        return;
    lastProgress_ = percent;
    ui_->setProgress(percent);
}

void InstallationRoutine::reportFile(PendingWrite& write) {
    if (!write.written && !write.unchanged) {
        // A program that holds the file is stopped, and the file written again.
        if (write.createFailed && write.existed && system_.deleteFileStoppingApp(ui_, write.path.c_str(), 2000))
            writeEntry(write, {});
        if (model_.logVerbosity() >= 3)
            logLine("+ Creating file \"%s\" (size = %lld, iores = %s)", write.path.c_str(),
                    static_cast<long long>(write.size), write.creation.c_str());
        if (write.reason.rfind("ERROR: ", 0) == 0)
            logLine("%s", write.reason.c_str());
        else if (!write.reason.empty() && !write.createFailed && model_.logVerbosity() >= 3)
            logLine("- ERROR: Writing file failed (iores = %s)", write.reason.c_str());
    }
    if (ui_ && fileCount_ > 0) {
        const auto percent =
            static_cast<uint32_t>((100 * static_cast<int64_t>(write.index) + fileCount_ - 1) / fileCount_);
        // Never back: a large file before advanced the bar within it.
        lastProgress_ = std::max(lastProgress_, percent);
        ui_->setProgress(lastProgress_);
    }
    const bool fileError = !write.reason.empty();
    std::string text = std::string(write.existed ? "Overwrite " : "Create ") + write.path;
    if (fileError) {
        text = "FAILED to " + text + ": " + write.reason;
        addErrorText(model_, text.c_str());
        errorFlag_ = 1;
    }
    if (ui_)
        ui_->appendRunningText(text.c_str(), write.post);
}
