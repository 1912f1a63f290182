// Progress callbacks: through a KUtils::ProgressCallback a long operation reports its total, its
// progress, status texts and log lines, and learns whether its caller wants it to stop. Concrete callbacks
// (the download's, the tests') derive from it and give the pure operations.
//
//   callback.reset();                                  // before the operation starts
//   callback.startStep(statusText, fileCount, 0);
//   if (callback.getAbortCode() != 0) return;          // the user asked to stop
//   callback.logMessage20000("Extracted %s", name);
//
// The virtual operations keep one fixed order, reserved places included: a downloader library built
// outside this program calls them through the object's table of virtual functions. Never insert, remove
// or reorder one; new operations go nowhere but into a derived class.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "core/ErrorChain.h"
#include "core/GrowableArray.h"
#include "core/PString.h"
#include "core/Plugin.h"

namespace KUtils {

// The optional interface that also receives every log line of a callback, when it is registered and
// enabled. Nothing in this program registers one; the callback looks for it on every log call.
inline constexpr uint64_t kProgressLogInterfaceID = 2021051201;

class ProgressLogInterface : public PluginInterface {
public:
    uint64_t getInterfaceID() override { return kProgressLogInterfaceID; }
    virtual void reserved1() {}
    virtual void reserved2() {}
    // The line as the callback received it.
    virtual void vlogMessage(uint32_t level, const char* format, va_list args) = 0;

    bool isEnabled() const { return enabled_.load(std::memory_order_relaxed) != 0; }
    void setEnabled(bool enabled) { enabled_.store(enabled ? 1 : 0, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> enabled_{0};
};

class ProgressCallback : public PluginBase {
public:
    // Log levels of the named log operations.
    static constexpr uint32_t kLevel9998 = 9998;
    static constexpr uint32_t kLevel19998 = 19998;
    static constexpr uint32_t kLevel20000 = 20000;
    static constexpr uint32_t kLevel39998 = 39998;

    ProgressCallback() = default;
    // Frees the listener list (the listeners themselves are not destroyed), then the interfaces.
    ~ProgressCallback() override;

    // Starts a new operation: total 0, and the report-once filter (kProgressCallbackOnceID) added when
    // the callback has none. Answers 1. The callbacks whose listener this one is call it from their
    // abort with their abort code, which the base ignores.
    virtual int32_t reset(uint32_t abortCode = 0);
    virtual int32_t reserved1() = 0;
    // Stores max(total, 1).
    virtual void setTotal(int32_t total);
    virtual int32_t getTotal();
    virtual void addTotal(int32_t amount);
    virtual void setProgress(uint32_t done) = 0;
    virtual uint32_t getProgress() = 0;
    virtual bool isBusy();
    virtual void reserved2() = 0;
    virtual void setStatusText(PString* text) = 0;
    // 0 means "go on"; anything else asks the operation to stop, and is its result.
    virtual uint32_t getAbortCode() = 0;
    // The second answer to the same question.
    virtual uint32_t getAbortCode2() = 0;
    // Passes the code to every listener, in list order, through its reset.
    virtual void abort(uint32_t code);
    // False when the listener is there already.
    virtual bool addListener(ProgressCallback* listener);
    // The last listener takes the removed one's place: the order is not kept. False when absent.
    virtual bool removeListener(ProgressCallback* listener);
    virtual bool hasListener(ProgressCallback* listener);
    // Whether a thread that waits for the operation must keep the window messages flowing.
    virtual bool needsMessagePump() = 0;
    virtual void pumpMessages() = 0;
    virtual int32_t reserved3() = 0;
    virtual void reserved4() = 0;
    [[gnu::format(printf, 3, 4)]] virtual void logMessage(uint32_t level, const char* format, ...);
    virtual void reserved5() = 0;
    virtual void reserved6() = 0;
    // The following log lines belong one level deeper, until endLogSection.
    virtual void beginLogSection() = 0;
    virtual void endLogSection() = 0;
    virtual void reserved7() = 0;
    virtual void reserved8() = 0;
    virtual void beginStep();
    // setStatusText, setTotal, setProgress, then beginStep.
    virtual void startStep(PString* text, int32_t total, uint32_t done);
    virtual void endStep();
    virtual void reserved9();
    virtual void reserved10();
    [[gnu::format(printf, 2, 3)]] virtual void logMessage39998(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] virtual void logMessage19998(const char* format, ...);
    // One line per record, newest first: "[source] code: message", causes indented by two spaces;
    // "No error" for an empty chain. Level 0.
    virtual void logErrorChain(const ErrorRecord* chain);
    [[gnu::format(printf, 2, 3)]] virtual void logMessage9998(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] virtual void logMessage20000(const char* format, ...);
    virtual void reserved11();
    // Where a concrete callback puts its log text.
    virtual void vlogMessage(uint32_t level, const char* format, va_list args) = 0;

    // Other names the download code gives the same operations.
    void addCount(int32_t amount) { addTotal(amount); }
    void setDone(uint32_t done) { setProgress(done); }
    uint32_t getDone() { return getProgress(); }
    bool isStageActive() { return isBusy(); }
    uint32_t isAborted() { return getAbortCode2(); }
    void setAborted(uint32_t code) { abort(code); }
    void beginStage() { beginStep(); }
    void beginStage(PString* text, int32_t total, uint32_t done) { startStep(text, total, done); }
    void endStage() { endStep(); }
    [[gnu::format(printf, 2, 3)]] void info(const char* format, ...);
    void message(uint32_t level, const char* format, va_list args) { vlogMessage(level, format, args); }

protected:
    // What every log operation does: vlogMessage, then the logging interface when it is enabled.
    void logMessageV(uint32_t level, const char* format, va_list args);

private:
    std::atomic<int32_t> total_{0};
    PtrArray<ProgressCallback> listeners_{0};
};

} // namespace KUtils
