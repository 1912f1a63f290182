// Each DataType of a DefValues Value against a machine whose registry, uninstall registrations,
// processes, environment and files the fake installer and the temporary machine provide.
#include "description/DefaultValueSources.h"

#include <gtest/gtest.h>

#include <string>

#include "core/SystemUtilsEnvironment.h"
#include "tests/description/DefaultValuesTestSupport.h"

namespace {

struct SourceCase {
    const char* title;
    const char* values;        // the children of DefValues
    const char* variable;
    const char* expectedValue;  // "<missing>": not created
    const char* expectedDefault;
    const char* expectedLine;  // a log line that must be there, or null
};

const SourceCase kCases[] = {
    {"RegistryValueFound",
     "<Value Name='Dir' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tarvo\\Viewer' "
     "Default='C:\\Fallback'>InstallDir</Value>",
     "Dir", "C:\\Tarvo\\Viewer", "C:\\Tarvo\\Viewer", nullptr},
    {"RegistryKeyIsExpandedFirst",
     "<Value Name='Product' DataType='value'>Viewer</Value>"
     "<Value Name='Dir' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tarvo\\[Product]'>"
     "InstallDir</Value>",
     "Dir", "C:\\Tarvo\\Viewer", "C:\\Tarvo\\Viewer", nullptr},
    {"RegistryMissingFallsBackToDefault",
     "<Value Name='Dir' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Nobody' "
     "Default='C:\\Fallback'>InstallDir</Value>",
     "Dir", "C:\\Fallback", "C:\\Fallback", nullptr},
    {"RegistryMissingWithoutDefaultCreatesNothing",
     "<Value Name='Dir' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Nobody'>InstallDir</Value>",
     "Dir", "<missing>", "", nullptr},
    {"RegistryWildcardKeyUsesTheWildcardRead",
     "<Value Name='Dir' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tarvo\\Viewer*' "
     "PreferredKey='SOFTWARE\\Tarvo\\Viewer3'>InstallDir</Value>",
     "Dir", "C:\\Tarvo\\Viewer2", "C:\\Tarvo\\Viewer2", nullptr},
    {"RegistryMatchFound",
     "<Value Name='Tool' DataType='registry_match' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tools' "
     "MatchKey='Tool[0-9]+' Default='none'>Path</Value>",
     "Tool", "C:\\Tools\\Tool7", "C:\\Tools\\Tool7", nullptr},
    {"RegistryMatchWithoutMatchKeyWarns",
     "<Value Name='Tool' DataType='registry_match' RegPlace='HKEY_LOCAL_MACHINE' RegKey='SOFTWARE\\Tools' "
     "Default='none'>Path</Value>",
     "Tool", "none", "none",
     "WARNING: Missing required attributes 'RegPlace', 'RegKey' and/or 'MatchKey' for registry value extraction "
     "(Variable: [Tool])"},
    {"InstallVariableFromTheApplicationsLog",
     "<Value Name='OldDir' DataType='installvar' AppName='Tarvo Viewer' Default='none'>INSTALLDIR</Value>",
     "OldDir", "C:\\Old\\Viewer", "C:\\Old\\Viewer", nullptr},
    {"InstallVariableOfAnUnregisteredApplicationIsTheDefault",
     "<Value Name='OldDir' DataType='installvar' AppName='Nobody' Default='none'>INSTALLDIR</Value>",
     "OldDir", "none", "none", nullptr},
    {"InstalledApplicationIsOne",
     "<Value Name='HasViewer' DataType='install_app' Default='no'>Tarvo Viewer</Value>", "HasViewer", "1", "no",
     nullptr},
    {"MissingApplicationIsTheDefault",
     "<Value Name='HasOther' DataType='install_app' Default='no'>Other</Value>", "HasOther", "no", "no", nullptr},
    {"MissingApplicationWithoutDefaultIsZero", "<Value Name='HasOther' DataType='install_app'>Other</Value>",
     "HasOther", "0", "0", nullptr},
    {"FormulaValueExpandsDollarReferences",
     "<Value Name='Base' DataType='value'>C:\\Apps</Value><Value Name='Bin' DataType='value'>$Base\\bin</Value>",
     "Bin", "C:\\Apps\\bin", "C:\\Apps\\bin", nullptr},
    {"FormulaWithAnUnknownReferenceIsKeptWhole", "<Value Name='Price' DataType='value'>costs $5 or more</Value>",
     "Price", "costs $5 or more", "costs $5 or more", nullptr},
    {"ExpandedTextResolvesReferences",
     "<Value Name='A' DataType='value'>left</Value><Value Name='B' DataType='expandvar'>[A]-right</Value>", "B",
     "left-right", "left-right", nullptr},
    {"ExpandedTextWithAnUnknownReferenceTakesTheExpandedDefault",
     "<Value Name='A' DataType='value'>left</Value>"
     "<Value Name='B' DataType='expandvar' Default='[A]-default'>[Nope]-right</Value>",
     "B", "left-default", "left-default", nullptr},
    {"ExpandedTextWithoutDefaultKeepsTheReference", "<Value Name='B' DataType='expandvar'>[Nope]-right</Value>", "B",
     "[Nope]-right", "[Nope]-right", nullptr},
    {"RunningProgramInItsFolder",
     "<Value Name='Running' DataType='checkproc' Directory='C:/Apps//Viewer'>viewer.exe</Value>", "Running", "1", "1",
     nullptr},
    {"ProgramNotRunning", "<Value Name='Running' DataType='checkproc'>viewer.exe</Value>", "Running", "0", "0",
     nullptr},
    {"CommandLineArgumentByName", "<Value Name='Port' DataType='cmdlinearg'>80</Value>", "Port", "8080", "8080",
     nullptr},
    {"CommandLineAliasGivenLaterWins",
     "<Value Name='Mode' DataType='cmdlinearg' ArgName='mode' ArgAlias='m'>normal</Value>", "Mode", "fast", "fast",
     nullptr},
    {"CommandLineFlagWithoutValueIsOne", "<Value Name='Silent' DataType='cmdlinearg'>0</Value>", "Silent", "1", "1",
     nullptr},
    {"CommandLineWithoutTheArgumentTakesTheText", "<Value Name='Absent' DataType='cmdlinearg'>fallback</Value>",
     "Absent", "fallback", "fallback", nullptr},
    {"ExistingFileGivesItsCleanedPath",
     "<Value Name='Config' DataType='checkfile' Default='none'>C:/Data//settings.ini</Value>", "Config",
     "C:\\Data\\settings.ini", "none", nullptr},
    {"MissingFileGivesTheDefault", "<Value Name='Config' DataType='checkfile'>C:\\Data\\missing.ini</Value>",
     "Config", "0", "0", nullptr},
    {"EnvironmentVariable", "<Value Name='Home' DataType='envvar' Default='none'>DEFAULT_SOURCES_TEST_HOME</Value>",
     "Home", "C:\\Users\\Test", "C:\\Users\\Test", nullptr},
    {"UnsetEnvironmentVariableIsTheDefault",
     "<Value Name='Home' DataType='envvar' Default='none'>DEFAULT_SOURCES_TEST_UNSET</Value>", "Home", "none", "none",
     nullptr},
    {"ApplicationXmlWithoutAppNameWarns",
     "<Value Name='Edition' DataType='install_xml_data' Default='basic'>ProductDesc/Edition</Value>", "Edition",
     "basic", "basic", "WARNING: Missing AppName attribute or data path for initializing value Edition"},
};

class DefaultValueSources : public DefaultValuesFixture, public ::testing::WithParamInterface<SourceCase> {
protected:
    void SetUp() override {
        DefaultValuesFixture::SetUp();
        installer_.registry[{"HKEY_LOCAL_MACHINE", "SOFTWARE\\Tarvo\\Viewer", "InstallDir"}] = "C:\\Tarvo\\Viewer";
        installer_.wildcardValues[{"HKEY_LOCAL_MACHINE", "SOFTWARE\\Tarvo\\Viewer*", "InstallDir"}] =
            "C:\\Tarvo\\Viewer2";
        installer_.matchResult = "C:\\Tools\\Tool7";
        installer_.uninstallLogs["Tarvo Viewer"] = "C:\\Logs\\viewer.log";
        installer_.loggedVariables[{"C:\\Logs\\viewer.log", "INSTALLDIR"}] = "C:\\Old\\Viewer";
        installer_.registeredApplications.insert("Tarvo Viewer");
        installer_.running.insert({"viewer.exe", "C:\\Apps\\Viewer"});
        commandLine({"-port=8080", "-m=fast", "-mode=slow", "-m", "fast", "-silent"});
        writeHostFile("drive_c/Data/settings.ini", "[a]\r\n");
        KUtils::setEnvVariable("DEFAULT_SOURCES_TEST_HOME", "C:\\Users\\Test");
    }

    void TearDown() override {
        KUtils::setEnvVariable("DEFAULT_SOURCES_TEST_HOME", nullptr);
        DefaultValuesFixture::TearDown();
    }
};

TEST_P(DefaultValueSources, GiveTheirValueAndDefault) {
    const SourceCase& source = GetParam();
    describeDefaults(source.values);
    ASSERT_EQ(installer_.readDefValues(installer_.description()), 0);
    EXPECT_EQ(value(source.variable), source.expectedValue);
    if (std::string(source.expectedValue) != "<missing>") {
        EXPECT_EQ(defaultValue(source.variable), source.expectedDefault);
    }
    if (source.expectedLine) {
        EXPECT_TRUE(log_.has(source.expectedLine)) << ::testing::PrintToString(log_.lines());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDataType, DefaultValueSources, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.title; });

TEST_F(DefaultValuesFixture, WildcardReadTriesThePreferredKeyFirst) {
    installer_.registry[{"HKEY_LOCAL_MACHINE", "SOFTWARE\\Tarvo\\Viewer3", "InstallDir"}] = "C:\\Preferred";
    describeDefaults("<Value Name='Dir' DataType='registry' RegPlace='HKEY_LOCAL_MACHINE' "
                     "RegKey='SOFTWARE\\Tarvo\\Viewer*' PreferredKey='SOFTWARE\\Tarvo\\Viewer3'>InstallDir</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(value("Dir"), "C:\\Preferred");
    EXPECT_EQ(installer_.preferredKeysAsked, std::vector<std::string>{"SOFTWARE\\Tarvo\\Viewer3"});
}

// DataType names are compared whole: "registry_match" never reads the plain value the "registry" row
// would find under the same place, key and value name.
TEST_F(DefaultValuesFixture, RegistryMatchIsNotAlsoAPlainRegistryRead) {
    installer_.registry[{"HKEY_LOCAL_MACHINE", "SOFTWARE\\Tools", "Path"}] = "C:\\Plain";
    installer_.matchErrorCode = 2;
    describeDefaults("<Value Name='Tool' DataType='registry_match' RegPlace='HKEY_LOCAL_MACHINE' "
                     "RegKey='SOFTWARE\\Tools' MatchKey='Tool[0-9]+' Default='none'>Path</Value>"
                     "<Value Name='Other' DataType='registryX' RegPlace='HKEY_LOCAL_MACHINE' "
                     "RegKey='SOFTWARE\\Tools'>Path</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(value("Tool"), "none");
    EXPECT_EQ(value("Other"), "");  // declared by the first pass, no source of that name
    EXPECT_TRUE(log_.has("WARNING: Unknown DataType \"registryX\" of variable Other in <DefValues> tag!"));
    EXPECT_TRUE(log_.lines().size() == 1) << ::testing::PrintToString(log_.lines());
}

TEST_F(DefaultValuesFixture, RegistryMatchFailureOtherThanNotFoundIsLogged) {
    installer_.matchErrorCode = -2;
    describeDefaults("<Value Name='Tool' DataType='registry_match' RegPlace='HKEY_NOWHERE' RegKey='SOFTWARE\\Tools' "
                     "MatchKey='Tool[0-9]+' Default='none'>Path</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(value("Tool"), "none");
    EXPECT_TRUE(log_.has("ERROR: Failed reading registry for registry_match value: "
                         "[WinRegistryOperations::getWinRegStrMatch] -2: Matching key does not exist"))
        << ::testing::PrintToString(log_.lines());
}

// A value read back from a configuration file may fill the whole value field of the store.
TEST_F(DefaultValuesFixture, FormulaValueKeepsTheWholeValueField) {
    const std::string longText(kVariableValueSize - 1, 'v');
    const std::string tail(1400, 't');
    describeDefaults("<Value Name='Long' DataType='value'>" + longText + "</Value>"
                     "<Value Name='Base' DataType='value'>C:\\Apps</Value>"
                     "<Value Name='LongFormula' DataType='value'>$Base\\" + tail + "</Value>");
    installer_.readDefValues(installer_.description());
    EXPECT_EQ(value("Long"), longText);
    EXPECT_EQ(defaultValue("Long"), longText);
    EXPECT_EQ(value("LongFormula"), "C:\\Apps\\" + tail);
}

} // namespace
