// Values from other applications' installation descriptions: the chain uninstall registration -> action
// log -> installed description, the cache in front of it and the shared handle.
#include "description/AppXmlDataCache.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/description/DefaultValuesTestSupport.h"

namespace {

constexpr const char* kViewerXml =
    "<TarvoGroupInstallation><ProductDesc><Fullname>Tarvo Viewer</Fullname><Edition>Pro</Edition>"
    "</ProductDesc></TarvoGroupInstallation>";

class AppXmlData : public DefaultValuesFixture {
protected:
    void SetUp() override {
        DefaultValuesFixture::SetUp();
        registerApplication("Tarvo Viewer", "C:\\Program Files\\Viewer\\install.xml  \r\nC:\\backup\r\n");
        writeHostFile("drive_c/Program Files/Viewer/install.xml", kViewerXml);
    }

    void TearDown() override {
        KUtils::releaseError(error_);
        PString::release(value_);
        DefaultValuesFixture::TearDown();
    }

    // The application's uninstall command names C:\Logs\<name>.log, which holds `log`.
    void registerApplication(const std::string& name, const std::string& log) {
        installer_.uninstallLogs[name] = "C:\\Logs\\" + name + ".log";
        writeHostFile("drive_c/Logs/" + name + ".log", log);
    }

    KUtils::ErrorRecord* lookUp(const char* appName, const char* dataPath) {
        KUtils::releaseError(error_);
        return installer_.getAppXMLData(error_, appName, dataPath, value_);
    }

    std::string text() const { return PString::text(value_) ? PString::text(value_) : "<null>"; }

    std::string errorText() const {
        PString* chain = KUtils::getErrorText(error_);
        std::string result = PString::text(chain);
        PString::release(chain);
        return result;
    }

    uint32_t cachedDocuments() { return installer_.appXMLData().cache()->documentCount(); }

    KUtils::ErrorRecord* error_ = nullptr;
    PString* value_ = nullptr;
};

TEST_F(AppXmlData, ValueComesThroughRegistrationLogAndDescriptionOnce) {
    ASSERT_EQ(lookUp("Tarvo Viewer", "/TarvoGroupInstallation/ProductDesc/Edition"), nullptr) << errorText();
    EXPECT_EQ(text(), "Pro");
    ASSERT_EQ(lookUp("Tarvo Viewer", "TarvoGroupInstallation/ProductDesc/Fullname"), nullptr) << errorText();
    EXPECT_EQ(text(), "Tarvo Viewer");
    EXPECT_EQ(installer_.uninstallLookups, 1);
    EXPECT_EQ(cachedDocuments(), 1u);
    EXPECT_EQ(installer_.appXMLData().cache()->capacity(), 16u);
}

TEST_F(AppXmlData, NamesDifferingInCaseAreDifferentApplications) {
    installer_.uninstallLogs["tarvo viewer"] = installer_.uninstallLogs["Tarvo Viewer"];
    lookUp("Tarvo Viewer", "TarvoGroupInstallation/ProductDesc/Edition");
    lookUp("tarvo viewer", "TarvoGroupInstallation/ProductDesc/Edition");
    EXPECT_EQ(text(), "Pro");
    EXPECT_EQ(installer_.uninstallLookups, 2);
    EXPECT_EQ(cachedDocuments(), 2u);
}

TEST_F(AppXmlData, UnregisteredApplicationGivesNothingAndCachesNothing) {
    EXPECT_EQ(lookUp("Nobody", "TarvoGroupInstallation/ProductDesc/Edition"), nullptr);
    EXPECT_EQ(value_, nullptr);
    EXPECT_EQ(cachedDocuments(), 0u);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(AppXmlData, ElementWithChildrenGivesAnEmptyValue) {
    ASSERT_EQ(lookUp("Tarvo Viewer", "TarvoGroupInstallation/ProductDesc"), nullptr);
    EXPECT_EQ(value_, nullptr);
}

TEST_F(AppXmlData, MissingElementFailsAndKeepsTheDocument) {
    ASSERT_NE(lookUp("Tarvo Viewer", "TarvoGroupInstallation/ProductDesc/Nothing"), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error_), -1);
    EXPECT_EQ(errorText(),
              "[Installer::getAppXMLData] -1: Could not find the requested data in the installation XML file "
              "(TarvoGroupInstallation/ProductDesc/Nothing)");
    EXPECT_EQ(cachedDocuments(), 1u);
}

struct BrokenChain {
    const char* title;
    const char* log;            // content of the action log; null: no log file
    int32_t code;               // of the first record
    const char* expectedStart;  // the error text begins with it
};

class AppXmlDataFailures : public AppXmlData, public ::testing::WithParamInterface<BrokenChain> {};

TEST_P(AppXmlDataFailures, ReportTheBrokenLinkAndCacheNothing) {
    const BrokenChain& chain = GetParam();
    installer_.uninstallLogs["Broken"] = "C:\\Logs\\Broken.log";
    if (chain.log)
        writeHostFile("drive_c/Logs/Broken.log", chain.log);
    ASSERT_NE(lookUp("Broken", "TarvoGroupInstallation/ProductDesc/Edition"), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error_), chain.code);
    EXPECT_EQ(errorText().rfind(chain.expectedStart, 0), 0u) << errorText();
    EXPECT_EQ(value_, nullptr);
    EXPECT_EQ(cachedDocuments(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLink, AppXmlDataFailures,
    ::testing::Values(
        BrokenChain{"LogMissing", nullptr, 2,
                    "[Installer::getAppXMLData] 2: Failed opening C:\\Logs\\Broken.log for reading: (2) "},
        BrokenChain{"LogEmpty", "", -1, "[Installer::getAppXMLData] -1: Could not read the installation log file"},
        BrokenChain{"FirstLineBlank", " \t\r\n", -1,
                    "[Installer::getAppXMLData] -1: Failed parsing installation XML file | [PXML::ParseFileStrict] "
                    "-1: Empty file name"},
        BrokenChain{"DescriptionMissing", "C:\\Gone\\install.xml\r\n", -1,
                    "[Installer::getAppXMLData] -1: Failed parsing installation XML file | [PXML::ParseFileStrict] "
                    "-1: Could not open file C:\\Gone\\install.xml for parsing."}),
    [](const ::testing::TestParamInfo<BrokenChain>& info) { return info.param.title; });

TEST_F(AppXmlData, BrokenDescriptionIsParsedAgainOnTheNextCall) {
    registerApplication("Draft", "C:\\Drafts\\install.xml\r\n");
    writeHostFile("drive_c/Drafts/install.xml", "<TarvoGroupInstallation><ProductDesc><Edition>Lite</Edition>");
    ASSERT_NE(lookUp("Draft", "TarvoGroupInstallation/ProductDesc/Edition"), nullptr);
    EXPECT_NE(errorText().find("Failed parsing installation XML file | [PXML::ParseFileStrict]"), std::string::npos);
    EXPECT_EQ(cachedDocuments(), 0u);
    writeHostFile("drive_c/Drafts/install.xml", "<TarvoGroupInstallation><ProductDesc><Edition>Lite</Edition>"
                                                "</ProductDesc></TarvoGroupInstallation>");
    ASSERT_EQ(lookUp("Draft", "TarvoGroupInstallation/ProductDesc/Edition"), nullptr) << errorText();
    EXPECT_EQ(text(), "Lite");
}

TEST_F(AppXmlData, FirstLineStartingWithABlankKeepsIt) {
    registerApplication("Spaced", " C:\\Program Files\\Viewer\\install.xml\r\n");
    ASSERT_NE(lookUp("Spaced", "TarvoGroupInstallation/ProductDesc/Edition"), nullptr);
    EXPECT_NE(errorText().find("Could not open file  C:\\Program Files\\Viewer\\install.xml for parsing."),
              std::string::npos)
        << errorText();
}

TEST_F(AppXmlData, SharedHandleSurvivesTheTemporaryUninstaller) {
    ASSERT_EQ(lookUp("Tarvo Viewer", "TarvoGroupInstallation/ProductDesc/Edition"), nullptr);
    AppXMLDataCache* cache = installer_.appXMLData().cache();
    {
        FakeSystemInstaller uninstaller;
        uninstaller.appXMLData().shareFrom(installer_.appXMLData());
        EXPECT_EQ(*installer_.appXMLData().useCount(), 2u);
        PString* value = nullptr;
        KUtils::ErrorRecord* error = nullptr;
        EXPECT_EQ(uninstaller.getAppXMLData(error, "Tarvo Viewer", "TarvoGroupInstallation/ProductDesc/Fullname", value), nullptr);
        EXPECT_STREQ(PString::text(value), "Tarvo Viewer");
        EXPECT_EQ(uninstaller.uninstallLookups, 0);  // answered from the shared cache
        PString::release(value);
    }
    EXPECT_EQ(installer_.appXMLData().cache(), cache);
    EXPECT_EQ(*installer_.appXMLData().useCount(), 1u);
    EXPECT_EQ(cachedDocuments(), 1u);
}

TEST_F(AppXmlData, DefaultValueReadsTheOtherApplicationsDescription) {
    describeDefaults("<Value Name='Edition' DataType='install_xml_data' AppName='Tarvo Viewer' Default='basic'>"
                     "TarvoGroupInstallation/ProductDesc/Edition</Value>"
                     "<Value Name='Missing' DataType='install_xml_data' AppName='Tarvo Viewer' Default='basic'>"
                     "TarvoGroupInstallation/ProductDesc/Nothing</Value>"
                     "<Value Name='Absent' DataType='install_xml_data' AppName='Nobody' Default='basic'>"
                     "TarvoGroupInstallation/ProductDesc/Edition</Value>");
    ASSERT_EQ(installer_.readDefValues(installer_.description()), 0);
    EXPECT_EQ(value("Edition"), "Pro");
    EXPECT_EQ(value("Missing"), "basic");
    EXPECT_EQ(value("Absent"), "basic");
    EXPECT_TRUE(log_.has("WARNING: Failed extracting data from application XML: [Installer::getAppXMLData] -1: Could "
                         "not find the requested data in the installation XML file (TarvoGroupInstallation/ProductDesc/Nothing)"));
}

} // namespace
