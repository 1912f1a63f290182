#include "core/ProgressCallback.h"

#include <new>

#include "core/PStringBuilder.h"
#include "core/ProgressCallbackOnce.h"

namespace KUtils {

ProgressCallback::~ProgressCallback() = default;

int32_t ProgressCallback::reset(uint32_t) {
    total_.store(0);
    if (!getInterface(kProgressCallbackOnceID)) {
        // Without memory there is simply no filter; the operation runs all the same.
        auto* filter = new (std::nothrow) DefaultProgressCallbackOnce(this);
        if (filter && !addInterface(filter, 1))
            delete filter;
    }
    return 1;
}

void ProgressCallback::setTotal(int32_t total) {
    total_.exchange(total < 1 ? 1 : total);
}

int32_t ProgressCallback::getTotal() {
    return total_.load();
}

void ProgressCallback::addTotal(int32_t amount) {
    total_.fetch_add(amount);
}

bool ProgressCallback::isBusy() {
    return false;
}

void ProgressCallback::abort(uint32_t code) {
    for (ProgressCallback* listener : listeners_)
        listener->reset(code);
}

bool ProgressCallback::addListener(ProgressCallback* listener) {
    if (hasListener(listener) || !listeners_.setCount(listeners_.count + 1))
        return false;
    listeners_[listeners_.count - 1] = listener;
    return true;
}

bool ProgressCallback::removeListener(ProgressCallback* listener) {
    for (int32_t i = 0; i < listeners_.count; ++i) {
        if (listeners_[i] == listener) {
            listeners_[i] = listeners_[listeners_.count - 1];
            listeners_.setCount(listeners_.count - 1);
            return true;
        }
    }
    return false;
}

bool ProgressCallback::hasListener(ProgressCallback* listener) {
    for (ProgressCallback* present : listeners_) {
        if (present == listener)
            return true;
    }
    return false;
}

void ProgressCallback::logMessageV(uint32_t level, const char* format, va_list args) {
    va_list forwarded;
    va_copy(forwarded, args);
    vlogMessage(level, format, args);
    auto* logInterface = static_cast<ProgressLogInterface*>(getInterface(kProgressLogInterfaceID));
    if (logInterface && logInterface->isEnabled())
        logInterface->vlogMessage(level, format, forwarded);
    va_end(forwarded);
}

void ProgressCallback::logMessage(uint32_t level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessageV(level, format, args);
    va_end(args);
}

void ProgressCallback::beginStep() {}

void ProgressCallback::startStep(PString* text, int32_t total, uint32_t done) {
    setStatusText(text);
    setTotal(total);
    setProgress(done);
    beginStep();
}

void ProgressCallback::endStep() {}
void ProgressCallback::reserved9() {}
void ProgressCallback::reserved10() {}
void ProgressCallback::reserved11() {}

void ProgressCallback::logMessage39998(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessageV(kLevel39998, format, args);
    va_end(args);
}

void ProgressCallback::logMessage19998(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessageV(kLevel19998, format, args);
    va_end(args);
}

void ProgressCallback::logMessage9998(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessageV(kLevel9998, format, args);
    va_end(args);
}

void ProgressCallback::logMessage20000(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessageV(kLevel20000, format, args);
    va_end(args);
}

void ProgressCallback::info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessageV(kLevel20000, format, args);
    va_end(args);
}

void ProgressCallback::logErrorChain(const ErrorRecord* chain) {
    if (!chain) {
        logMessage(0, "%s", "No error");
        return;
    }
    for (const ErrorRecord* record = chain; record; record = record->next) {
        char firstBuffer[500];
        PStringBuilder line(firstBuffer, sizeof firstBuffer, 0);
        if (record != chain)
            line.append("  ");
        if (record->source)
            line.append("[").append(record->source).append("] ");
        line.appendInt(record->code);
        if (record->message[0] != '\0')
            line.append(": ").append(record->message);
        logMessage(0, "%s", line.getText() ? line.getText() : "");
    }
}

} // namespace KUtils
