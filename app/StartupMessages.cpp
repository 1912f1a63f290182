#include "app/StartupMessages.h"

#include <cstdio>

#include "platform/Console.h"

std::string formatErrorMessage(const KUtils::ErrorRecord* chain, bool withSources) {
    std::string text;
    for (const KUtils::ErrorRecord* record = chain; record; record = record->next) {
        if (!text.empty())
            text += "\r\n";
        if (withSources) {
            char prefix[256];
            std::snprintf(prefix, sizeof prefix, "[%s] (%d): ", record->source ? record->source : "<unknown>",
                          record->code);
            text += prefix;
        }
        text += record->message;
    }
    return text;
}

void showStartupError(const char* text, bool) {
    // Through the platform's console, which a windowed program connects to its caller's console.
    Platform::writeConsole(Platform::StandardStream::Error, std::string(text ? text : "") + "\n");
}
