// Earlier installations found by a Wini on a machine: the detections of the installer over the machine's
// Uninstall entries and files.
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <string>

#include "core/InstallerTexts.h"
#include "description/ControlVariables.h"
#include "description/VariableManager.h"
#include "description/VariableRecord.h"
#include "tests/actions/RegistryTestMachine.h"

namespace {

const std::string kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// A Wini whose control variables are named as the description would name them.
class DescribedWini : public Wini {
public:
    DescribedWini() : Wini(0, 0, 0, true) {
        copyStringN(controlVariableNames_[kControlPreviousInstallation], "PREVIOUS_INSTALLATION", 200);
        copyStringN(controlVariableNames_[kControlLegacyInstallation], "LEGACY_INSTALLATION", 200);
        copyStringN(controlVariableNames_[kControlExternalLegacyInstallation], "EXTERNAL_LEGACY", 200);
    }
};

} // namespace

class WiniEarlierInstallations : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer_.description().parseTextStrict(
                      error,
                      "<TarvoGroupInstallation><ProductDesc><Fullname>Product 2</Fullname>"
                      "<LegacyApplication>Product 1</LegacyApplication>"
                      "<ExternalLegacyApplication Details=\"substring\" Publisher=\"Other Maker\">Viewer"
                      "</ExternalLegacyApplication></ProductDesc>"
                      "<Installation><Uninstall>"
                      "<InstallLogFile>C:\\ProgramData\\Product 2\\install.log</InstallLogFile>"
                      "</Uninstall></Installation></TarvoGroupInstallation>",
                      -1, PXML::kAllChecks),
                  nullptr);
    }

    void registerProduct(const std::string& name, const std::string& publisher) {
        setString(Root::LocalMachine, kUninstall + name, "Publisher", publisher);
        setString(Root::LocalMachine, kUninstall + name, "UninstallString",
                  "\"C:\\Program Files\\" + name + "\\installer.exe\" -uninstall=\"C:\\ProgramData\\" + name +
                      "\\install.log\" -uninstallApp=\"" + name + "\"");
    }

    std::string value(const char* name) {
        char buffer[kVariableValueSize];
        return installer_.getVariableManager()->getValue(name, buffer, sizeof buffer) == kVariableNotFound
                   ? "<none>"
                   : std::string(buffer);
    }

    DescribedWini installer_;
};

TEST_F(WiniEarlierInstallations, ARegisteredEarlierVersionIsStateOne) {
    registerProduct("Product 2", "Tarvo Software Ltd");
    writeHostFile("drive_c/ProgramData/Product 2/install.log", "log");

    EXPECT_EQ(installer_.countMakerInstallations(), 1);
    EXPECT_EQ(installer_.detectLegacyApplications(false), 1);
    EXPECT_EQ(installer_.detectPreviousInstallation(false), 0);
    EXPECT_EQ(installer_.getPreviousInstallationState(), 1);
    EXPECT_EQ(value("PREVIOUS_INSTALLATION"), "1");
    EXPECT_EQ(value("LEGACY_INSTALLATION"), "<none>");

    // Its registration names the action log that its variables are read from.
    char log[Installer::kPathSize];
    ASSERT_TRUE(installer_.getUninstallCommandLine("Product 2", log, sizeof log));
    EXPECT_STREQ(log, "C:\\ProgramData\\Product 2\\install.log");
}

TEST_F(WiniEarlierInstallations, AnEarlierVersionFoundOnlyByItsLogIsStateTwo) {
    writeHostFile("drive_c/ProgramData/Product 2/install.log", "log");

    EXPECT_EQ(installer_.countMakerInstallations(), 0);
    EXPECT_EQ(installer_.detectLegacyApplications(false), 0);
    EXPECT_EQ(installer_.detectPreviousInstallation(false), 1);
    EXPECT_EQ(installer_.getPreviousInstallationState(), 2);
    ASSERT_EQ(installer_.earlierInstallations().count, 1);
    EXPECT_STREQ(PString::text(installer_.earlierInstallations()[0].logPath),
                 "C:\\ProgramData\\Product 2\\install.log");
}

TEST_F(WiniEarlierInstallations, LegacyAndExternalApplicationsAndThePublishersCount) {
    registerProduct("Product 1", "Tarvo Software Ltd");
    registerProduct("Tarvo Tools", "Tarvo Software Ltd");
    registerProduct("Viewer Pro", "Other Maker");
    registerProduct("Viewer Lite", "Other Maker");
    registerProduct("Viewer Free", "Third Maker");

    EXPECT_EQ(installer_.countMakerInstallations(), 2);
    EXPECT_EQ(installer_.detectLegacyApplications(false), 0);
    EXPECT_EQ(installer_.legacyInstallationCount(), 1);
    EXPECT_EQ(value("LEGACY_INSTALLATION"), "1");
    EXPECT_EQ(value("PREVIOUS_INSTALLATION"), "<none>");
    EXPECT_EQ(installer_.detectExternalLegacyApplications(), 2);
    EXPECT_EQ(value("EXTERNAL_LEGACY"), "1");
}

// The initialisation sequence reports what the Wini found as the previous-installation variable.
class WiniInitialisation : public RegistryTestMachine {
protected:
    std::string initialise() {
        Wini installer(true);
        KUtils::ErrorRecord* error = nullptr;
        EXPECT_EQ(installer.getVariableManager()->init(error, "HostInstallation", &installer, nullptr),
                  nullptr);
        EXPECT_EQ(installer.description().parseTextStrict(
                      error,
                      "<TarvoGroupInstallation><ProductDesc><Fullname>Product 2</Fullname></ProductDesc>"
                      "<InstallerControlVariables><PreviousInstallation>PREVIOUS</PreviousInstallation>"
                      "</InstallerControlVariables>"
                      "<Installation><Uninstall>"
                      "<InstallLogFile>C:\\ProgramData\\Product 2\\install.log</InstallLogFile>"
                      "</Uninstall></Installation>"
                      "<Dialogs><Dialog Name=\"Welcome\"/></Dialogs><DefValues/></TarvoGroupInstallation>",
                      -1, PXML::kAllChecks),
                  nullptr);
        EXPECT_EQ(installer.initInstallation(), 0);
        char buffer[kVariableValueSize];
        return installer.getVariableManager()->getValue("PREVIOUS", buffer, sizeof buffer) ==
                       kVariableNotFound
                   ? "<none>"
                   : std::string(buffer);
    }
};

TEST_F(WiniInitialisation, PreviousInstallationIsOneWhenRegisteredAndTwoWithOnlyTheLog) {
    EXPECT_EQ(initialise(), "<none>");
    writeHostFile("drive_c/ProgramData/Product 2/install.log", "log");
    EXPECT_EQ(initialise(), "2");
    setString(Root::LocalMachine, kUninstall + "Product 2", "UninstallString",
              "\"C:\\Program Files\\Product 2\\installer.exe\" -uninstall=\"C:\\ProgramData\\Product "
              "2\\install.log\"");
    EXPECT_EQ(initialise(), "1");
}
