// The predefined variables that read the machine's settings: the user's proxy servers and the shell
// folders. Results as getPredefinedVariable gives them (1 answered, 2 not to be had).
#pragma once

#include <cstdint>

class PConsole;

enum class ProxyKind { Http, Https };

// OS_HTTP_PROXY / OS_HTTPS_PROXY: the proxy address when the user's proxy is on, else empty; always 1. A
// failure to read the settings is logged.
int32_t answerProxy(ProxyKind kind, char* out, int32_t outSize, PConsole* log);

// SHELL/name: the system folder of that name; 2 (logged) when it is unknown or cannot be had.
int32_t answerShellFolder(const char* folderName, char* out, int32_t outSize, PConsole* log);
