/*
 * Reads the user's proxy values from the registry into one process-wide cache and hands out copies
 * of it. getSystemProxySettings holds the cache's mutex over both the load and the copy.
 * loadProxySettings opens the key and checks the switch, and only then lets readProxyServer and
 * readProxyOverride fill in the texts.
 */
#include "core/ProxySettings.h"

#include <cstring>
#include <mutex>

#include "core/RegistryKey.h"
#include "core/TextFunctions.h"

namespace KUtils {

namespace {

// The mutex guards both `loaded` and `settings`.
struct ProxyCache {
    std::mutex lock;
    bool loaded = false;
    ProxySettings settings;
};

ProxyCache& proxyCache() {
    static ProxyCache cache;
    return cache;
}

// The text of a string value of an open key; null when it cannot be read as one (the reason is dropped).
PString* readText(const RegistryKey& key, const char* name) {
    RegistryValue value;
    ErrorRecord* error = nullptr;
    PString* text = nullptr;
    // A failed read leaves nothing but a null text, so callers treat a missing value like an empty
    // one.
    if (readRegistryValue(error, key, name, value))
        releaseError(error);
    else
        getRegistryString(value, text);
    return text;
}

bool isEmpty(const PString* text) {
    return !PString::text(text) || !*PString::text(text);
}

void setProxy(PString*& slot, const char* server) {
    PString* url = PString::concat2("http://", server);
    PString::moveAssign(slot, url);
}

// "http=host:80;https=host:443;ftp=host:21": each protocol's server.
void readProxyList(ProxySettings& settings, const char* servers) {
    PStringPairArray items(16);
    tokenizeInto(servers, items, ";", '=');
    // For "http=a:80;socks=b:1080" only httpProxy is set: the second item has both parts but
    // matches no branch.
    for (const PStringPair& item : items) {
        const char* protocol = PString::text(item.first);
        if (!protocol || isEmpty(item.second))
            continue;
        const char* server = PString::text(item.second);
        if (std::strcmp(protocol, "http") == 0)
            setProxy(settings.httpProxy, server);
        else if (std::strcmp(protocol, "https") == 0)
            setProxy(settings.httpsProxy, server);
        else if (std::strcmp(protocol, "ftp") == 0)
            setProxy(settings.ftpProxy, server);
    }
}

void readProxyServer(ProxySettings& settings, const RegistryKey& key) {
    PString* servers = readText(key, "ProxyServer");
    const char* text = PString::text(servers);
    if (isEmpty(servers)) {
        // Nothing to use.
    } else if (!std::strchr(text, ';') && !std::strchr(text, '=')) {
        // A single server is turned into a URL once; the other two slots share that text.
        setProxy(settings.httpProxy, text);
        PString::copyHandle(settings.httpsProxy, settings.httpProxy);
        PString::copyHandle(settings.ftpProxy, settings.httpProxy);
    } else {
        readProxyList(settings, text);
    }
    PString::release(servers);
}

void readProxyOverride(ProxySettings& settings, const RegistryKey& key) {
    PString* bypass = readText(key, "ProxyOverride");
    if (!isEmpty(bypass)) {
        // The list is split from the text before the handle is passed on to bypassText.
        splitInto(PString::text(bypass), ';', settings.bypassList);
        PString::moveAssign(settings.bypassText, bypass);
    }
    PString::release(bypass);
}

// Fills the cleared settings from the registry; the chain of a failed step, or null.
ErrorRecord* loadProxySettings(ErrorRecord*& errorOut, ProxySettings& settings) {
    const RegistryKey currentUser(Platform::RegistryRoot::CurrentUser);
    RegistryKey key;
    if (key.open(errorOut, currentUser, kInternetSettingsKey, RegistryKey::kRead))
        return errorOut;
    RegistryValue enable;
    if (readRegistryValue(errorOut, key, "ProxyEnable", enable))
        return errorOut;
    uint32_t enabled = 0;
    // The settings are still cleared at this point, so a server left in the registry stays out of
    // the result while the switch is off.
    if (getRegistryDword(enable, enabled) != 0 || enabled == 0)
        return nullptr;
    // Set before the server is read, so `enabled` can be 1 with a null httpProxy, for instance
    // when ProxyServer is empty or lists only ftp. Users have to test both.
    settings.enabled = 1;
    readProxyServer(settings, key);
    readProxyOverride(settings, key);
    return nullptr;
}

} // namespace

ProxySettings::~ProxySettings() {
    clear();
}

void ProxySettings::clear() {
    enabled = 0;
    PString::release(httpProxy);
    PString::release(httpsProxy);
    PString::release(ftpProxy);
    PString::release(bypassText);
    bypassList.destroyItems();
}

void ProxySettings::copyFrom(const ProxySettings& other) {
    // Without this test a self-copy would empty the list it is about to read.
    if (this == &other)
        return;
    enabled = other.enabled;
    PString::copyHandle(httpProxy, other.httpProxy);
    PString::copyHandle(httpsProxy, other.httpsProxy);
    PString::copyHandle(ftpProxy, other.ftpProxy);
    PString::copyHandle(bypassText, other.bypassText);
    bypassList.destroyItems();
    if (other.bypassList.count > 0 && bypassList.setCount(other.bypassList.count)) {
        for (int32_t i = 0; i < other.bypassList.count; ++i)
            PString::copyHandle(bypassList[i], other.bypassList[i]);
    }
}

ErrorRecord* getSystemProxySettings(ErrorRecord*& errorOut, ProxySettings& settingsOut, bool refresh) {
    releaseError(errorOut);
    ProxyCache& cache = proxyCache();
    std::lock_guard guard(cache.lock);
    if (!cache.loaded || refresh) {
        // Marked before the read, so a failed load is cached as well: later calls without
        // `refresh` get cleared settings and no error until somebody asks for a refresh.
        cache.loaded = true;
        cache.settings.clear();
        loadProxySettings(errorOut, cache.settings);
    }
    // Copied while the lock is held, so that another thread's refresh cannot clear the cached
    // texts halfway through.
    settingsOut.copyFrom(cache.settings);
    return errorOut;
}

} // namespace KUtils
