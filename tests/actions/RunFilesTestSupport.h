// Fixture of the run-files and program-run tests: a Windows installer in a temporary machine with the test
// tool at C:\Tools\tool.exe, a log sink that keeps its lines, and the tool's record file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actions/ActionLogTestSupport.h"
#include "tests/helpers/TestToolRecord.h"

class ProgramRunMachine : public TemporaryMachine {
protected:
    static constexpr const char* kTool = "C:\\Tools\\tool.exe";

    void SetUp() override {
        TemporaryMachine::SetUp();
        installTestTool(host("drive_c/Tools/tool.exe"));
        writeHostFile("drive_c/Work/keep", "");
        recordPath_ = folder_ + "/record.txt";
        installer.setLogSink(&log, 2);
    }

    void load(const std::string& body) {
        KUtils::ErrorRecord* error = nullptr;
        const std::string text = "<TarvoGroupInstallation>" + body + "</TarvoGroupInstallation>";
        ASSERT_EQ(installer.description().parseTextStrict(error, text.c_str(), -1, PXML::kAllChecks), nullptr);
    }

    // The tool's option that records the run.
    std::string recordOption() const { return "--record=" + recordPath_; }
    std::vector<ToolRun> runs() const { return readToolRuns(recordPath_); }

    std::string variable(const char* name) {
        char value[256] = {};
        if (installer.getVariableManager()->getValue(name, value, sizeof value) == 2)
            return "<unset>";
        return value;
    }
    bool logHas(const std::string& text) const { return log.text.find(text) != std::string::npos; }

    Wini installer{true};
    LineSink log;
    RecordingUI ui;
    std::string recordPath_;
};
