// Helpers of the action-log and backup tests: a log sink that keeps its lines, a user interface that
// records its running text, and a fixture with a Windows installer inside a temporary machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actions/windows/Wini.h"
#include "core/PConsole.h"
#include "description/InstallerUI.h"
#include "tests/support/TemporaryMachine.h"

class LineSink : public PConsole {
public:
    LineSink() { prefixFlags = 0; }
    void write(const char* bytes, size_t length) override {
        if (full)
            ++failedWrites;
        else
            text.append(bytes, length);
    }
    uint64_t failedWriteCount() const override { return failedWrites; }

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            result.push_back(text.substr(start, end - start));
        return result;
    }

    std::string text;
    bool full = false; // every write fails, as on a full disk
    uint64_t failedWrites = 0;
};

class RecordingUI : public InstallerUI {
public:
    DialogManager* getDialogManager() override { return nullptr; }
    int32_t yieldToEventLoop() override { return 0; }
    int32_t setProgress(uint32_t percent) override {
        progress.push_back(percent);
        return 0;
    }
    void setProgressInfoText(const char*) override {}
    int32_t setStatusText(const char*) override { return 0; }
    int32_t refreshUnlessInstalling() override { return 0; }
    int32_t appendRunningText(const char* text, bool post) override {
        if (text)
            runningText.push_back(text);
        if (post)
            ++posts;
        return 0;
    }
    void clearRunningText() override {}
    int32_t askQuestion(const char*, int32_t) override { return 0; }
    int32_t isGraphical() override { return 0; }
    int32_t getSecondSetting() override { return 0; }
    void showMessage(const char* text, const char*, int32_t, uint32_t) override { messages.push_back(text ? text : ""); }
    bool isUnattended() override { return unattended; }

    std::vector<std::string> messages;

    bool unattended = false;
    std::vector<std::string> runningText;
    std::vector<uint32_t> progress;
    int posts = 0;
};

// A Windows installer whose description names the action log C:\App\install.log.
// A folder path that nearly fills an expansion of the actions (C:\Deep and folders below it, 1,500 bytes
// at least): a name cut inside it still lands in it. `hostFolder` receives its place below the root.
inline std::string deepFolderPath(std::string& hostFolder) {
    std::string folder = "C:\\Deep";
    hostFolder = "drive_c/Deep";
    while (folder.size() < 1500) {
        folder += "\\" + std::string(99, 'd');
        hostFolder += "/" + std::string(99, 'd');
    }
    return folder;
}

class ActionLogMachine : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer.description().parseTextStrict(error, kDescription, -1, PXML::kAllChecks), nullptr);
    }

    static constexpr const char* kDescription =
        "<TarvoGroupInstallation><ProductDesc><Fullname>Viewer</Fullname></ProductDesc>"
        "<Installation><Uninstall><InstallLogFile>C:\\App\\install.log</InstallLogFile></Uninstall>"
        "</Installation></TarvoGroupInstallation>";
    static constexpr const char* kLogPath = "C:\\App\\install.log";
    static constexpr const char* kLogHost = "drive_c/App/install.log";

    Wini installer{true};
};
