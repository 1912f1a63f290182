// InputProvider: where the console interface and its fields take their answers. The interactive kind
// asks the person at the console; the automated kind accepts every default (the configuration file of
// default values has set the variables before the dialogs run). The console interface implements the
// kinds; GenericUI::createInputProvider chooses one by its mode text and owns it.
//
//   char path[1560];
//   if (!provider->getText("Installation folder", path, sizeof path, current, nullptr, true)) ... // cancelled
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/PString.h"

class InputProvider {
public:
    virtual ~InputProvider() = default;

    // Prepares the provider (the automated kind checks its configuration file); false when it cannot work.
    virtual bool init() = 0;
    // A text into `buffer` (`size` bytes), `defaultText` offered; false when cancelled.
    virtual bool getText(const char* prompt, char* buffer, size_t size, const char* defaultText,
                         const char* alternativeText, bool echo) = 0;
    // 0 for the first text, 1 for the second, -1 when cancelled. Match mode 0 compares without case; mode 1
    // exactly, or with `prefix` set lets an answer be the start of a text ("O" for "OK").
    virtual int32_t askChoice(const char* prompt, int32_t defaultIndex, const char* first, const char* second,
                              int32_t matchMode, int32_t prefix) = 0;
    // The chosen index of `options` (one enabled byte per option), or -1.
    virtual int32_t askList(const char* prompt, int32_t defaultIndex, const PStringArray& options,
                            const uint8_t* enabled) = 0;
    virtual void showInformation(const char* text) = 0;
    virtual void waitForEnter(const char* prompt) { (void)prompt; }
    // The end of the run; `hasErrors` when it failed.
    virtual bool finish(bool hasErrors) = 0;
    // Ends a pending question (the console control handler's thread may call it).
    virtual void cancel() {}
    // True when the provider answers by itself (nobody is asked).
    virtual bool isUnattended() const { return false; }

protected:
    InputProvider() = default;
};
