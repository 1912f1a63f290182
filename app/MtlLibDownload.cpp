#include "app/MtlLibDownload.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

#include "app/DownloadLogger.h"
#include "app/MtlLibDownloadImpl.h"
#include "description/InstallerUI.h"

namespace {

constexpr int64_t kPostInterval = 500;  // milliseconds between posted updates of the running text
constexpr uint32_t kAbortPollInterval = 100;

bool startThread(std::thread& thread, std::function<void()> work) {
    try {
        thread = std::thread(std::move(work));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool sameText(const PString* a, const PString* b) {
    const char* left = PString::text(a);
    const char* right = PString::text(b);
    if (!left || !right)
        return left == right;
    return std::strcmp(left, right) == 0;
}

} // namespace

MtlLibDownload::MtlLibDownload() : MtlLibDownload(startThread) {}

MtlLibDownload::MtlLibDownload(WorkerStarter starter) : impl_(std::make_unique<MtlLibDownloadImpl>(std::move(starter))) {}

MtlLibDownload::~MtlLibDownload() = default;

int32_t MtlLibDownload::download(const char* libraryPath, InstallerUI* ui, PConsole* debugLog, int32_t debugLevel,
                                 const DownloadRequest& request) {
    return impl_->download(libraryPath, ui, debugLog, debugLevel, request);
}

void MtlLibDownload::abort(bool wait) {
    impl_->abort(wait);
}

MtlLibDownloadImpl::MtlLibDownloadImpl(MtlLibDownload::WorkerStarter starter)
    : callback_(progressEvent_), starter_(std::move(starter)) {}

MtlLibDownloadImpl::~MtlLibDownloadImpl() {
    abort(true);
    // The members go in reverse order: events, callback, network (stopped), loader (libraries unloaded).
}

int32_t MtlLibDownloadImpl::download(const char* libraryPath, InstallerUI* ui, PConsole* debugLog,
                                     int32_t debugLevel, const DownloadRequest& request) {
    DownloadLogger logger(ui, debugLog, debugLevel);
    logger.log(20000, "Downloading material library started");
    if (!loader_)
        loader_ = std::make_unique<DownloaderLibLoaderRAII>(libraryPath);
    int32_t result = 1;
    if (loader_->error()) {
        PString* text = KUtils::getErrorText(loader_->error());
        logger.log(0, "Error: %s", PString::text(text));
        PString::release(text);
    } else {
        if (!network_)
            network_ = std::make_unique<NetworkInitializerRAII>(loader_->api());
        if (network_->error()) {
            KUtils::ErrorRecord* copy = nullptr;
            KUtils::assignError(copy, const_cast<KUtils::ErrorRecord*>(network_->error()));
            KUtils::pushError(copy, "MtlLibDownloadImpl::download", -1, "Failed to initialize networking");
            PString* text = KUtils::getErrorText(copy);
            logger.log(0, "Error: %s", PString::text(text));
            PString::release(text);
            KUtils::releaseError(copy);
        } else {
            result = runDownload(logger, request);
        }
    }
    logger.post();
    return result;
}

int32_t MtlLibDownloadImpl::runDownload(DownloadLogger& logger, const DownloadRequest& request) {
    monitorThread_.store(std::this_thread::get_id());
    // Reset before the state says running, so that an abort that sees the download running is kept.
    callback_.reset();
    state_.store(kRunning);
    callback_.info("Download started");
    const DownloaderInterface& api = loader_->api();
    run_.api = &api;
    run_.download = api.createDownload ? api.createDownload(&callback_, &request) : nullptr;
    runResult_.store(-1);
    if (!starter_ || !starter_(worker_, [this] { work(); })) {
        // Without its worker nothing would ever end the monitor: the download ends here as failed.
        logger.log(0, "Error: %s", "Could not start the download thread");
        runResult_.store(-1);
        state_.store(kWorkerDone);
        progressEvent_.set();
    }
    monitor(logger);
    if (worker_.joinable())
        worker_.join();
    const int32_t runResult = runResult_.load();
    const int32_t result = runResult == 0 ? 0 : (callback_.isAborted() != 0 ? 2 : 1);
    if (api.destroyDownload && run_.download)
        api.destroyDownload(run_.download);
    run_ = RunContext{};
    monitorThread_.store(std::thread::id{});
    state_.store(kIdle);
    finishedEvent_.set();
    return result;
}

void MtlLibDownloadImpl::work() {
    const int32_t result = run_.api->run && run_.download ? run_.api->run(run_.download) : -1;
    runResult_.store(result);
    state_.store(kWorkerDone);
    progressEvent_.set();
}

void MtlLibDownloadImpl::monitor(DownloadLogger& logger) {
    InstallerUI* ui = logger.ui();
    if (ui)
        ui->beginProgressDisplay();
    int32_t lastPercent = -1;
    PString* lastStatus = nullptr;
    int64_t postedAt = nowMilliseconds();
    while (true) {
        const int64_t sincePost = nowMilliseconds() - postedAt;
        progressEvent_.wait(uint32_t(std::max<int64_t>(10, std::min<int64_t>(kPostInterval, kPostInterval - sincePost))));
        const int32_t state = state_.load();
        const float done = float(callback_.getProgress());
        const auto percent = int32_t((done * 100.0f + 0.5f) / float(callback_.getTotal()));
        if (percent != lastPercent && ui) {
            ui->setProgress(uint32_t(percent));
            lastPercent = percent;
        }
        PString* status = callback_.copyStatusText();
        if (!sameText(status, lastStatus)) {
            if (ui)
                ui->setProgressInfoText(PString::text(status));
            PString::moveAssign(lastStatus, status);
        }
        PString::release(status);
        DownloadMessageQueue::Entry* lines = callback_.takeMessages();
        for (auto* line = lines; line; line = line->next)
            logger.log(int32_t(line->code), "%s", PString::text(line->text) ? PString::text(line->text) : "");
        callback_.recycleMessages(lines);
        if (nowMilliseconds() - postedAt >= kPostInterval) {
            logger.post();
            postedAt = nowMilliseconds();
        }
        if (state == kWorkerDone)
            break;
    }
    PString::release(lastStatus);
    if (ui)
        ui->endProgressDisplay();
    logger.post();
    logger.releaseBuffer();
}

void MtlLibDownloadImpl::abort(bool wait) {
    // The monitoring thread must never wait for the end of the download it monitors.
    const bool onMonitor = monitorThread_.load() == std::this_thread::get_id();
    while (state_.load() != kIdle) {
        callback_.setAborted(1);
        if (!wait || onMonitor)
            return;
        // In slices: another thread that waits too may take the finished event first.
        finishedEvent_.wait(kAbortPollInterval);
    }
}
