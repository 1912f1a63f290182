// ConsoleInterface::User: the input provider that asks the person at the console. It prints each prompt,
// reads the answer from standard input and asks again until the answer is one it can take. A cancel
// (Ctrl+C through the console interface) or the end of the input ends every pending and later question
// as cancelled, so that a run whose input is gone winds down instead of asking forever.
//
//   ConsoleInterface::User user(false, ConsoleStreams::standard());
//   const int32_t choice = user.askChoice("Install the plug-ins?", 0, "yes", "no", 0, 0);  // -1: cancelled
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/InputProvider.h"
#include "console/ConsoleStreams.h"

namespace ConsoleInterface {

class User : public InputProvider {
public:
    User(bool uninstall, ConsoleStreams& console);

    bool init() override { return true; }
    bool getText(const char* prompt, char* buffer, size_t size, const char* defaultText, const char* alternativeText,
                 bool echo) override;
    int32_t askChoice(const char* prompt, int32_t defaultIndex, const char* first, const char* second,
                      int32_t matchMode, int32_t prefix) override;
    int32_t askList(const char* prompt, int32_t defaultIndex, const PStringArray& options,
                    const uint8_t* enabled) override;
    void showInformation(const char* text) override;
    void waitForEnter(const char* prompt) override;
    bool finish(bool hasErrors) override;
    void cancel() override;

    bool isCancelled() const { return cancelled_.load() != 0; }

private:
    // One answer of at most `maxLength` bytes; false when cancelled. The end of the input is a cancel.
    bool readAnswer(std::string& answer, size_t maxLength, bool echo);

    bool uninstall_;
    int32_t finished_ = 0;
    std::atomic<int32_t> cancelled_{0};
    ConsoleStreams& console_;
};

} // namespace ConsoleInterface
