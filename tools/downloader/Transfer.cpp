#include "tools/downloader/Transfer.h"

#include <curl/curl.h>

#include <memory>

#include "core/DownloaderInterface.h"

namespace {

struct TransferState {
    const TransferSink* sink;
    const StopRequest* stopRequested;
    std::string* error;
    bool sinkRefused = false;
    bool stopped = false;
};

size_t receive(char* bytes, size_t size, size_t count, void* context) {
    auto* state = static_cast<TransferState*>(context);
    if (!(*state->sink)(bytes, size * count)) {
        state->sinkRefused = true;
        return 0;  // fewer bytes than given: the transfer ends with a write error
    }
    return size * count;
}

int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(context);
    if ((*state->stopRequested)()) {
        state->stopped = true;
        return 1;
    }
    return 0;
}

void applyProxy(CURL* handle, const TransferSettings& settings) {
    if (settings.proxyMode == kProxyGiven && !settings.proxy.empty())
        curl_easy_setopt(handle, CURLOPT_PROXY, settings.proxy.c_str());
    else if (settings.proxyMode == kProxyNone)
        curl_easy_setopt(handle, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
}

} // namespace

std::string encodeUrlPath(const std::string& path) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 15];
        }
    }
    return encoded;
}

TransferResult fetchUrl(const std::string& url, const TransferSettings& settings, const TransferSink& sink,
                        const StopRequest& stopRequested, std::string& error) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) {
        error = "Could not start a transfer of " + url;
        return TransferResult::Failed;
    }
    TransferState state{&sink, &stopRequested, &error};
    char curlError[CURL_ERROR_SIZE] = {};
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A transfer that moves nothing for a minute has failed.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    applyProxy(curl, settings);
    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK)
        return TransferResult::Done;
    if (state.stopped)
        return TransferResult::Aborted;
    if (!state.sinkRefused)
        error = "Could not download " + url + ": " + (curlError[0] ? curlError : curl_easy_strerror(result));
    return TransferResult::Failed;
}
