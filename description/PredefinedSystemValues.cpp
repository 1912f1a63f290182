/*
 * Answers two kinds of predefined variable from the machine's settings and writes the value into
 * the caller's buffer. Both functions collect failures in a local error record, log a warning if
 * there is a log, and release what they obtained before returning. They differ in the result: a
 * proxy lookup counts as answered even when it fails, while a folder that cannot be had gives 2.
 */
#include "description/PredefinedSystemValues.h"

#include "core/ErrorChain.h"
#include "core/PConsole.h"
#include "core/PString.h"
#include "core/ProxySettings.h"
#include "core/SystemDirectories.h"
#include "description/VariableText.h"

int32_t answerProxy(ProxyKind kind, char* out, int32_t outSize, PConsole* log) {
    // Emptied first, so a failed read or a proxy that is off leaves an empty text behind.
    copyTextCut(out, outSize, "");
    KUtils::ErrorRecord* error = nullptr;
    KUtils::ProxySettings settings;
    KUtils::getSystemProxySettings(error, settings, false);
    if (error) {
        if (log) {
            PString* text = KUtils::getErrorText(error);
            log->print("WARNING: Failed to obtain system proxy settings: ErrorCode(%d): %s", KUtils::getErrorCode(error),
                       PString::text(text));
            PString::release(text);
        }
        KUtils::releaseError(error);
        return 1;
    }
    // Borrowed from settings, so it is not released here.
    const PString* proxy = kind == ProxyKind::Https ? settings.httpsProxy : settings.httpProxy;
    if (settings.enabled && PString::text(proxy) && *PString::text(proxy))
        copyTextCut(out, outSize, PString::text(proxy));
    return 1;
}

int32_t answerShellFolder(const char* folderName, char* out, int32_t outSize, PConsole* log) {
    KUtils::ErrorRecord* error = nullptr;
    PString* path = nullptr;
    SystemDirsCollection::getIdTable().getDirectory(error, folderName, path, 0);
    // Points into path, which therefore has to outlive the copy below.
    const char* folder = PString::text(path);
    int32_t result = 1;
    if (!error && folder && *folder) {
        copyTextCut(out, outSize, folder);
    } else {
        if (log) {
            PString* text = error ? KUtils::getErrorText(error) : nullptr;
            log->print("WARNING: Could not obtain system directory %s : %s", folderName,
                       PString::text(text) ? PString::text(text) : "<Unknown>");
            PString::release(text);
        }
        // No error but an empty folder also ends here, logged as <Unknown>.
        result = 2;
    }
    KUtils::releaseError(error);
    PString::release(path);
    return result;
}
