#include "app/MyProgressCallback.h"

#include <mutex>
#include <string>

#include "core/Exceptions.h"

MyProgressCallback::MyProgressCallback(KUtils::AutoResetEvent& progressEvent) : progressEvent_(progressEvent) {}

MyProgressCallback::~MyProgressCallback() {
    PString::release(statusText_);
}

int32_t MyProgressCallback::reset(uint32_t) {
    total_.store(1);
    aborted_.store(0);
    done_.store(0);
    {
        std::lock_guard guard(lock_);
        PString::release(statusText_);
    }
    stage_.store(0);
    return 1;
}

void MyProgressCallback::setTotal(int32_t total) {
    total_.store(total < 1 ? 1 : total);
}

void MyProgressCallback::setProgress(uint32_t done) {
    done_.store(done);
    progressEvent_.set();
}

void MyProgressCallback::setStatusText(PString* text) {
    {
        std::lock_guard guard(lock_);
        PString::assign(statusText_, PString::text(text));
    }
    progressEvent_.set();
}

void MyProgressCallback::abort(uint32_t code) {
    KUtils::ProgressCallback::abort(code);
    aborted_.store(code);
}

PString* MyProgressCallback::copyStatusText() {
    std::lock_guard guard(lock_);
    PString* copy = nullptr;
    PString::assign(copy, PString::text(statusText_));
    return copy;
}

void MyProgressCallback::infoWithStatusText(const char* format) {
    PString* status = copyStatusText();
    if (PString::text(status) && *PString::text(status))
        info(format, PString::text(status));
    PString::release(status);
}

void MyProgressCallback::beginStep() {
    stage_.store(1);
    infoWithStatusText("%s...");
}

void MyProgressCallback::startStep(PString* text, int32_t total, uint32_t done) {
    stage_.store(1);
    done_.store(done);
    {
        std::lock_guard guard(lock_);
        PString::assign(statusText_, PString::text(text));
    }
    setTotal(total);
    if (PString::text(text) && *PString::text(text))
        info("%s...", PString::text(text));
}

void MyProgressCallback::endStep() {
    stage_.store(0);
    infoWithStatusText("%s...: done");
}

void MyProgressCallback::vlogMessage(uint32_t level, const char* format, va_list args) {
    {
        std::lock_guard guard(lock_);
        // The line ends are the interface's: a format's own trailing CR and LF are dropped.
        std::string trimmed = format ? format : "";
        while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n'))
            trimmed.pop_back();
        builder_.clear();
        builder_.appendFormatV(trimmed.c_str(), args);
        PString* line = nullptr;
        builder_.toString(line);
        try {
            queue_.push(level, line);
        } catch (const KUtils::ExceptionMsg&) {
            // Out of memory on the library's thread: the line is lost, the download goes on.
            PString::release(line);
        }
    }
    progressEvent_.set();
}

DownloadMessageQueue::Entry* MyProgressCallback::takeMessages() {
    std::lock_guard guard(lock_);
    return queue_.takeAll();
}

void MyProgressCallback::recycleMessages(DownloadMessageQueue::Entry* entries) {
    std::lock_guard guard(lock_);
    queue_.recycle(entries);
}
