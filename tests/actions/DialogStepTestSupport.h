// Fixture of the tests of the special dialogs' services: the system-action fixture over a Windows installer
// whose uninstallation of earlier installations and runs of installation tags are scripted, with a
// description of one dialog and the dialog's record.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "description/DialogRecord.h"
#include "tests/actions/SystemActionsTestSupport.h"

class ScriptedInstaller : public Wini {
public:
    explicit ScriptedInstaller(bool perMachine) : Wini(perMachine) {}

    int32_t uninstallEarlierInstallations(InstallerUI*) override { return uninstallEarlier(); }
    int32_t runFiles(InstallerUI*, const char* tag) override {
        tagsRun.emplace_back(tag);
        return 0;
    }

    std::function<int32_t()> uninstallEarlier = [] { return 0; };
    std::vector<std::string> tagsRun;
};

class DialogStepMachine : public SystemActionsMachineOf<ScriptedInstaller> {
protected:

    // The description (with `controls` in InstallerControlVariables) and a record of its one dialog, named
    // `name`, whose children are `children`.
    void describeDialog(const std::string& name, const std::string& children, const std::string& controls = "") {
        const std::string text = "<TarvoGroupInstallation><ProductDesc><Fullname>Viewer</Fullname></ProductDesc>"
                                 "<InstallerControlVariables>" + controls + "</InstallerControlVariables>"
                                 "<Dialogs><Dialog Name='" + name + "'>" + children + "</Dialog></Dialogs>"
                                 "</TarvoGroupInstallation>";
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer.description().parseTextStrict(error, text.c_str(), -1, PXML::kAllChecks), nullptr);
        ASSERT_EQ(installer.getVariableManager()->init(error, "HostInstallation", &installer, &log), nullptr);
        installer.readControlVariables();
        dialog.setNameAndCondition(name.c_str(), nullptr);
        dialog.node = installer.description().findNextTagByName("Dialog", -1);
    }

    std::string variable(const char* name) {
        char value[256] = {};
        return installer.getVariableManager()->getValue(name, value, sizeof value) == 2 ? "<unset>" : value;
    }

    DialogRecord dialog;
};
