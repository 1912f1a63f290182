#include "description/PredefinedVariables.h"

#include <string>

#include "core/ProxySettings.h"
#include "core/Pxml.h"
#include "description/VariableManager.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "platform/RegistryData.h"
#include "tests/description/VariableTestSupport.h"
#include "tests/support/TemporaryMachine.h"

namespace {

// The installer as the predefined variables see it, and the callback it gives its variable store.
class FakeInstaller : public PredefinedVariablesCallback, public PredefinedVariableSource {
public:
    bool graphical = false;
    std::string installerFile;
    int32_t state = 0;
    const PXML* description = nullptr;
    PConsole* log = nullptr;

    int32_t getPredefinedValue(const char* name, char* out, int32_t outSize) override {
        return getPredefinedVariable(*this, name, out, outSize);
    }
    bool isGraphicalInstall() const override { return graphical; }
    const char* installerFilePath() const override { return installerFile.c_str(); }
    int32_t installerState() const override { return state; }
    const PXML* installationDescription() const override { return description; }
    PConsole* logSink() const override { return log; }
};

class PredefinedVariables : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        installer.log = &console;
        KUtils::ErrorRecord* error = nullptr;
        variables.init(error, "HostInstallation", &installer, &console);
        ASSERT_EQ(error, nullptr);
    }

    // The value and result of a lookup through the callback ("<2>" when not predefined).
    std::string predefined(const char* name) {
        char buffer[kVariableValueSize] = "untouched";
        return getPredefinedVariable(installer, name, buffer, sizeof buffer) == 2 ? "<2>" : std::string(buffer);
    }

    std::string expanded(const char* text) const {
        char buffer[kVariableValueSize];
        variables.expandExpression(text, buffer, sizeof buffer, false);
        return buffer;
    }

    // Writes the user's proxy settings and makes the process-wide cache read them again.
    void setProxy(uint32_t enabled, const char* server) {
        std::shared_ptr<Platform::RegistryStore> registry;
        ASSERT_EQ(machine_->registry(registry), 0u);
        Platform::RegKey key;
        ASSERT_EQ(registry->createKey(Platform::RegKey::rootKey(Platform::RegistryRoot::CurrentUser),
                                      KUtils::kInternetSettingsKey, Platform::RegistryView::Default, key),
                  0u);
        ASSERT_EQ(registry->setValue(key, "ProxyEnable", Platform::kRegDword, Platform::registryDword(enabled)), 0u);
        ASSERT_EQ(registry->setValue(key, "ProxyServer", Platform::kRegSz, Platform::registryString(server)), 0u);
        refreshProxyCache();
    }

    static void refreshProxyCache() {
        KUtils::ProxySettings settings;
        KUtils::ErrorRecord* error = nullptr;
        KUtils::getSystemProxySettings(error, settings, true);
        KUtils::releaseError(error);
    }

    CapturingConsole console;
    FakeInstaller installer;
    VariableManager variables;
};

TEST_F(PredefinedVariables, PlainNamesAnswerInAnyLetterCase) {
    installer.installerFile = "C:\\Downloads\\setup.exe";
    installer.state = 5;
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"GUI_INSTALL", "0"},       {"gui_Install", "0"},
        {"WX_PORT", "win"},         {"wx_port", "win"},
        {"OPERATING_SYSTEM", "win"}, {"Operating_System", "win"},
        {"INSTALLER_BINARY_NAME", "setup.exe"}, {"installer_binary_name", "setup.exe"},
        {"INSTALLER_STATE", "5"},   {"installer_state", "<2>"},  // this one is case-sensitive
        {"WX_PORTS", "<2>"},        {"", "<2>"},                 {"UNKNOWN", "<2>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(predefined(c.name), c.value) << c.name;
    installer.graphical = true;
    installer.installerFile.clear();
    EXPECT_EQ(predefined("GUI_INSTALL"), "1");
    EXPECT_EQ(predefined("INSTALLER_BINARY_NAME"), "");
}

TEST_F(PredefinedVariables, ValuesAreCutToTheBuffer) {
    char small[3];
    EXPECT_EQ(getPredefinedVariable(installer, "OPERATING_SYSTEM", small, sizeof small), 1);
    EXPECT_STREQ(small, "wi");
    EXPECT_EQ(getPredefinedVariable(installer, "OPERATING_SYSTEM", nullptr, 0), 1);
    char untouched[4] = "abc";
    EXPECT_EQ(getPredefinedVariable(installer, "WX_PORT", untouched, 0), 1);
    EXPECT_STREQ(untouched, "abc");
}

TEST_F(PredefinedVariables, PredefinedNamesCannotBeSet) {
    EXPECT_EQ(variables.setValue("OPERATING_SYSTEM", "linux"), -1);
    EXPECT_EQ(variables.setValue("operating_system", "linux"), -1);
    EXPECT_EQ(expanded("[OPERATING_SYSTEM]/[Operating_System]"), "win/win");
    char small[3];
    EXPECT_EQ(variables.getValue("OPERATING_SYSTEM", small, sizeof small), 1);
    EXPECT_STREQ(small, "wi");
    EXPECT_EQ(variables.evaluateCondition("'[WX_PORT]' == 'win'"), 1);
}

TEST_F(PredefinedVariables, XmlNamesReadTheInstallationDescription) {
    PXML description;
    KUtils::ErrorRecord* error = nullptr;
    description.parseTextStrict(error,
                                "<TarvoGroupInstallation><ProductDesc><Fullname>Tool</Fullname><Website/>"
                                "</ProductDesc></TarvoGroupInstallation>",
                                -1, PXML::kAllChecks);
    ASSERT_EQ(error, nullptr);
    installer.description = &description;
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"XML/TarvoGroupInstallation/ProductDesc/Fullname", "Tool"},
        {"XML\\TarvoGroupInstallation/Desc/ProductDesc/Fullname", "Tool"},  // a missing step is skipped
        {"XML/TarvoGroupInstallation/ProductDesc/Website", ""},
        {"XML/TarvoGroupInstallation/ProductDesc/Missing", "<2>"},
        {"xml/TarvoGroupInstallation/ProductDesc/Fullname", "<2>"},
        {"XMLTarvoGroupInstallation", "<2>"},
        {"XML", "<2>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(predefined(c.name), c.value) << c.name;

    EXPECT_EQ(expanded("[XML/TarvoGroupInstallation/ProductDesc/Website]"), "");
    EXPECT_EQ(expanded("[XML/TarvoGroupInstallation/Nothing]"), "[XML/TarvoGroupInstallation/Nothing]");
    installer.description = nullptr;
    EXPECT_EQ(predefined("XML/TarvoGroupInstallation/ProductDesc/Fullname"), "<2>");
}

TEST_F(PredefinedVariables, TheProgramsOwnFolderAndName) {
    const std::string directory = predefined("INSTALLER_DIR");
    ASSERT_GE(directory.size(), 4u);
    EXPECT_EQ(directory[1], ':');
    EXPECT_EQ(directory.back(), '\\');
    EXPECT_EQ(predefined("installer_dir"), directory);
    const std::string fileName = predefined("INSTALLER_FILE_NAME");
    EXPECT_EQ(fileName, "description_tests");
    EXPECT_EQ(fileName.find_first_of("\\/"), std::string::npos);
}

TEST_F(PredefinedVariables, TheTemporaryFolderOfTheMachine) {
    EXPECT_EQ(predefined("TEMP_DIR"), machine_->folder(Platform::StandardFolder::Temp));
    EXPECT_EQ(predefined("temp_dir"), predefined("TEMP_DIR"));
    EXPECT_EQ(expanded("[TEMP_DIR]\\setup.log"), machine_->folder(Platform::StandardFolder::Temp) + "\\setup.log");
}

TEST_F(PredefinedVariables, ProxyAddressesOfTheUsersSettings) {
    setProxy(1, "http=web.example:80;https=secure.example:443");
    EXPECT_EQ(predefined("OS_HTTP_PROXY"), "http://web.example:80");
    EXPECT_EQ(predefined("OS_HTTPS_PROXY"), "http://secure.example:443");
    EXPECT_EQ(predefined("os_https_proxy"), "http://secure.example:443");

    setProxy(1, "ftp=files.example:21");
    EXPECT_EQ(predefined("OS_HTTP_PROXY"), "");
    setProxy(0, "web.example:80");
    char buffer[32] = "stale";
    EXPECT_EQ(getPredefinedVariable(installer, "OS_HTTPS_PROXY", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(expanded("proxy=[OS_HTTP_PROXY]"), "proxy=");  // never an unresolved reference
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(PredefinedVariables, AMachineWithoutProxySettingsGivesEmptyValues) {
    refreshProxyCache();  // the failure to open the key belongs to this call
    EXPECT_EQ(predefined("OS_HTTP_PROXY"), "");
    EXPECT_EQ(predefined("OS_HTTPS_PROXY"), "");
}

TEST_F(PredefinedVariables, ShellNamesGiveTheSystemFolders) {
    const struct {
        const char* name;
        Platform::StandardFolder folder;
    } cases[] = {
        {"SHELL/PROGRAM_FILES", Platform::StandardFolder::ProgramFiles},
        {"SHELL\\LOCAL_APPDATA", Platform::StandardFolder::LocalAppData},
        {"SHELL/COMMON_APPDATA", Platform::StandardFolder::ProgramData},
        {"SHELL/DOCUMENTS", Platform::StandardFolder::Documents},
    };
    for (const auto& c : cases)
        EXPECT_EQ(predefined(c.name), machine_->folder(c.folder)) << c.name;
    EXPECT_TRUE(console.lines().empty());
    EXPECT_EQ(expanded("[SHELL/APPDATA]\\Maker"), machine_->folder(Platform::StandardFolder::RoamingAppData) + "\\Maker");
}

TEST_F(PredefinedVariables, AnUnknownShellFolderIsReportedAndUnresolved) {
    EXPECT_EQ(predefined("SHELL/local_appdata"), "<2>");
    EXPECT_TRUE(console.has("WARNING: Could not obtain system directory local_appdata : "
                            "[SystemDirsCollection::getDirectory] -2: Unknown system directory string ID: local_appdata"));
    EXPECT_EQ(predefined("shell/LOCAL_APPDATA"), "<2>");
    EXPECT_EQ(predefined("SHELL_LOCAL_APPDATA"), "<2>");
    console.clear();
    EXPECT_EQ(predefined("SHELL/"), "<2>");
    EXPECT_EQ(console.lines().size(), 1u);
}

} // namespace
