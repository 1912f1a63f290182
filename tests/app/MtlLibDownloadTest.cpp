#include "app/MtlLibDownload.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/PFileConsole.h"
#include "tests/app/DownloadTestSupport.h"
#include "tests/support/TemporaryMachine.h"

// The downloader library carries its own copy of the platform layer, whose case-folding locale lives for
// the process in a static; once the library is unloaded the leak checker no longer sees that static, and
// would report each load's locale as leaked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__newlocale\n";
}

// Each download loads and unloads the networking library and, with it, the TLS and HTTP libraries it needs.
// At exit the leak checker walks the thread-local blocks of every module the process has known, and the
// block of an unloaded one points into freed memory, where the checker's own thread faults. Thread-local
// storage holds no allocation of this program that nothing else refers to, so it is left out of the roots.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

namespace {

class MtlLibDownloadTest : public TemporaryMachine {
protected:
    int32_t download(MtlLibDownload& downloader, const std::string& library, const char* command) {
        DownloadRequest request;
        request.proxyMode = kProxyNone;
        PString::assign(request.downloadDirectory, command);
        const int32_t result = downloader.download(library.c_str(), &ui_, nullptr, 0, request);
        PString::release(request.downloadDirectory);
        return result;
    }

    DownloadRecordingUI ui_;
};

TEST_F(MtlLibDownloadTest, ALibraryThatCannotBeLoadedFailsWithOneLineAndIsNotLoadedAgain) {
    MtlLibDownload downloader;
    EXPECT_EQ(download(downloader, "C:\\Libs\\fake_downloader.so", "report"), 1);
    EXPECT_TRUE(ui_.hasLineContaining(
        "Error: [DownloaderLibLoaderRAII::DownloaderLibLoaderRAII] -1: Failed to load shared library "
        "\"C:\\Libs\\fake_downloader.so\" | [loadLibEx] 126: LoadLibrary failed (126)"));
    // The library that arrives later is not looked at: the failed load is kept.
    std::filesystem::create_directories(host("drive_c/Libs"));
    std::filesystem::copy_file(std::string(TEST_LIBRARY_FOLDER) + "/fake_downloader.so", host("drive_c/Libs/fake_downloader.so"));
    ui_.lines.clear();
    EXPECT_EQ(download(downloader, "C:\\Libs\\fake_downloader.so", "report"), 1);
    EXPECT_TRUE(ui_.hasLineContaining("Failed to load shared library"));
}

TEST_F(MtlLibDownloadTest, ALibraryThatCannotStartIsReportedWithItsReason) {
    const struct {
        const char* library;
        const char* line;
    } cases[] = {
        {"fake_downloader_noexport",
         "Error: [DownloaderLibLoaderRAII::DownloaderLibLoaderRAII] -1: Could not load shared symbol"},
        {"fake_downloader_v99", "Error: [DownloaderLibLoaderRAII::DownloaderLibLoaderRAII] -1: Shared library "
                                "version mismatch (expected 100, got 99)"},
        {"fake_downloader_netfail",
         "Error: [MtlLibDownloadImpl::download] -1: Failed to initialize networking | "
         "[NetworkInitializerRAII::NetworkInitializerRAII] 7: network down for the test"},
    };
    for (const auto& entry : cases) {
        DownloadRecordingUI ui;
        MtlLibDownload downloader;
        DownloadRequest request;
        EXPECT_EQ(downloader.download(testLibrary(entry.library).c_str(), &ui, nullptr, 0, request), 1)
            << entry.library;
        EXPECT_TRUE(ui.hasLine(entry.line)) << entry.library << ": " << (ui.lines.empty() ? "" : ui.lines.back());
        EXPECT_EQ(ui.displays, 0) << "nothing was started";
    }
}

TEST_F(MtlLibDownloadTest, TheMonitorShowsProgressStatusAndLinesOfTheLibrary) {
    MtlLibDownload downloader;
    EXPECT_EQ(download(downloader, testLibrary("fake_downloader"), "report"), 0);
    ASSERT_FALSE(ui_.percents.empty());
    EXPECT_EQ(ui_.percents.back(), 33u) << "done 1 of total 3";
    // The status text set twice to the same text is shown once.
    EXPECT_EQ(std::count(ui_.infoTexts.begin(), ui_.infoTexts.end(), "Fetching"), 1);
    EXPECT_TRUE(ui_.hasLine("Downloading material library started"));
    EXPECT_TRUE(ui_.hasLine("Download started"));
    EXPECT_TRUE(ui_.hasLine("line one")) << "the format's CR LF is dropped";
    EXPECT_FALSE(ui_.hasLineContaining("detail")) << "code 30000 never reaches the running text";
    EXPECT_EQ(ui_.displays, 0) << "the progress display is opened and closed";
    EXPECT_GT(ui_.posts, 0);
}

TEST_F(MtlLibDownloadTest, DetailLinesReachOnlyADebugLogOfLevelFour) {
    for (const int32_t level : {3, 4}) {
        PFileConsole debugLog;
        const std::string name = "debug" + std::to_string(level) + ".log";
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(debugLog.open(error, ("C:\\" + name).c_str(), 0), nullptr);
        MtlLibDownload downloader;
        DownloadRequest request;
        PString::assign(request.downloadDirectory, "report");
        EXPECT_EQ(downloader.download(testLibrary("fake_downloader").c_str(), &ui_, &debugLog, level, request), 0);
        PString::release(request.downloadDirectory);
        debugLog.close(error);
        const std::string text = readHostFile("drive_c/" + name);
        EXPECT_EQ(text.find("detail 42") != std::string::npos, level == 4) << text;
        EXPECT_NE(text.find("line one"), std::string::npos);
    }
}

TEST_F(MtlLibDownloadTest, AWorkerThatCannotStartEndsTheDownloadAsFailedAndIdle) {
    MtlLibDownload downloader([](std::thread&, std::function<void()>) { return false; });
    EXPECT_EQ(download(downloader, testLibrary("fake_downloader"), "wait-for-abort"), 1);
    EXPECT_TRUE(ui_.hasLine("Error: Could not start the download thread"));
    downloader.abort(true);  // returns at once: nothing runs any more
}

TEST_F(MtlLibDownloadTest, AnAbortWithWaitOnTheMonitorsOwnThreadOnlyAsks) {
    MtlLibDownload downloader;
    ui_.onLine = [&](const std::string& line) {
        if (line == "Download started")
            downloader.abort(true);  // the monitor's thread: waiting here would never end
    };
    EXPECT_EQ(download(downloader, testLibrary("fake_downloader"), "wait-for-abort"), 2);
}

TEST_F(MtlLibDownloadTest, AnAbortFromAnotherThreadStopsTheDownloadAndWaitsForIt) {
    MtlLibDownload downloader;
    std::atomic<bool> started{false};
    ui_.onLine = [&](const std::string& line) {
        if (line == "Download started")
            started = true;
    };
    std::thread aborter([&] {
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        downloader.abort(true);
    });
    EXPECT_EQ(download(downloader, testLibrary("fake_downloader"), "wait-for-abort"), 2);
    aborter.join();
    // The abort of one download does not carry over to the next.
    EXPECT_EQ(download(downloader, testLibrary("fake_downloader"), "report"), 0);
}

TEST_F(MtlLibDownloadTest, AnAbortWithoutADownloadDoesNothing) {
    MtlLibDownload downloader;
    downloader.abort(true);
    downloader.abort(false);
    EXPECT_EQ(download(downloader, testLibrary("fake_downloader"), "report"), 0);
}

} // namespace
