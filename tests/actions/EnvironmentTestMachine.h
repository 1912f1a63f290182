// Helpers of the environment and INI tests: a temporary machine with a machine-wide and a per-user
// Windows installer, readers of the persistent environment and a recording user interface.
#pragma once

#include <string>

#include "actions/EnvironmentActionsStore.h"
#include "actions/windows/Wini.h"
#include "tests/actions/ActionLogTestSupport.h"
#include "tests/actions/RegistryTestMachine.h"

class EnvironmentTestMachine : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        for (Wini* installer : {&machineWide_, &perUser_}) {
            KUtils::ErrorRecord* error = nullptr;
            ASSERT_EQ(installer->getVariableManager()->init(error, "HostInstallation", installer, &log_), nullptr);
            installer->setLogSink(&log_, 0);
        }
    }

    // The persistent text of a variable; "<absent>" when it is not there.
    static std::string machineValue(const char* name, bool machineWide = true) {
        const EnvironmentStore::Variable variable = EnvironmentStore::read(machineWide, name);
        return variable.exists ? variable.text : "<absent>";
    }
    static uint32_t machineType(const char* name, bool machineWide = true) {
        return EnvironmentStore::read(machineWide, name).type;
    }
    void setVariable(const char* name, const std::string& text, uint32_t type = Platform::kRegSz,
                     bool machineWide = true) {
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(EnvironmentStore::write(error, machineWide, name, text, type), nullptr);
    }
    static std::string takeRecord(PString*& record) {
        std::string text = PString::text(record) ? PString::text(record) : "<none>";
        PString::release(record);
        return text;
    }

    LineSink log_;
    RecordingUI ui_;
    Wini machineWide_{0, 0, 0, true};
    Wini perUser_{0, 0, 0, false};
};
