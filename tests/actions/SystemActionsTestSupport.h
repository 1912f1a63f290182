// Fixture of the system-action tests: a Windows installer (or a kind of it) inside a temporary machine with a
// given description, a log sink, an action-log sink and a user interface that keep their lines, and an error
// list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actions/ActionLogTestSupport.h"

template <class InstallerKind>
class SystemActionsMachineOf : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        installer.setLogSink(&log, 2);
        installer.setErrorList(&errors);
    }
    void TearDown() override {
        installer.setErrorList(nullptr);
        TemporaryMachine::TearDown();
    }

    void load(const std::string& body) {
        KUtils::ErrorRecord* error = nullptr;
        const std::string text =
            "<TarvoGroupInstallation><ProductDesc><Fullname>Viewer</Fullname></ProductDesc>"
            "<Installation><Uninstall><InstallLogFile>C:\\App\\install.log</InstallLogFile>"
            "<UninstallCmd>C:\\App\\uninstall.exe</UninstallCmd></Uninstall></Installation>" +
            body + "</TarvoGroupInstallation>";
        ASSERT_EQ(installer.description().parseTextStrict(error, text.c_str(), -1, PXML::kAllChecks),
                  nullptr);
    }

    bool logHas(const std::string& text) const { return log.text.find(text) != std::string::npos; }
    size_t logCount(const std::string& text) const {
        size_t count = 0;
        for (size_t at = log.text.find(text); at != std::string::npos; at = log.text.find(text, at + 1))
            ++count;
        return count;
    }
    std::vector<std::string> errorTexts() const {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < errors.count; ++i)
            texts.emplace_back(errors[i].text);
        return texts;
    }

    InstallerKind installer{true};
    LineSink log;
    LineSink actionLog;
    RecordingUI ui;
    ErrorTextList errors{16};
};

using SystemActionsMachine = SystemActionsMachineOf<Wini>;
