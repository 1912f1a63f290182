/*
 * Drives ProgressCallback through a recording subclass that writes down the virtual calls it
 * receives. The callback is itself a plug-in: reset installs a report-once filter as an interface,
 * and log lines go to the callback and also to an enabled logging interface. Listeners are kept in
 * a separate list, are told of an abort through their own reset, and stay the property of whoever
 * added them. The tests therefore check three things together: stored totals, the order of calls,
 * and who frees what.
 */
#include "core/ProgressCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/ErrorChain.h"
#include "core/ProgressCallbackOnce.h"

namespace {

using KUtils::DefaultProgressCallbackOnce;
using KUtils::ProgressCallback;
using KUtils::ProgressCallbackOnce;

std::string format(const char* text, va_list args) {
    char line[1024];
    // vsnprintf cuts the line at 1023 characters and always ends it with a NUL. It also uses up
    // args, so whoever passes the same arguments on twice needs a separate va_list for each call.
    std::vsnprintf(line, sizeof line, text, args);
    return line;
}

// A concrete callback that writes down what it is told.
class RecordingCallback : public ProgressCallback {
public:
    struct Line {
        uint32_t level;
        std::string text;
        // The defaulted comparison lets whole vectors of lines be compared in one EXPECT_EQ.
        bool operator==(const Line&) const = default;
    };

    int32_t reset(uint32_t abortCode = 0) override {
        resets.push_back(abortCode);
        // The base call is needed: it clears the total, installs the filter and supplies the
        // return value that the tests check.
        return ProgressCallback::reset(abortCode);
    }
    int32_t reserved1() override { return 0; }
    void setProgress(uint32_t done) override {
        progress = done;
        calls.push_back("setProgress");
    }
    uint32_t getProgress() override { return progress; }
    void reserved2() override {}
    void setStatusText(PString* text) override {
        // Copies the characters, so the caller may release its handle right after the call. A null
        // text is stored as empty.
        status = PString::text(text) ? PString::text(text) : "";
        calls.push_back("setStatusText");
    }
    uint32_t getAbortCode() override { return 0; }
    uint32_t getAbortCode2() override { return 0; }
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
    void setTotal(int32_t total) override {
        // getTotal reads what the base stored, so without this call the lower limit of 1 would not
        // be tested.
        ProgressCallback::setTotal(total);
        calls.push_back("setTotal");
    }
    void beginStep() override { calls.push_back("beginStep"); }
    void vlogMessage(uint32_t level, const char* text, va_list args) override {
        // The logging calls with a level in their name, info and logErrorChain all end up here,
        // which makes this the one place to compare levels and texts.
        lines.push_back({level, format(text, args)});
    }

    uint32_t progress = 0;
    std::string status;
    std::vector<std::string> calls;
    std::vector<uint32_t> resets;
    std::vector<Line> lines;
};

class RecordingLogInterface : public KUtils::ProgressLogInterface {
public:
    explicit RecordingLogInterface(PluginBase* plugin) : plugin_(plugin) {}
    PluginBase* getPlugin() override { return plugin_; }
    void vlogMessage(uint32_t level, const char* text, va_list args) override {
        lines.push_back({level, format(text, args)});
    }
    std::vector<RecordingCallback::Line> lines;

private:
    PluginBase* plugin_;
};

ProgressCallbackOnce* filterOf(ProgressCallback& callback) {
    // The cast is valid because the identifier stands for this interface type; a failed lookup
    // stays null through the cast.
    return static_cast<ProgressCallbackOnce*>(callback.getInterface(KUtils::kProgressCallbackOnceID));
}

TEST(ProgressCallback, TotalIsNeverStoredBelowOne) {
    RecordingCallback callback;
    // Zero means that no total was set. Once setTotal runs, 0 and -5 are both stored as 1.
    EXPECT_EQ(callback.getTotal(), 0);
    for (int32_t total : {0, -5, 1}) {
        callback.setTotal(total);
        EXPECT_EQ(callback.getTotal(), 1) << total;
    }
    callback.setTotal(40);
    callback.addTotal(2);
    // Despite its name this changes the total as well: 40 + 2 - 12 = 30.
    callback.addCount(-12);
    EXPECT_EQ(callback.getTotal(), 30);
    EXPECT_EQ(callback.reset(), 1);
    EXPECT_EQ(callback.getTotal(), 0);
}

TEST(ProgressCallback, ResetAddsOneReportOnceFilter) {
    RecordingCallback callback;
    EXPECT_EQ(filterOf(callback), nullptr);
    callback.reset();
    ProgressCallbackOnce* filter = filterOf(callback);
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(filter->getInterfaceName(), "EXT_PROGRESS_CALLBACK_ONCE");
    EXPECT_EQ(filter->getPlugin(), &callback);

    // A second reset must find the existing filter and keep it. A new one would forget what was
    // already reported.
    callback.reset();
    EXPECT_EQ(filterOf(callback), filter);
    // Only one entry holds it: once removed, nothing is found any more.
    ASSERT_TRUE(callback.removeInterface(filter));
    EXPECT_EQ(filterOf(callback), nullptr);
    filter->release();  // it is ours now; release destroys it
}

TEST(ProgressCallback, ReportOnceAnswersTrueOncePerKeyUntilForgottenOrCleared) {
    RecordingCallback callback;
    callback.reset();
    ProgressCallbackOnce* filter = filterOf(callback);
    ASSERT_NE(filter, nullptr);

    // isNew only asks and records nothing, so the reportOnce that follows still answers true.
    EXPECT_TRUE(filter->isNew(1, 2));
    EXPECT_TRUE(filter->reportOnce(1, 2));
    EXPECT_FALSE(filter->reportOnce(1, 2));
    EXPECT_FALSE(filter->isNew(1, 2));
    EXPECT_TRUE(filter->reportOnce(2, 1));  // (a, b) and (b, a) are different keys

    filter->clear();
    EXPECT_TRUE(filter->reportOnce(1, 2));
    // forget answers whether the key was recorded, hence true and then false, and afterwards the
    // key counts as new again.
    EXPECT_TRUE(filter->forget(1, 2));
    EXPECT_FALSE(filter->forget(1, 2));
    EXPECT_TRUE(filter->reportOnce(1, 2));
}

TEST(ProgressCallback, ReportOnceFromManyThreadsAnswersTrueExactlyOncePerKey) {
    RecordingCallback callback;
    callback.reset();
    ProgressCallbackOnce* filter = filterOf(callback);
    ASSERT_NE(filter, nullptr);

    constexpr int kThreads = 8;
    constexpr uint64_t kKeys = 500;
    std::atomic<int> firstReports{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&] {
            for (uint64_t key = 0; key < kKeys; ++key) {
                // All eight threads offer the same 500 keys, 4000 calls in total. Testing and
                // recording a key must be one indivisible step, or two threads could both be told
                // they were first.
                if (filter->reportOnce(key, ~key))
                    firstReports.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Read after the joins, so no thread can still be counting.
    EXPECT_EQ(firstReports.load(), static_cast<int>(kKeys));
}

TEST(ProgressCallback, AbortPassesTheCodeToEveryListenerInListOrder) {
    RecordingCallback callback;
    RecordingCallback first;
    RecordingCallback second;
    RecordingCallback third;
    EXPECT_TRUE(callback.addListener(&first));
    EXPECT_TRUE(callback.addListener(&second));
    EXPECT_TRUE(callback.addListener(&third));
    // A listener already in the list is refused, so it will not hear one abort twice.
    EXPECT_FALSE(callback.addListener(&second));
    EXPECT_TRUE(callback.hasListener(&second));

    // The code arrives at the listeners as the argument of their reset; the callback's own reset
    // is not called.
    callback.setAborted(5);
    EXPECT_EQ(first.resets, (std::vector<uint32_t>{5}));
    EXPECT_EQ(second.resets, (std::vector<uint32_t>{5}));
    EXPECT_EQ(third.resets, (std::vector<uint32_t>{5}));
    EXPECT_TRUE(callback.resets.empty());
}

TEST(ProgressCallback, RemovingTheFirstOfThreeListenersPutsTheThirdInItsPlace) {
    // The order shows in which listener hears an abort first.
    std::vector<ProgressCallback*> heard;
    struct OrderNoting : RecordingCallback {
        std::vector<ProgressCallback*>* order = nullptr;
        int32_t reset(uint32_t code = 0) override {
            // Notes itself before passing the call on, so the vector holds the order in which the
            // listeners were reached.
            order->push_back(this);
            return RecordingCallback::reset(code);
        }
    };
    OrderNoting first, second, third;
    first.order = second.order = third.order = &heard;
    RecordingCallback callback;
    callback.addListener(&first);
    callback.addListener(&second);
    callback.addListener(&third);

    // The last listener fills the gap: first, second, third becomes third, second. Order is
    // therefore not kept across a removal.
    EXPECT_TRUE(callback.removeListener(&first));
    EXPECT_FALSE(callback.removeListener(&first));
    EXPECT_FALSE(callback.hasListener(&first));
    callback.abort(1);
    EXPECT_EQ(heard, (std::vector<ProgressCallback*>{&third, &second}));
}

TEST(ProgressCallback, StartStepSetsTextTotalAndProgressThenBeginsTheStep) {
    RecordingCallback callback;
    PString* text = nullptr;
    PString::fromText(text, "Copying files");
    // The total of 0 is raised to 1 by setTotal, while the progress of 3 is passed on as it is,
    // even though it is above the total.
    callback.beginStage(text, 0, 3);
    PString::release(text);

    // beginStep must come last, so that it finds the text, total and progress of the new stage
    // already set.
    EXPECT_EQ(callback.calls,
              (std::vector<std::string>{"setStatusText", "setTotal", "setProgress", "beginStep"}));
    EXPECT_EQ(callback.status, "Copying files");
    EXPECT_EQ(callback.getTotal(), 1);
    EXPECT_EQ(callback.getDone(), 3u);
    EXPECT_FALSE(callback.isStageActive());
}

TEST(ProgressCallback, LogOperationsFormatPrintfStyleAtTheirLevels) {
    RecordingCallback callback;
    callback.logMessage(30000, "Setting up %i thread(s)\n", 4);
    callback.logMessage39998("%s:%u", "a", 1u);
    callback.logMessage19998("b%d", 2);
    callback.logMessage9998("c%c", 'x');
    callback.logMessage20000("%05.1f", 2.5);
    // info uses the same level as logMessage20000.
    callback.info("Download %s", "started");

    using Line = RecordingCallback::Line;
    EXPECT_EQ(callback.lines, (std::vector<Line>{{30000, "Setting up 4 thread(s)\n"},
                                                 {39998, "a:1"},
                                                 {19998, "b2"},
                                                 {9998, "cx"},
                                                 {20000, "002.5"},
                                                 {20000, "Download started"}}));
}

TEST(ProgressCallback, LogLinesReachTheLoggingInterfaceOnlyWhileItIsEnabled) {
    RecordingCallback callback;
    auto* logInterface = new RecordingLogInterface(&callback);
    // Added with 0, so the callback will not release the object and the test has to delete it.
    ASSERT_TRUE(callback.addInterface(logInterface, 0));

    callback.logMessage20000("quiet %d", 1);
    EXPECT_TRUE(logInterface->lines.empty());

    logInterface->setEnabled(true);
    callback.logMessage9998("heard %d", 2);
    ASSERT_EQ(logInterface->lines.size(), 1u);
    EXPECT_EQ(logInterface->lines[0], (RecordingCallback::Line{9998, "heard 2"}));
    EXPECT_EQ(callback.lines.size(), 2u);  // the callback itself hears every line

    // Taken out of the list before the delete, or the callback would keep a dangling entry until
    // its destruction.
    callback.removeInterface(logInterface);
    delete logInterface;
}

TEST(ProgressCallback, ErrorChainsAreLoggedOneLinePerRecordWithCausesIndented) {
    RecordingCallback callback;
    callback.logErrorChain(nullptr);

    KUtils::ErrorRecord* chain = nullptr;
    // Builds the cause first: a record with code 0 and neither source nor message. pushError then
    // puts a new record in front of it.
    KUtils::makeError(chain, nullptr, 0, nullptr);
    KUtils::pushError(chain, "X", 3, "m");
    callback.logErrorChain(chain);
    KUtils::releaseError(chain);

    using Line = RecordingCallback::Line;
    // The null chain gives "No error". The outer record is printed first with source, code and
    // message, and its cause follows two spaces further in, showing just its code.
    EXPECT_EQ(callback.lines, (std::vector<Line>{{0, "No error"}, {0, "[X] 3: m"}, {0, "  0"}}));
}

TEST(ProgressCallback, DestroyingACallbackReleasesItsFilterButNotItsListeners) {
    // Declared outside the inner block so that it outlives the callback it is added to.
    auto listener = std::make_unique<RecordingCallback>();
    {
        RecordingCallback callback;
        callback.reset();
        callback.addListener(listener.get());
    }
    // The listener is untouched and still usable; the sanitizers see the filter freed.
    listener->reset();
    EXPECT_NE(filterOf(*listener), nullptr);
}

} // namespace
