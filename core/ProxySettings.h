// The system proxy settings of the current user, as the Internet Settings key of HKEY_CURRENT_USER keeps
// them (ProxyEnable, ProxyServer, ProxyOverride): read on the first call, then served from a process-wide
// cache until a caller asks for a refresh. The predefined variables OS_HTTP_PROXY and OS_HTTPS_PROXY and the
// material-library download take their proxies from here.
//
//   KUtils::ProxySettings proxy;
//   KUtils::ErrorRecord* error = nullptr;
//   if (!KUtils::getSystemProxySettings(error, proxy, false) && proxy.enabled && proxy.httpProxy)
//       use(PString::text(proxy.httpProxy));   // "http://proxy.example:8080"
#pragma once

#include <cstdint>

#include "core/ErrorChain.h"
#include "core/PString.h"

namespace KUtils {

// Where the settings live, below HKEY_CURRENT_USER.
inline constexpr const char* kInternetSettingsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

struct ProxySettings {
    uint32_t enabled = 0;          // 1 when the user's proxy is switched on
    PString* httpProxy = nullptr;  // "http://" and the server as the registry gives it (host:port), or null
    PString* httpsProxy = nullptr; // the same form, also "http://"
    PString* ftpProxy = nullptr;   // the same form, also "http://"
    PString* bypassText = nullptr; // ProxyOverride as written, or null
    PStringArray bypassList{100};  // its entries between ';'

    ProxySettings() = default;
    ~ProxySettings();
    ProxySettings(const ProxySettings&) = delete;
    ProxySettings& operator=(const ProxySettings&) = delete;

    // Disabled, every text released, the list emptied.
    void clear();
    // Takes the other's values; the texts are shared (counted once more).
    void copyFrom(const ProxySettings& other);
};

// Fills `settingsOut` from the cache, reading the registry first when the cache is not loaded yet or
// `refresh` is set. A ProxyServer of one server (no ';' and no '=') serves all three protocols; otherwise
// it is read as "protocol=server" items between ';' (http, https and ftp; others are ignored; a later item
// replaces an earlier one). A failure to open the key or to read ProxyEnable is returned as that step's
// chain (also left in `errorOut`, whose previous chain is released) and is reported only by the call that
// loaded the cache; `settingsOut` is filled in every case. A ProxyEnable that is no REG_DWORD, or is 0,
// means no proxy, without an error. Safe from several threads.
ErrorRecord* getSystemProxySettings(ErrorRecord*& errorOut, ProxySettings& settingsOut, bool refresh);

} // namespace KUtils
