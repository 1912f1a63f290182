// MyProgressCallback: the progress callback that the material-library download hands to the downloader
// library. The library calls it from its own thread; it only stores values and queues log lines, and sets
// the owner's progress event for each change, so that the download's monitor (app/MtlLibDownload.h), on
// the calling thread, passes them to the user interface. The status text and the queue are guarded by a
// critical section; the counts and flags are atomic.
//
//   MyProgressCallback callback(progressEvent);
//   callback.reset();                               // before each download
//   ...library thread: callback.setDone(n); callback.info("Downloaded %s", name);
//   callback.takeMessages(...)                      // monitor thread
#pragma once

#include <atomic>
#include <cstdint>

#include "app/DownloadMessageQueue.h"
#include "core/AutoResetEvent.h"
#include "core/CriticalSection.h"
#include "core/PStringBuilder.h"
#include "core/ProgressCallback.h"

class MyProgressCallback : public KUtils::ProgressCallback {
public:
    explicit MyProgressCallback(KUtils::AutoResetEvent& progressEvent);
    ~MyProgressCallback() override;

    // The operations the library calls, in the base's slot order.
    int32_t reset(uint32_t abortCode = 0) override;
    int32_t reserved1() override { return 0; }
    void setTotal(int32_t total) override;
    int32_t getTotal() override { return total_.load(); }
    void setProgress(uint32_t done) override;
    uint32_t getProgress() override { return done_.load(); }
    bool isBusy() override { return stage_.load() != 0; }
    void reserved2() override {}
    void setStatusText(PString* text) override;
    uint32_t getAbortCode() override { return aborted_.load(); }
    uint32_t getAbortCode2() override { return aborted_.load(); }
    void abort(uint32_t code) override;
    bool needsMessagePump() override { return false; }
    void pumpMessages() override {}
    int32_t reserved3() override { return 0; }
    void reserved4() override {}
    void reserved5() override {}
    void reserved6() override {}
    void beginLogSection() override {}
    void endLogSection() override {}
    void reserved7() override {}
    void reserved8() override {}
    void beginStep() override;
    void startStep(PString* text, int32_t total, uint32_t done) override;
    void endStep() override;
    void vlogMessage(uint32_t level, const char* format, va_list args) override;

    // ---- The monitor's side.
    // A new handle to the status text (null when there is none).
    PString* copyStatusText();
    // The queued lines, oldest first, to be given back with recycleMessages.
    DownloadMessageQueue::Entry* takeMessages();
    void recycleMessages(DownloadMessageQueue::Entry* entries);

private:
    // An info line with the status text in place of the format's "%s", when there is a status text.
    void infoWithStatusText(const char* format);

    std::atomic<uint32_t> aborted_{0};
    DownloadMessageQueue queue_;
    PStringBuilder builder_{1024, 0.0f};
    PString* statusText_ = nullptr;
    std::atomic<uint32_t> done_{0};
    std::atomic<int32_t> total_{1};
    std::atomic<uint32_t> stage_{0};
    KUtils::AutoResetEvent& progressEvent_;
    KUtils::CriticalSection lock_{KUtils::kCriticalSectionSpinCount};
};
