#include "console/UserInput.h"

#include <cstdio>
#include <cctype>
#include <cstring>


namespace ConsoleInterface {

namespace {

constexpr size_t kChoiceAnswerLength = 127;
constexpr size_t kListAnswerLength = 15;
constexpr size_t kEnterAnswerLength = 4;

void copyCut(char* buffer, size_t size, const char* text) {
    if (size == 0)
        return;
    std::snprintf(buffer, size, "%s", text ? text : "");
}

bool equalIgnoringCase(const std::string& answer, const char* text) {
    if (answer.size() != std::strlen(text))
        return false;
    for (size_t i = 0; i < answer.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(answer[i])) != std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Whether `answer` names `text` in the given match mode.
bool answers(const std::string& answer, const char* text, int32_t matchMode, int32_t prefix) {
    if (matchMode == 0)
        return equalIgnoringCase(answer, text);
    if (matchMode != 1)
        return false;
    if (prefix == 0)
        return answer == text;
    return std::strncmp(text, answer.c_str(), answer.size()) == 0;
}

} // namespace

User::User(bool uninstall, ConsoleStreams& console) : uninstall_(uninstall), console_(console) {}

bool User::readAnswer(std::string& answer, size_t maxLength, bool echo) {
    answer.clear();
    if (isCancelled())
        return false;
    if (console_.readLine(answer, echo) != 0 || isCancelled()) {
        // The input is gone: nobody can answer any more, which ends the run as a cancel would.
        cancelled_.store(1);
        answer.clear();
        return false;
    }
    if (answer.size() > maxLength)
        answer.resize(maxLength);
    return true;
}

bool User::getText(const char* prompt, char* buffer, size_t size, const char* defaultText,
                   const char* alternativeText, bool echo) {
    if (!buffer || size == 0)
        return false;
    const char* shown = defaultText && *defaultText ? defaultText : alternativeText;
    // A blank after the colon keeps what the person types apart from the prompt.
    if (shown && *shown)
        console_.print("%s [%s]: ", prompt ? prompt : "", shown);
    else
        console_.print("%s: ", prompt ? prompt : "");
    std::string answer;
    const bool answered = readAnswer(answer, size - 1, echo);
    if (!echo)
        console_.write("\n");
    copyCut(buffer, size, answer.c_str());
    if (answered && answer.empty())
        copyCut(buffer, size, shown);
    return answered;
}

int32_t User::askChoice(const char* prompt, int32_t defaultIndex, const char* first, const char* second,
                        int32_t matchMode, int32_t prefix) {
    const char* layout = defaultIndex == 0 ? "[%s] or %s" : defaultIndex == 1 ? "%s or [%s]" : "%s or %s";
    console_.print("%s (", prompt ? prompt : "");
    console_.print(layout, first, second);
    console_.write("): ");
    std::string answer;
    for (;;) {
        if (!readAnswer(answer, kChoiceAnswerLength, true))
            return -1;
        if (answer.empty()) {
            if (defaultIndex == 0 || defaultIndex == 1)
                return defaultIndex;
            continue;
        }
        const bool isFirst = answers(answer, first, matchMode, prefix);
        const bool isSecond = answers(answer, second, matchMode, prefix);
        if (isFirst != isSecond)
            return isFirst ? 0 : 1;
        console_.print("Please, answer with %s or %s: ", first, second);
    }
}

int32_t User::askList(const char* prompt, int32_t defaultIndex, const PStringArray& options, const uint8_t* enabled) {
    const int32_t count = options.count;
    auto isEnabled = [&](int32_t index) { return !enabled || enabled[index] != 0; };
    if (defaultIndex < 0 || defaultIndex >= count || !isEnabled(defaultIndex))
        defaultIndex = -1;
    console_.print("%s\n", prompt ? prompt : "");
    for (int32_t i = 0; i < count; ++i)
        console_.print("  %d) %s\n", i + 1, PString::text(options[i]) ? PString::text(options[i]) : "");
    std::string answer;
    for (;;) {
        console_.print("Enter your choice [1-%d", count);
        if (defaultIndex >= 0)
            console_.print(", default is %d", defaultIndex + 1);
        console_.write("]: ");
        if (!readAnswer(answer, kListAnswerLength, true))
            return -1;
        if (answer.empty()) {
            if (defaultIndex >= 0)
                return defaultIndex;
            continue;
        }
        int number = 0;
        if (std::sscanf(answer.c_str(), "%d", &number) == 1 && number >= 1 && number <= count) {
            if (isEnabled(number - 1))
                return number - 1;
            console_.print("Choice %d is disabled, choose something else!\n", number);
            continue;
        }
        console_.print("Please, answer with a number (1 to %d)\n", count);
    }
}

void User::showInformation(const char* text) {
    console_.print("%s\nPress Enter to continue...", text ? text : "");
    std::string answer;
    readAnswer(answer, kEnterAnswerLength, true);
}

void User::waitForEnter(const char* prompt) {
    console_.print("%s", prompt ? prompt : "");
    std::string answer;
    readAnswer(answer, kEnterAnswerLength, true);
}

bool User::finish(bool hasErrors) {
    (void)hasErrors;
    if (finished_ == 0 && !uninstall_) {
        finished_ = 1;
        console_.write("");
    }
    return true;
}

void User::cancel() {
    cancelled_.store(1);
    console_.closeInput();
}

} // namespace ConsoleInterface
