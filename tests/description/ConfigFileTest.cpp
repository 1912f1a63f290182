// Writing the configuration file of default values and reading it back as a later run does.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/description/DefaultValuesTestSupport.h"

namespace {

class ConfigFile : public DefaultValuesFixture {
protected:
    void SetUp() override {
        DefaultValuesFixture::SetUp();
        std::filesystem::create_directories(host("drive_c/Setup"));
    }
};

TEST_F(ConfigFile, RoundTripKeepsLongAndSpecialValues) {
    const std::string longValue(kVariableValueSize - 1, 'L');
    const std::string special = "a < b & c > \"d\" 'e' [NOT_A_VARIABLE] $NOPE";
    VariableManager& variables = *installer_.getVariableManager();
    variables.setValue("Long", longValue.c_str());
    variables.setValue("Special", special.c_str());
    variables.setValue("Empty", "");
    ASSERT_EQ(installer_.writeConfigFile("C:\\Setup\\config.xml"), 0);

    FakeSystemInstaller later;
    CapturingConsole laterLog;
    later.setLogSink(&laterLog, 0);
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(later.getVariableManager()->init(error, "HostInstallation", &later, &laterLog), nullptr);
    later.description().parseTextStrict(error, "<TarvoGroupInstallation><DefValues/></TarvoGroupInstallation>", -1,
                                        PXML::kAllChecks);
    ASSERT_EQ(error, nullptr);
    later.setConfigFilePath("C:\\Setup\\config.xml");
    ASSERT_EQ(later.initDefaultValues(), 0);

    char buffer[kVariableValueSize] = {};
    later.getVariableManager()->getValue("Long", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), longValue);
    later.getVariableManager()->getValue("Special", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), special);
    EXPECT_EQ(later.getVariableManager()->getValue("Empty", buffer, sizeof buffer), kVariableFoundStored);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ConfigFile, WritesEveryIncludedVariableAsAValueOfKindValue) {
    VariableManager& variables = *installer_.getVariableManager();
    variables.setValue("INSTALLDIR", "C:\\Apps\\Viewer");
    variables.setValue("Secret", "x");
    variables.setValue("LogOnly", "y");
    installer_.addExcludedVariable("Secret", kExcludeFromConfigFile);
    installer_.addExcludedVariable("LogOnly", kExcludeFromActionLog);
    ASSERT_EQ(installer_.writeConfigFile("C:\\Setup\\config.xml"), 0);

    PXML written;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(written.ParseFileStrict(error, "C:\\Setup\\config.xml", PXML::kAllChecks), nullptr);
    EXPECT_EQ(written.findChildPath(-1, "TarvoGroupInstallation/DefValues"), 1);
    std::map<std::string, std::string> values;
    for (int32_t tag = written.findNextTagByName("Value", -1); tag >= 0; tag = written.findNextTagByName("Value", tag)) {
        EXPECT_STREQ(written.getAttribute(tag, "DataType"), "value");
        values[written.getAttribute(tag, "Name")] = written.tags[tag].text;
    }
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"INSTALLDIR", "C:\\Apps\\Viewer"}, {"LogOnly", "y"}}));
    EXPECT_FALSE(hostExists("drive_c/Setup/config.xml.partial"));
}

TEST_F(ConfigFile, FailedWriteLeavesTheEarlierFile) {
    writeHostFile("drive_c/Setup/config.xml", "earlier");
    installer_.getVariableManager()->setValue("A", "1");
    EXPECT_EQ(installer_.writeConfigFile("C:\\Missing\\config.xml"), -1);
    EXPECT_EQ(installer_.writeConfigFile(nullptr), -1);
    EXPECT_EQ(readHostFile("drive_c/Setup/config.xml"), "earlier");
}

TEST_F(ConfigFile, ReplacesAnEarlierFile) {
    writeHostFile("drive_c/Setup/config.xml", "earlier");
    installer_.getVariableManager()->setValue("A", "1");
    ASSERT_EQ(installer_.writeConfigFile("C:\\Setup\\config.xml"), 0);
    EXPECT_NE(readHostFile("drive_c/Setup/config.xml").find("<Value Name=\"A\" DataType=\"value\">1</Value>"),
              std::string::npos)
        << readHostFile("drive_c/Setup/config.xml");
}

} // namespace
