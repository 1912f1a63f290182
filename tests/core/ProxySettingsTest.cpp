/*
 * Checks how getSystemProxySettings turns the current user's Internet Settings registry values
 * into proxy addresses and a bypass list. The fixture writes the values to a test registry and
 * then reads them back through the function under test. Results are kept in a cache for the whole
 * process, so refresh passes true to force a new load; passing false returns what the last load
 * stored. A failed load reports its error chain to the call that caused it and leaves the proxy
 * switched off in the cache.
 */
#include "core/ProxySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/RegistryKeyTestSupport.h"

namespace {

using namespace RegistryKeyTesting;
using KUtils::ErrorRecord;
using KUtils::ProxySettings;

std::string textOf(const PString* handle) {
    return PString::text(handle) ? PString::text(handle) : "<null>";
}

std::vector<std::string> bypassOf(const ProxySettings& settings) {
    std::vector<std::string> entries;
    // Copies the entries into std::string, so the result stays valid after the settings are
    // refilled.
    for (const PString* entry : settings.bypassList)
        entries.push_back(textOf(entry));
    return entries;
}

// The cache is shared by the whole process, so every test here reads with a refresh first.
class SystemProxySettings : public RegistryMachine {
protected:
    void setProxy(uint32_t enabled, const char* server, const char* bypass = nullptr) {
        setUserValue(KUtils::kInternetSettingsKey, "ProxyEnable", Platform::kRegDword,
                     Platform::registryDword(enabled));
        // A null server or bypass leaves the value already in the registry untouched; it does not
        // delete it. An empty string is written as an empty value.
        if (server)
            setUserValue(KUtils::kInternetSettingsKey, "ProxyServer", Platform::kRegSz,
                         Platform::registryString(server));
        if (bypass)
            setUserValue(KUtils::kInternetSettingsKey, "ProxyOverride", Platform::kRegSz,
                         Platform::registryString(bypass));
    }

    // Reads with a refresh; the chain's text, empty when there is none.
    std::string refresh(ProxySettings& settings) {
        // Starts as null for every read, so a chain left here can only come from this call.
        ErrorRecord* error = nullptr;
        KUtils::getSystemProxySettings(error, settings, true);
        return error ? takeErrorText(error) : "";
    }

    Platform::RegKey internetSettings() {
        return createKey(Platform::RegistryRoot::CurrentUser, KUtils::kInternetSettingsKey);
    }
};

TEST_F(SystemProxySettings, ANewMachineHasNoProxy) {
    // Server and bypass are both present, yet with ProxyEnable at 0 neither reaches the settings.
    setProxy(0, "proxy.example:8080", "<local>");
    ProxySettings settings;
    EXPECT_EQ(refresh(settings), "");
    EXPECT_EQ(settings.enabled, 0u);
    EXPECT_EQ(settings.httpProxy, nullptr);
    EXPECT_EQ(settings.httpsProxy, nullptr);
    EXPECT_EQ(settings.ftpProxy, nullptr);
    EXPECT_EQ(settings.bypassText, nullptr);
    EXPECT_EQ(settings.bypassList.count, 0);
}

TEST_F(SystemProxySettings, ProxyServerTextsGiveTheProxyOfEachProtocol) {
    struct Case {
        const char* server;
        const char* http;
        const char* https;
        const char* ftp;
    } cases[] = {
        {"proxy.example:8080", "http://proxy.example:8080", "http://proxy.example:8080",
         "http://proxy.example:8080"},
        {"http=web:80;https=secure:443", "http://web:80", "http://secure:443", "<null>"},
        {"socks=sock:1080;ftp=files:21;http=", "<null>", "<null>", "http://files:21"},
        {"http=first:1;http=second:2;HTTPS=upper:3", "http://second:2", "<null>", "<null>"},
        // One protocol item alone is still an item, not a server for every protocol.
        {"https=secure:443", "<null>", "http://secure:443", "<null>"},
        {"", "<null>", "<null>", "<null>"},
    };
    for (const Case& test : cases) {
        setProxy(1, test.server);
        // New settings for each row, so a proxy left over from the row before cannot hide a
        // missing one.
        ProxySettings settings;
        EXPECT_EQ(refresh(settings), "") << test.server;
        EXPECT_EQ(settings.enabled, 1u) << test.server;
        EXPECT_EQ(textOf(settings.httpProxy), test.http) << test.server;
        EXPECT_EQ(textOf(settings.httpsProxy), test.https) << test.server;
        EXPECT_EQ(textOf(settings.ftpProxy), test.ftp) << test.server;
    }
}

TEST_F(SystemProxySettings, ProxyOverrideGivesTheTextAndItsEntries) {
    setProxy(1, "proxy:3128", "<local>;*.corp.example;10.*");
    ProxySettings settings;
    ASSERT_EQ(refresh(settings), "");
    EXPECT_EQ(textOf(settings.bypassText), "<local>;*.corp.example;10.*");
    // Entries keep their order and wildcards as written; only the semicolons are removed.
    EXPECT_EQ(bypassOf(settings), (std::vector<std::string>{"<local>", "*.corp.example", "10.*"}));
    EXPECT_EQ(settings.bypassList.growthStep, 100);

    // A second read empties the caller's list before filling it.
    ASSERT_EQ(refresh(settings), "");
    EXPECT_EQ(bypassOf(settings).size(), 3u);
}

TEST_F(SystemProxySettings, AProxyEnableThatIsNoNumberMeansNoProxy) {
    setProxy(1, "proxy:3128");
    // Replaces the number with the string "1". A value of the wrong type counts as switched off
    // and is not reported as an error.
    setUserValue(KUtils::kInternetSettingsKey, "ProxyEnable", Platform::kRegSz,
                 Platform::registryString("1"));
    ProxySettings settings;
    EXPECT_EQ(refresh(settings), "");
    EXPECT_EQ(settings.enabled, 0u);
    EXPECT_EQ(settings.httpProxy, nullptr);
}

TEST_F(SystemProxySettings, TheCacheServesUntilARefresh) {
    setProxy(1, "old:1");
    ProxySettings settings;
    ASSERT_EQ(refresh(settings), "");
    setProxy(1, "new:2");
    ErrorRecord* error = nullptr;
    // Without a refresh the changed registry is not read, so old:1 is still returned, and no error
    // is reported.
    EXPECT_EQ(KUtils::getSystemProxySettings(error, settings, false), nullptr);
    EXPECT_EQ(textOf(settings.httpProxy), "http://old:1");
    ASSERT_EQ(refresh(settings), "");
    EXPECT_EQ(textOf(settings.httpProxy), "http://new:2");
}

TEST_F(SystemProxySettings, AFailureIsReportedOnceByTheCallThatLoaded) {
    setProxy(1, "proxy:3128");
    // Removes just the one value. The key still opens, so the failure comes from the value query.
    ASSERT_EQ(store_->deleteValue(internetSettings(), "ProxyEnable"), Platform::kErrorSuccess);
    ProxySettings settings;
    EXPECT_EQ(refresh(settings),
              "[KUtils::readRegistryValue] 2: Error in registry value query of ProxyEnable "
              "((2) The system cannot find the file specified.)");
    EXPECT_EQ(settings.enabled, 0u);
    ErrorRecord* error = nullptr;
    // The failed load was cached as a switched-off proxy, so this call succeeds quietly and does
    // not repeat the error.
    EXPECT_EQ(KUtils::getSystemProxySettings(error, settings, false), nullptr);
    EXPECT_EQ(settings.enabled, 0u);

    // Now the key itself is gone, so the failure moves from reading a value to opening the key,
    // and the error names a different function.
    ASSERT_EQ(store_->deleteKey(Platform::RegKey::rootKey(Platform::RegistryRoot::CurrentUser),
                                KUtils::kInternetSettingsKey, Platform::RegistryView::Default),
              Platform::kErrorSuccess);
    EXPECT_EQ(refresh(settings), "[KUtils::RegistryKey::open] 2: Failed to open registry sub key: "
                                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
    EXPECT_EQ(settings.httpProxy, nullptr);
}

} // namespace
