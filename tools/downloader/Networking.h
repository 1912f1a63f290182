// The networking library (tarvo_networking): starts and stops the process's HTTP(S) stack (libcurl's global
// state) for the downloader library, which is linked against it and forwards its interface's network
// operations here. The installer loads this library first, from the downloader's own folder.
//
//   void* network = tarvo_networking_start();
//   char reason[512] = {};
//   if (tarvo_networking_status(network, sizeof reason, reason) != 0) ...   // reason names the failure
//   tarvo_networking_stop(network);
#pragma once

#include <cstdint>

#define TARVO_NETWORKING_EXPORT extern "C" __attribute__((visibility("default")))

TARVO_NETWORKING_EXPORT void* tarvo_networking_start();
// 0 when the stack started; otherwise its code, and the reason in `buffer` (NUL-terminated, cut to size).
TARVO_NETWORKING_EXPORT int32_t tarvo_networking_status(void* network, uint32_t size, char* buffer);
TARVO_NETWORKING_EXPORT void tarvo_networking_stop(void* network);
