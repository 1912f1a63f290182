// The uninstaller's set-up from a parsed action log: the description it names, its product and file
// sets, the variables of the log, or the default values when the log's variables are faulty.
#include <gtest/gtest.h>

#include <string>

#include "core/Exceptions.h"
#include "tests/actions/ActionLogTestSupport.h"

namespace {

class UninstallerSetup : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(uninstaller.getVariableManager()->init(error, "HostInstallation", &uninstaller, &log), nullptr);
        uninstaller.setLogSink(&log, 2);
        writeHostFile("drive_c/App/install.xml",
                      "<TarvoGroupInstallation><ProductDesc><Fullname>Viewer</Fullname></ProductDesc>"
                      "<FileSets><FileSet Name='Program'><FN Dest='[DIR]'>app.exe</FN></FileSet></FileSets>"
                      "<DefValues><Value Name='DIR' DataType='value'>C:\\Default</Value>"
                      "<Value Name='ONLY_DEFAULT' DataType='value'>yes</Value></DefValues>"
                      "</TarvoGroupInstallation>");
    }

    void parse(const std::string& descriptionPath, const std::string& variables) {
        writeHostFile("drive_c/Temp/copy.log", descriptionPath + "\r\nC:\\App\\backup.dat\r\n" + variables);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(uninstaller.parseInstallationLog(error, "C:\\Temp\\copy.log"), nullptr);
    }

    std::string value(const char* name) {
        char buffer[1560] = {};
        uninstaller.getVariableManager()->getValue(name, buffer, sizeof buffer);
        return buffer;
    }

    // The message of the InstallerError the set-up throws; empty when it succeeds.
    std::string setUpError() {
        try {
            uninstaller.initUninstallFromLog(&log);
        } catch (const InstallerError& failure) {
            return failure.getMessage();
        }
        return {};
    }

    Wini uninstaller{true};
    LineSink log;
};

TEST_F(UninstallerSetup, TheLogsVariablesWinAndTheDefaultValuesAreNotApplied) {
    parse("C:\\App\\install.xml", "NUMVARS\t1\r\nVAR\tDIR\tC:\\Chosen\r\n");
    EXPECT_EQ(setUpError(), "");
    EXPECT_EQ(value("DIR"), "C:\\Chosen");
    EXPECT_EQ(value("ONLY_DEFAULT"), "");
    EXPECT_EQ(uninstaller.files().count, 1);
    char name[64] = {};
    EXPECT_EQ(uninstaller.getProductName(name, sizeof name), 0);
    EXPECT_STREQ(name, "Viewer");
    EXPECT_EQ(log.text.find("Uninstall: Initializing default values"), std::string::npos);
}

TEST_F(UninstallerSetup, AFaultyVariableLineBringsTheDefaultValuesIn) {
    parse("C:\\App\\install.xml", "NUMVARS\t2\r\nVAR\tOTHER\tkept\r\nVAR\r\n");
    EXPECT_EQ(setUpError(), "");
    EXPECT_EQ(value("ONLY_DEFAULT"), "yes");
    EXPECT_EQ(value("OTHER"), "kept");
    EXPECT_NE(log.text.find("ERROR: Format error in variable format in log file"), std::string::npos);
    EXPECT_NE(log.text.find("Uninstall: Initializing default values"), std::string::npos);
}

TEST_F(UninstallerSetup, AMissingOrBrokenDescriptionAndAnUnparsedLogAreErrors) {
    EXPECT_EQ(setUpError(), "ERROR: Uninstallation action file is NOT opened!");
    parse("C:\\App\\missing.xml", "NUMVARS\t0\r\n");
    EXPECT_EQ(setUpError().rfind("ERROR: Unable to read installation file C:\\App\\missing.xml (error: ", 0), 0u);
    writeHostFile("drive_c/App/broken.xml", "<TarvoGroupInstallation><ProductDesc>");
    parse("C:\\App\\broken.xml", "NUMVARS\t0\r\n");
    EXPECT_EQ(setUpError().rfind("ERROR: Error parsing installation file: ", 0), 0u);
    EXPECT_EQ(log.text.find("Uninstall: Getting product description"), std::string::npos);
}

} // namespace
