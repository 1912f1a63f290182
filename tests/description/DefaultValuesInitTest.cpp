// The default-value step as a whole: description, configuration file, VARIABLE_ arguments, the
// material-library folder and the listing of the variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "description/ControlVariables.h"
#include "tests/description/DefaultValuesTestSupport.h"

namespace {

// Adds a configuration file to the shared fixture. A test calls describeDefaults, configFile and
// commandLine in the order it likes, since these just prepare input; the values come into being
// when initDefaultValues runs.
class DefaultValuesInit : public DefaultValuesFixture {
protected:
    // Writes the file below the host folder that stands for drive C and hands the installer the
    // Windows spelling of the same place. For example, "Setup/config.xml" is written to
    // drive_c/Setup/config.xml and given to the installer as C:\Setup\config.xml.
    void configFile(const std::string& belowDriveC, const std::string& content) {
        writeHostFile("drive_c/" + belowDriveC, content);
        std::string path = "C:\\" + belowDriveC;
        std::replace(path.begin(), path.end(), '/', '\\');
        installer_.setConfigFilePath(path.c_str());
    }
};

// The description gives the first values, a configuration file overrides them, and VARIABLE_ arguments
// override both.
TEST_F(DefaultValuesInit, CommandLineOverridesConfigFileOverridesDescription) {
    // A, B and C appear in one, two and three of the sources, so the value that survives in each
    // shows how far up the chain it was overridden.
    describeDefaults("<Value Name='A' DataType='value'>description</Value>"
                     "<Value Name='B' DataType='value'>description</Value>"
                     "<Value Name='C' DataType='value'>description</Value>");
    configFile("Setup/config.xml",
               "<TarvoGroupInstallation><DefValues>"
               "<Value Name='B' DataType='value'>config</Value>"
               "<Value Name='C' DataType='value'>config</Value>"
               "</DefValues></TarvoGroupInstallation>");
    commandLine({"-VARIABLE_C=command"});
    ASSERT_EQ(installer_.initDefaultValues(), 0);
    EXPECT_EQ(value("A"), "description");
    EXPECT_EQ(value("B"), "config");
    // The configuration file replaces the default as well as the value, so B does not count as
    // changed from its default.
    EXPECT_EQ(defaultValue("B"), "config");
    EXPECT_EQ(value("C"), "command");
}

TEST_F(DefaultValuesInit, ConfigFileWithDefValuesAsItsRootIsReadToo) {
    describeDefaults("<Value Name='A' DataType='value'>description</Value>");
    configFile("Setup/config.xml", "<DefValues><Value Name='A' DataType='value'>config</Value></DefValues>");
    ASSERT_EQ(installer_.initDefaultValues(), 0);
    EXPECT_EQ(value("A"), "config");
}

TEST_F(DefaultValuesInit, UnreadableConfigFileStopsTheInstallation) {
    describeDefaults("<Value Name='A' DataType='value'>description</Value>");
    // DefValues is closed by the wrong tag, so the file exists but cannot be parsed.
    configFile("Setup/broken.xml", "<TarvoGroupInstallation><DefValues></TarvoGroupInstallation>");
    EXPECT_EQ(installer_.initDefaultValues(), -1);
    ASSERT_EQ(installer_.getErrorList()->count, 1);
    // The text between the brackets comes from the parser, so the test compares just the beginning
    // and the end of the message. rfind with position 0 can match at the very start only, which
    // makes it a prefix test.
    const std::string message = (*installer_.getErrorList())[0].text;
    EXPECT_EQ(message.rfind("Error loading configuration file \"C:\\Setup\\broken.xml\" (", 0), 0u) << message;
    EXPECT_NE(message.find("). Installation can not continue."), std::string::npos) << message;
    EXPECT_TRUE(log_.has("ERROR: " + message));
}

// An uninstallation takes its values from the action log; a configuration file has no say.
TEST_F(DefaultValuesInit, UninstallationIgnoresTheConfigFile) {
    describeDefaults("<Value Name='A' DataType='value'>description</Value>");
    configFile("Setup/config.xml", "<DefValues><Value Name='A' DataType='value'>config</Value></DefValues>");
    // Has to come before initDefaultValues, which decides by this state whether the configuration
    // file is read. The same file content does replace A when the run installs.
    installer_.enterUninstallMode();
    ASSERT_EQ(installer_.initDefaultValues(), 0);
    EXPECT_EQ(value("A"), "description");
}

TEST_F(DefaultValuesInit, MissingConfigFileStopsTheInstallation) {
    describeDefaults("<Value Name='A' DataType='value'>description</Value>");
    // The path is set directly, without configFile, so that no file exists behind it. The
    // description itself is valid, which leaves the absent file as the cause of the -1.
    installer_.setConfigFilePath("C:\\Setup\\absent.xml");
    EXPECT_EQ(installer_.initDefaultValues(), -1);
}

// Without DefValues the step fails, yet the command line still applies.
TEST_F(DefaultValuesInit, DescriptionWithoutDefValuesFailsButStillAppliesTheCommandLine) {
    describe("<TarvoGroupInstallation><ProductDesc/></TarvoGroupInstallation>");
    // X occurs in the command line alone, so its value shows that the overrides ran although
    // reading the description had failed.
    commandLine({"-VARIABLE_X=1"});
    EXPECT_EQ(installer_.initDefaultValues(), -1);
    EXPECT_EQ(value("X"), "1");
}

TEST_F(DefaultValuesInit, VariableOverridesFollowTheirRules) {
    describeDefaults("<Value Name='Known' DataType='value'>description</Value>");
    // Known is given twice and the later argument wins. Flag has no equals sign and becomes "1".
    // The bare -VARIABLE_ has no name; it stands in the middle so that the arguments behind it
    // must still be applied.
    commandLine({"-VARIABLE_Known=first", "-VARIABLE_Flag", "-VARIABLE_", "-VARIABLE_Known=second",
                 "-VARIABLE_Unknown=u", "-VARIABLE_TEMP_DIR=C:\\Elsewhere", "-VARIABLE_Emptied="});
    // The description is read first so that Known already exists when the overrides arrive. The
    // exclusion checks below depend on this order.
    installer_.readDefValues(installer_.description());
    installer_.applyVariableOverrides();
    EXPECT_EQ(value("Known"), "second");
    EXPECT_EQ(value("Flag"), "1");
    // An equals sign with nothing behind it gives the empty value, not "1".
    EXPECT_EQ(value("Emptied"), "");
    EXPECT_EQ(value("Unknown"), "u");
    EXPECT_NE(value("TEMP_DIR"), "C:\\Elsewhere");  // predefined: never set
    EXPECT_TRUE(installer_.isVariableIncluded("Known", kExcludeFromActionLog));
    // A variable that the command line alone brought into being, such as Unknown or Flag, is left
    // out of the configuration file, and Unknown is checked for the action log too. Known comes
    // from the description and stays included although its value was overridden.
    EXPECT_FALSE(installer_.isVariableIncluded("Unknown", kExcludeFromActionLog));
    EXPECT_FALSE(installer_.isVariableIncluded("Unknown", kExcludeFromConfigFile));
    EXPECT_FALSE(installer_.isVariableIncluded("Flag", kExcludeFromConfigFile));
}

TEST_F(DefaultValuesInit, MaterialLibraryFolderIsProposedWhenItsVariableExists) {
    // MtllibDldDir names the variable DownloadDir, and DefValues declares it. The proposed folder
    // is then found under MTLLIB_DOWNLOAD_DIR, not under DownloadDir.
    describeDefaults("<Value Name='DownloadDir' DataType='value'></Value>",
                     "<InstallerControlVariables><MtllibDldDir>DownloadDir</MtllibDldDir></InstallerControlVariables>");
    // Reads the name given in MtllibDldDir; it must be known before initDefaultValues can decide
    // whether to propose a folder.
    installer_.readControlVariables();
    installer_.materialLibraryDir = "C:\\Users\\Test\\Documents\\Kelp Material Library";
    ASSERT_EQ(installer_.initDefaultValues(), 0);
    EXPECT_EQ(value("MTLLIB_DOWNLOAD_DIR"), "C:\\Users\\Test\\Documents\\Kelp Material Library");
}

TEST_F(DefaultValuesInit, MaterialLibraryFolderFailureIsLogged) {
    describeDefaults("<Value Name='DownloadDir' DataType='value'></Value>",
                     "<InstallerControlVariables><MtllibDldDir>DownloadDir</MtllibDldDir></InstallerControlVariables>");
    installer_.readControlVariables();
    installer_.failMaterialLibraryDir = true;
    // The failure is not fatal: the step still returns 0, the error goes to the log and
    // MTLLIB_DOWNLOAD_DIR is not created at all, which value() shows as "<missing>".
    ASSERT_EQ(installer_.initDefaultValues(), 0);
    EXPECT_EQ(value("MTLLIB_DOWNLOAD_DIR"), "<missing>");
    EXPECT_TRUE(log_.has("ERROR: failed to obtain default material library path: [getPathToMTLLib] -1: "
                         "SHGetSpecialFolderPathW() failed"));
}

TEST_F(DefaultValuesInit, VerboseLogListsTheVariables) {
    describeDefaults("<Value Name='Same' DataType='value'>a</Value><Value Name='Changed' DataType='value'>b</Value>");
    commandLine({"-VARIABLE_Changed=c"});
    ASSERT_EQ(installer_.initDefaultValues(), 0);
    EXPECT_TRUE(log_.has("Installation variables used (2):"));
    EXPECT_TRUE(log_.has("  [Same] = \"a\""));
    // The default follows in brackets when it differs from the value. Changed has the value c and
    // the default b, while Same equals its default and is listed without brackets.
    EXPECT_TRUE(log_.has("  [Changed] = \"c\" (b)"));
}

TEST_F(DefaultValuesInit, QuietLogListsNothing) {
    // Replaces the level 2 given in SetUp by 1, at which the listing is left out. It must happen
    // before the step runs, because the listing is written during it.
    installer_.setLogSink(&log_, 1);
    describeDefaults("<Value Name='Same' DataType='value'>a</Value>");
    ASSERT_EQ(installer_.initDefaultValues(), 0);
    EXPECT_TRUE(log_.lines().empty());
}

} // namespace
