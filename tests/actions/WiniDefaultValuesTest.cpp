// The default values read by a Wini from a machine's registry: plain, wildcard and matching reads, the
// ReadRegistry trigger of DefValues, and values of another installed application's description found
// through its uninstall registration.
#include "actions/windows/Wini.h"

#include <gtest/gtest.h>

#include <string>

#include "core/PConsole.h"
#include "description/VariableManager.h"
#include "description/VariableRecord.h"
#include "tests/actions/RegistryTestMachine.h"

namespace {

const std::string kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class NullConsole : public PConsole {
public:
    void write(const char*, size_t) override {}
};

class WiniDefaultValues : public RegistryTestMachine {
protected:
    void SetUp() override {
        RegistryTestMachine::SetUp();
        installer_.setLogSink(&log_, 0);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer_.getVariableManager()->init(error, "HostInstallation", &installer_, &log_), nullptr);
        setString(Root::LocalMachine, "SOFTWARE\\Tarvo\\Viewer 2", "InstallDir", "C:\\Tarvo\\Viewer 2");
        setString(Root::LocalMachine, "SOFTWARE\\Tarvo\\Viewer 3", "InstallDir", "C:\\Tarvo\\Viewer 3");
        setValue(Root::LocalMachine, "SOFTWARE\\Tarvo\\Viewer 3", "Build", Platform::kRegDword, {0xff, 0, 0, 0});
        setString(Root::LocalMachine, "SOFTWARE\\Tools\\Tool1", "Edition", "basic");
        setString(Root::LocalMachine, "SOFTWARE\\Tools\\Tool1", "Path", "C:\\Tools\\1");
        setString(Root::LocalMachine, "SOFTWARE\\Tools\\Tool2", "Edition", "pro");
        setString(Root::LocalMachine, "SOFTWARE\\Tools\\Tool2", "Path", "C:\\Tools\\2");
        setString(Root::CurrentUser, "Software\\Tarvo", "Theme", "dark");
    }

    void read(const std::string& values) {
        KUtils::ErrorRecord* error = nullptr;
        const std::string xml = "<TarvoGroupInstallation><DefValues>" + values + "</DefValues></TarvoGroupInstallation>";
        ASSERT_EQ(installer_.description().parseTextStrict(error, xml.c_str(), -1, PXML::kAllChecks), nullptr);
        ASSERT_EQ(installer_.readDefValues(installer_.description()), 0);
    }

    std::string value(const char* name) {
        char buffer[kVariableValueSize] = {};
        return installer_.getVariableManager()->getValue(name, buffer, sizeof buffer) == kVariableNotFound
                   ? "<none>"
                   : std::string(buffer);
    }

    NullConsole log_;
    Wini installer_{true};
};

} // namespace

TEST_F(WiniDefaultValues, RegistrySourcesReadTheMachine) {
    read("<Value Name='Exact' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE/Tarvo/Viewer 2' "
         "Default='none'>InstallDir</Value>"
         "<Value Name='Build' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tarvo\\Viewer 3' "
         "Default='none'>Build</Value>"
         "<Value Name='Latest' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tarvo\\Viewer*' "
         "Default='none'>InstallDir</Value>"
         "<Value Name='Preferred' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tarvo\\Viewer*' "
         "PreferredKey='SOFTWARE\\Tarvo\\Viewer 2' Default='none'>InstallDir</Value>"
         "<Value Name='Absent' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Nobody' "
         "Default='none'>InstallDir</Value>"
         "<Value Name='Pro' DataType='registry_match' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tools' "
         "MatchKey='Tool[0-9]' MatchValueName='Edition' MatchValue='p.*' Default='none'>Path</Value>"
         "<Value Name='NoMatch' DataType='registry_match' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tools' "
         "MatchKey='Gadget.*' Default='none'>Path</Value>"
         "<Trigger Type='ReadRegistry' Variable='Theme' Value='Theme'>HKEY_CURRENT_USER\\Software\\Tarvo</Trigger>");
    EXPECT_EQ(value("Exact"), "C:\\Tarvo\\Viewer 2");
    EXPECT_EQ(value("Build"), "FF");
    EXPECT_EQ(value("Latest"), "C:\\Tarvo\\Viewer 3");
    EXPECT_EQ(value("Preferred"), "C:\\Tarvo\\Viewer 2");
    EXPECT_EQ(value("Absent"), "none");
    EXPECT_EQ(value("Pro"), "C:\\Tools\\2");
    EXPECT_EQ(value("NoMatch"), "none");
    EXPECT_EQ(value("Theme"), "dark");
}

// Registration -> action log -> installed description, as a product registers itself.
TEST_F(WiniDefaultValues, ApplicationXmlDataComesThroughTheRegistration) {
    setString(Root::LocalMachine, kUninstall + "Tarvo Viewer", "UninstallString",
              "\"C:\\Program Files\\Viewer\\setup.exe\" -uninstall=\"C:\\ProgramData\\Viewer\\install.log\" "
              "-uninstallApp=\"Tarvo Viewer\"");
    writeHostFile("drive_c/ProgramData/Viewer/install.log", "C:\\Program Files\\Viewer\\install.xml\r\nC:\\b\r\n");
    writeHostFile("drive_c/Program Files/Viewer/install.xml",
                  "<TarvoGroupInstallation><ProductDesc><Edition>Pro</Edition></ProductDesc></TarvoGroupInstallation>");
    read("<Value Name='Edition' DataType='install_xml_data' AppName='Tarvo Viewer' Default='basic'>"
         "TarvoGroupInstallation/ProductDesc/Edition</Value>"
         "<Value Name='Other' DataType='install_xml_data' AppName='Other Viewer' Default='basic'>"
         "TarvoGroupInstallation/ProductDesc/Edition</Value>"
         "<Value Name='HasViewer' DataType='install_app'>Tarvo Viewer</Value>");
    EXPECT_EQ(value("Edition"), "Pro");
    EXPECT_EQ(value("Other"), "basic");
    EXPECT_EQ(value("HasViewer"), "1");
}
