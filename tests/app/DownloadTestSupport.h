// Helpers of the material-library download tests: an interface that records what a download shows
// (progress, status line, running text, the progress display's brackets) and can act on a running-text
// line, and the Windows-form paths of the libraries the build made.
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/HeadlessUI.h"
#include "app/MtlLibDirectory.h"

class DownloadRecordingUI : public HeadlessUI {
public:
    DownloadRecordingUI() : HeadlessUI(0, 0) {}

    int32_t setProgress(uint32_t percent) override {
        std::lock_guard guard(mutex_);
        percents.push_back(percent);
        return 0;
    }
    void setProgressInfoText(const char* text) override {
        std::lock_guard guard(mutex_);
        infoTexts.push_back(text ? text : "<none>");
    }
    int32_t appendRunningText(const char* text, bool post) override {
        {
            std::lock_guard guard(mutex_);
            if (text)
                lines.push_back(text);
            if (post)
                ++posts;
        }
        if (text && onLine)
            onLine(text);
        return 0;
    }
    int32_t beginProgressDisplay() override {
        ++displays;
        return 0;
    }
    int32_t endProgressDisplay() override {
        --displays;
        return 0;
    }

    bool hasLine(const std::string& wanted) const {
        std::lock_guard guard(mutex_);
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    }
    bool hasLineContaining(const std::string& part) const {
        std::lock_guard guard(mutex_);
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }

    std::vector<uint32_t> percents;
    std::vector<std::string> infoTexts;
    std::vector<std::string> lines;
    int32_t posts = 0;
    int32_t displays = 0;
    std::function<void(const std::string&)> onLine;

private:
    mutable std::mutex mutex_;
};

// A host file of the build as the machine sees it (drive Z:).
inline std::string hostFileOnZ(const std::string& hostPath) {
    std::string path = "Z:" + hostPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

inline std::string testLibrary(const std::string& name) {
    return hostFileOnZ(std::string(TEST_LIBRARY_FOLDER) + "/" + name + ".so");
}

// The directory a download stored, or "<none>".
inline std::string storedMaterialLibraryDir() {
    KUtils::ErrorRecord* error = nullptr;
    PString* path = nullptr;
    getMTLLibDir(error, path);
    const std::string text = error ? "<none>" : PString::text(path);
    KUtils::releaseError(error);
    PString::release(path);
    return text;
}

// A file the test server offers, with its SHA-256.
inline const std::string kServedReadme = "Kelp material library\n";
inline const std::string kServedReadmeSha = "4e514a26e861e51fb6cd990c4aa97f5e06c131e1c0241fe8fde4b053ae04a732";
