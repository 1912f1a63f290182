// One HTTP(S) transfer of the downloader: a URL fetched through the request's proxy, its bytes handed to a
// sink as they arrive, stopped when the caller says so. Only http and https are spoken, redirects
// included; TLS peers are verified; an HTTP error status fails the transfer.
//
//   TransferSettings settings{kProxyNone, ""};
//   std::string error;
//   TransferResult result = fetchUrl("http://127.0.0.1:8080/manifest.txt", settings,
//       [&](const char* bytes, size_t count) { text.append(bytes, count); return true; },
//       [&] { return callback->isAborted() != 0; }, error);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct TransferSettings {
    uint32_t proxyMode = 1;  // DownloadRequest's proxy modes (core/DownloaderInterface.h)
    std::string proxy;
};

enum class TransferResult { Done, Failed, Aborted };

// The sink answers false to stop the transfer as failed (it sets `error` itself then); `stopRequested` is
// asked at least once a second while the transfer runs, stalled or not.
using TransferSink = std::function<bool(const char* bytes, size_t count)>;
using StopRequest = std::function<bool()>;

TransferResult fetchUrl(const std::string& url, const TransferSettings& settings, const TransferSink& sink,
                        const StopRequest& stopRequested, std::string& error);

// The URL with each byte outside the unreserved set and '/' percent-encoded.
std::string encodeUrlPath(const std::string& path);
