#include "tools/downloader/Networking.h"

#include <curl/curl.h>

#include <cstdio>
#include <new>

namespace {

struct Network {
    CURLcode started = CURLE_FAILED_INIT;
};

} // namespace

void* tarvo_networking_start() {
    auto* network = new (std::nothrow) Network;
    if (network)
        network->started = curl_global_init(CURL_GLOBAL_DEFAULT);
    return network;
}

int32_t tarvo_networking_status(void* network, uint32_t size, char* buffer) {
    const char* reason = nullptr;
    int32_t code = 0;
    const auto* state = static_cast<const Network*>(network);
    if (!state) {
        code = CURLE_OUT_OF_MEMORY;
        reason = "The network could not be started: out of memory";
    } else if (state->started != CURLE_OK) {
        code = state->started;
        reason = curl_easy_strerror(state->started);
    } else if (const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
               !version || !version->protocols) {
        code = CURLE_UNSUPPORTED_PROTOCOL;
        reason = "The network library supports no protocol";
    }
    if (reason && buffer && size > 0)
        std::snprintf(buffer, size, "%s", reason);
    return code;
}

void tarvo_networking_stop(void* network) {
    auto* state = static_cast<Network*>(network);
    if (state && state->started == CURLE_OK)
        curl_global_cleanup();
    delete state;
}
