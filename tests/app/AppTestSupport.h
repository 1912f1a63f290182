// Helpers of the application-control tests: a parameter list made from argument texts, and an interface
// that records the messages it is asked to show and the result stored.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/HeadlessUI.h"
#include "core/CmdParamList.h"

// The tokenised command line of `arguments` (without the program path).
inline void parseArguments(CmdParamList& list, std::initializer_list<const char*> arguments) {
    PStringArray texts(CmdParamList::kGrowthStep);
    for (const char* argument : arguments) {
        texts.setCount(texts.count + 1);
        PString::assign(texts[texts.count - 1], argument);
    }
    ASSERT_EQ(list.parse(texts), 0);
}

struct ShownMessage {
    std::string text;
    std::string title;  // "<none>" for a null title
    int32_t kind;
    uint32_t flags;
};

class RecordingUI : public HeadlessUI {
public:
    RecordingUI() : HeadlessUI(0, 0) {}

    void showMessage(const char* message, const char* title, int32_t kind, uint32_t flags) override {
        messages.push_back({message ? message : "", title ? title : "<none>", kind, flags});
    }

    std::vector<ShownMessage> messages;
};
