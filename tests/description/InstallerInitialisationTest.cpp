// The initialisation sequence on the packaged sample of examples/ (and variants of its description):
// the model it leaves, its failures, and the order of earlier installations and default values.
#include <gtest/gtest.h>

#include <string>

#include "description/ControlVariables.h"
#include "tests/description/DefaultValuesTestSupport.h"
#include "tests/description/InstallerTestSupport.h"

namespace {

// Reads the file anew on each call and returns its own copy, so a test can cut or replace pieces
// of the text without touching the sample on disk or what another test sees.
std::string sampleDescription() {
    const std::vector<uint8_t> bytes = SampleFiles::readBytes(SampleFiles::sampleFolder() / "install.xml");
    return std::string(bytes.begin(), bytes.end());
}

// The sample's description with `from` replaced by `to` (which must occur once).
std::string sampleWith(const std::string& from, const std::string& to) {
    // The search stops at the first occurrence, which is the one replaced.
    std::string text = sampleDescription();
    const size_t at = text.find(from);
    // EXPECT_NE records a failure but does not leave the function, so the check below is still
    // needed: std::string::replace throws out_of_range when it is given npos as its position.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class InstallerInitialisation : public InstallerPackageFixture {
protected:
    // The base class is set up first. The log, the arguments and the variable manager are all
    // attached here, before a test opens a package or starts the sequence. A fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        InstallerPackageFixture::SetUp();
        installer_.setLogSink(&log_, 1);
        installer_.setArgumentList(&arguments_);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer_.getVariableManager()->init(error, "HostInstallation", &installer_, &log_), nullptr);
    }

    // Builds the installer file of the sample (with another description, when given) and opens it as
    // application control does before the sequence.
    void openSampleWith(const std::string& description = "") {
        // An empty description means the sample's own is kept. The ASSERT macros below return from
        // this helper only, so a test that calls it goes on to its next line even after a failure
        // here.
        Pack::PackManifest manifest = SampleFiles::sampleManifest();
        if (!description.empty())
            SampleFiles::replaceDescription(manifest, description);
        const std::string path = writeInstaller(manifest);
        // The order counts: the package is opened, then its data loaded, then the embedded
        // installations set up. A failing step returns at once, so the later ones never run on a
        // package that did not open.
        ASSERT_EQ(openPackage(installer_, path), nullptr) << errorText();
        ASSERT_EQ(installer_.loadPackageData(error_), nullptr) << errorText();
        ASSERT_EQ(installer_.initEmbeddedInstallations(error_), nullptr) << errorText();
    }

    // Has to run before initInstallation. The installer was given the address of arguments_ in
    // SetUp, so what is parsed here reaches the sequence without being passed again.
    void commandLine(const std::vector<std::string>& words) {
        PStringArray items(16);
        for (const std::string& word : words) {
            // The count is raised before the word is stored, so that items[count - 1] is the new
            // slot and not the previous word's.
            ASSERT_TRUE(items.setCount(items.count + 1));
            PString::fromText(items[items.count - 1], word.c_str());
        }
        ASSERT_EQ(arguments_.parse(items), 0);
    }

    // Returns a marker for an unknown variable, so that a variable which does not exist can be
    // told from one which exists with an empty value.
    std::string value(const char* name) {
        char buffer[kVariableValueSize] = {};
        if (installer_.getVariableManager()->getValue(name, buffer, sizeof buffer) == kVariableNotFound)
            return "<missing>";
        return buffer;
    }

    // The log and the arguments are declared before the installer, which holds pointers to both.
    // Members are destroyed in reverse order, so the installer goes first and never points to a
    // destroyed object.
    CapturingConsole log_;
    CmdParamList arguments_;
    FakeSystemInstaller installer_;
};

TEST_F(InstallerInitialisation, SampleBecomesAReadyModel) {
    openSampleWith();
    // What follows the prefix up to the equals sign is the variable's name: here DATADIR receives
    // D:\Shared, which the table below expects after the sequence.
    commandLine({"-VARIABLE_DATADIR=D:\\Shared"});
    ASSERT_EQ(installer_.initInstallation(), 0) << ::testing::PrintToString(log_.lines());

    struct Expected {
        const char* variable;
        const char* value;
    };
    // The last two rows expect no variable at all, not a value of 0: nothing was registered and no
    // log was written, so the search finds no earlier installation to report.
    for (const Expected& expected : {Expected{"INSTALLDIR", "C:\\Program Files\\Tarvo\\Sample Viewer"},
                                     Expected{"DATADIR", "D:\\Shared"}, Expected{"INSTALL_PLUGINS", "1"},
                                     Expected{"CUSTOMIZE", "0"}, Expected{"PREVIOUS_INSTALLATION", "<missing>"},
                                     Expected{"SHOULD_UNINSTALL", "<missing>"}}) {
        SCOPED_TRACE(expected.variable);
        EXPECT_EQ(value(expected.variable), expected.value);
    }
    // The name of a control variable comes from the description and is known even though the
    // variable itself was not created in this run.
    EXPECT_STREQ(installer_.getControlVariableName(kControlShouldUninstall), "SHOULD_UNINSTALL");
    // The exclusion goes by name: PREVIOUS_INSTALLATION is kept out of the configuration file
    // although it has no value here. INSTALLDIR, an ordinary variable, shows that not everything
    // is excluded.
    EXPECT_FALSE(installer_.isVariableIncluded("CUSTOMIZE", kExcludeFromConfigFile));
    EXPECT_FALSE(installer_.isVariableIncluded("PREVIOUS_INSTALLATION", kExcludeFromConfigFile));
    EXPECT_TRUE(installer_.isVariableIncluded("INSTALLDIR", kExcludeFromConfigFile));
    EXPECT_EQ(installer_.fileSets().count, 6);
    EXPECT_TRUE(installer_.getDiskSpaceEvaluator()->isTracked("INSTALLDIR"));
    EXPECT_TRUE(installer_.getDiskSpaceEvaluator()->isTracked("DATADIR"));
    char title[200];
    EXPECT_EQ(installer_.getProductTitle(title, sizeof title), 0);
    EXPECT_STREQ(title, "Tarvo Sample Viewer - ver. 2.4.1");
    ASSERT_EQ(installer_.getDialogCount(), 7);
    EXPECT_EQ(installer_.getFieldCount(2, -1), 3);
}

// The theme is the graphical interface's business: a console run neither reads nor applies it.
TEST_F(InstallerInitialisation, ColourThemeFlagFollowsTheInterface) {
    // Both halves of the test use this same description, so the interface mode is what decides
    // whether a theme is found.
    const std::string coloured = sampleWith("<Welcome>", "<Welcome BkgColour='#203040'>");
    openSampleWith(coloured);
    ASSERT_EQ(installer_.initInstallation(), 0);
    EXPECT_FALSE(installer_.hasColourTheme());

    FakeSystemInstaller graphical;
    // The mode is set before the sequence runs, because the theme is read or passed over during
    // initInstallation.
    graphical.setGuiMode(1);
    graphical.setLogSink(&log_, 1);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(graphical.getVariableManager()->init(error, "HostInstallation", &graphical, &log_), nullptr);
    Pack::PackManifest manifest = SampleFiles::sampleManifest();
    SampleFiles::replaceDescription(manifest, coloured);
    // A file name of its own keeps this package from replacing the one installer_ was opened on.
    // Loading the data and the embedded installations is left out here, and the sequence still
    // returns 0 without them.
    ASSERT_EQ(openPackage(graphical, writeInstaller(manifest, "graphical.exe")), nullptr) << errorText();
    ASSERT_EQ(graphical.initInstallation(), 0);
    EXPECT_TRUE(graphical.hasColourTheme());
    EXPECT_TRUE(log_.has("Initializing GUI colour theme"));
}

// A password typed into a field is kept out of the action log and config.xml and never listed.
TEST_F(InstallerInitialisation, PasswordFieldsVariableIsASecret) {
    // The new field goes in front of the first check box. Its text, LICENCE_KEY, is the name of
    // the variable that the field fills, and its type is what makes that variable a secret.
    openSampleWith(sampleWith("<Field Type=\"CheckBox\"",
                              "<Field Type=\"Password\" Label=\"Licence key:\" x=\"30\" y=\"260\">LICENCE_KEY</Field>"
                              "<Field Type=\"CheckBox\""));
    // Raised from the 1 given in SetUp, and before the sequence, so that the listing of variables
    // checked below is produced under the higher setting.
    installer_.setLogSink(&log_, 2);
    commandLine({"-VARIABLE_LICENCE_KEY=hunter2"});
    ASSERT_EQ(installer_.initInstallation(), 0);
    // The variable keeps its real value; the masking concerns the log alone.
    EXPECT_EQ(value("LICENCE_KEY"), "hunter2");
    EXPECT_FALSE(installer_.isVariableIncluded("LICENCE_KEY", kExcludeFromActionLog));
    EXPECT_FALSE(installer_.isVariableIncluded("LICENCE_KEY", kExcludeFromConfigFile));
    // The mask is eight stars for a value of seven characters, so it does not give away the
    // length.
    EXPECT_TRUE(log_.has("  [LICENCE_KEY] = \"********\""));
    // Each logged line is searched, not just the listing, since the value also arrives through the
    // command line and could be repeated by another message.
    for (const std::string& line : log_.lines())
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(InstallerInitialisation, DescriptionWithoutDefValuesFails) {
    const std::string description = sampleDescription();
    const size_t start = description.find("<DefValues>");
    // find gives the position of the closing tag's first character; adding the tag's length moves
    // past it, so joining the two substrings below drops the whole element with both its tags.
    const size_t end = description.find("</DefValues>") + std::string("</DefValues>").size();
    openSampleWith(description.substr(0, start) + description.substr(end));
    // Opening the package succeeds without the element; its absence is noticed only when the
    // sequence comes to the default values.
    EXPECT_EQ(installer_.initInstallation(), -1);
    EXPECT_TRUE(log_.has("ERROR: Parsing XML Default values (This may indicate wrong configuration file format)"));
}

// A package without its description: the sequence stops at once with the code of the extraction's error.
TEST_F(InstallerInitialisation, MissingDescriptionGivesTheErrorsCode) {
    Pack::PackManifest manifest = SampleFiles::sampleManifest();
    // The first entry of the sample manifest is the description. Under another alias it is no
    // longer found, so opening already fails and the sequence runs on an installer without a
    // parsed description.
    manifest.entries.front().alias = "other.xml";
    ASSERT_NE(openPackage(installer_, writeInstaller(manifest)), nullptr);
    KUtils::ErrorRecord* again = nullptr;
    // The expected code is taken from the same extraction that the sequence attempts, so the test
    // does not depend on a fixed number. The record has to be released afterwards.
    const int32_t expected = KUtils::getErrorCode(installer_.unpackAndParseXML(again));
    KUtils::releaseError(again);
    // Lines logged while opening and by the extra attempt are dropped, so the count below covers
    // the sequence alone.
    log_.clear();
    EXPECT_EQ(installer_.initInstallation(), expected);
    // Exactly two lines, the second being the error, show that no later step was started.
    ASSERT_EQ(log_.lines().size(), 2u) << ::testing::PrintToString(log_.lines());
    EXPECT_EQ(log_.lines()[1].rfind("ERROR: Failed parsing the XML installation file: [", 0), 0u) << log_.lines()[1];
}

TEST_F(InstallerInitialisation, DescriptionWithoutControlVariablesStillInitialises) {
    const std::string description = sampleDescription();
    const size_t start = description.find("<InstallerControlVariables>");
    const size_t end = description.find("</InstallerControlVariables>") + std::string("</InstallerControlVariables>").size();
    // The same registration yields state 1 in the next test. Here the product can be found too,
    // but the description names no variable to hold the result, so both stay missing.
    installer_.registeredApplications.insert("Tarvo Sample Viewer");
    openSampleWith(description.substr(0, start) + description.substr(end));
    ASSERT_EQ(installer_.initInstallation(), 0);
    EXPECT_TRUE(log_.has("WARNING: There are no control variable names provided in the installation xml!"));
    EXPECT_EQ(value("PREVIOUS_INSTALLATION"), "<missing>");
    EXPECT_EQ(value("SHOULD_UNINSTALL"), "<missing>");
}

// A product registered under its name is state 1; its earlier variables are asked for before the
// default values (here the engine alone has no log reader, which is logged and passed over).
TEST_F(InstallerInitialisation, RegisteredProductIsPreviousInstallationOne) {
    installer_.registeredApplications.insert("Tarvo Sample Viewer");
    openSampleWith();
    // The failed reading of the earlier log is written to the log but does not make the sequence
    // fail, so 0 is still expected.
    ASSERT_EQ(installer_.initInstallation(), 0);
    EXPECT_EQ(value("PREVIOUS_INSTALLATION"), "1");
    EXPECT_EQ(value("SHOULD_UNINSTALL"), "1");
    EXPECT_TRUE(log_.has("Initializing previous install's variable values from log"));
    EXPECT_TRUE(log_.has("ERROR: [Installer::initValuesFromLogWrapper] -1: Reading action logs needs the "
                         "installation actions layer"));
}

// Only the action log of the product is there, at the path the default values give: state 2.
TEST_F(InstallerInitialisation, ProductFoundByItsLogIsPreviousInstallationTwo) {
    // This is the host's side of C:\Program Files\Tarvo\Sample Viewer, the default INSTALLDIR,
    // with uninstall\install.log below it. The product is not registered, so the file alone leads
    // to state 2.
    writeHostFile("drive_c/Program Files/Tarvo/Sample Viewer/uninstall/install.log", "x\r\n");
    openSampleWith();
    ASSERT_EQ(installer_.initInstallation(), 0);
    EXPECT_EQ(value("PREVIOUS_INSTALLATION"), "2");
    EXPECT_EQ(value("SHOULD_UNINSTALL"), "1");
}

// Starts with the opening tag because it is put in the place of that tag; the closing tag is the
// sample's own. It adds two control variables to those the sample already names.
const char* const kCountingControls =
    "<InstallerControlVariables>"
    "<InstallationsCount>INSTALLATIONS</InstallationsCount><CleanupLogFile>CLEANUP_LOG</CleanupLogFile>";

TEST_F(InstallerInitialisation, MakersInstallationsAndTheCleanupLogAreReported) {
    writeHostFile("drive_c/Program Files/Common Files/TarvoGroup/tarvo_installs_cleanup.log", "FILE\tC:\\x\n");
    // The number supplied by the fake system has to appear twice: in the log message and, as text,
    // in the variable named by InstallationsCount.
    installer_.makerInstallations = 3;
    openSampleWith(sampleWith("<InstallerControlVariables>", kCountingControls));
    ASSERT_EQ(installer_.initInstallation(), 0);
    EXPECT_TRUE(log_.has("TarvoGroup installations found: 3"));
    EXPECT_EQ(value("INSTALLATIONS"), "3");
    // The variable receives the full Windows path of the log that was found, not its contents.
    EXPECT_EQ(value("CLEANUP_LOG"), "C:\\Program Files\\Common Files\\TarvoGroup\\tarvo_installs_cleanup.log");
}

// With the search switched off, the default values still apply, and nothing of earlier installations is
// reported.
TEST_F(InstallerInitialisation, SearchIsSkippedWhenSwitchedOff) {
    struct Case {
        const char* title;
        const char* globalSettings;  // inserted into Installation
        bool unpackOnly;
    };
    // Two independent ways to switch the search off: a check whose condition compares 'a' with 'b'
    // and so is false, and a run that only unpacks.
    for (const Case& skipped : {Case{"FalseCheck", "<GlobalSettings><PreviousInstallationCheck>'a' == 'b'"
                                                   "</PreviousInstallationCheck></GlobalSettings>",
                                     false},
                                Case{"UnpackOnly", "", true}}) {
        SCOPED_TRACE(skipped.title);
        // Each case has its own installer and log, so variables or messages from the first cannot
        // decide the second.
        FakeSystemInstaller installer;
        CapturingConsole log;
        installer.setLogSink(&log, 1);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer.getVariableManager()->init(error, "HostInstallation", &installer, &log), nullptr);
        // There is something to find in both cases. Without the registration and the count, the
        // expectations below would hold even if the search had run.
        installer.registeredApplications.insert("Tarvo Sample Viewer");
        installer.makerInstallations = 2;
        if (skipped.unpackOnly)
            installer.setUnpackDirectory("C:\\Unpacked");
        Pack::PackManifest manifest = SampleFiles::sampleManifest();
        std::string description = sampleWith("<InstallerControlVariables>", kCountingControls);
        description.replace(description.find("<Installation>"), std::string("<Installation>").size(),
                            std::string("<Installation>") + skipped.globalSettings);
        // The default gives INSTALLATIONS a recognisable value. A search would replace it with 2,
        // so finding "unknown" afterwards shows both that the default was applied and that nothing
        // overwrote it.
        description.replace(description.find("<DefValues>"), std::string("<DefValues>").size(),
                            "<DefValues><Value Name='INSTALLATIONS' DataType='value'>unknown</Value>");
        SampleFiles::replaceDescription(manifest, description);
        ASSERT_EQ(openPackage(installer, writeInstaller(manifest, std::string(skipped.title) + ".exe")), nullptr)
            << errorText();
        ASSERT_EQ(installer.initInstallation(), 0);
        char buffer[kVariableValueSize] = {};
        installer.getVariableManager()->getValue("INSTALLATIONS", buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "unknown");
        EXPECT_EQ(installer.getVariableManager()->getValue("PREVIOUS_INSTALLATION", buffer, sizeof buffer),
                  kVariableNotFound);
        installer.getVariableManager()->getValue("INSTALLDIR", buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "C:\\Program Files\\Tarvo\\Sample Viewer");
        EXPECT_FALSE(log.has("TarvoGroup installations found: 2"));
    }
}

} // namespace
