// Helpers of the variable-store tests: a log console that keeps its lines, a predefined-variable
// callback answering from a map, and a fixture with a manager initialised with both.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/PConsole.h"
#include "description/PredefinedVariablesCallback.h"
#include "description/VariableManager.h"

class CapturingConsole : public PConsole {
public:
    CapturingConsole() { prefixFlags = 0; }

    void write(const char* bytes, size_t length) override {
        std::lock_guard guard(mutex_);
        text_.append(bytes, length);
    }

    std::vector<std::string> lines() const {
        std::lock_guard guard(mutex_);
        std::vector<std::string> result;
        for (size_t start = 0, end; (end = text_.find("\r\n", start)) != std::string::npos; start = end + 2)
            result.push_back(text_.substr(start, end - start));
        return result;
    }

    bool has(const std::string& line) const {
        for (const std::string& candidate : lines()) {
            if (candidate == line)
                return true;
        }
        return false;
    }

    void clear() {
        std::lock_guard guard(mutex_);
        text_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// Answers the names of its map (exact case) with result 1.
class FakePredefinedVariables : public PredefinedVariablesCallback {
public:
    std::map<std::string, std::string> values;

    int32_t getPredefinedValue(const char* name, char* out, int32_t outSize) override {
        const auto found = values.find(name);
        if (found == values.end())
            return 2;
        if (out && outSize >= 1) {
            const size_t length = std::min(found->second.size(), static_cast<size_t>(outSize - 1));
            std::memcpy(out, found->second.data(), length);
            out[length] = '\0';
        }
        return 1;
    }
};

class VariableTest : public ::testing::Test {
protected:
    void SetUp() override {
        KUtils::ErrorRecord* error = nullptr;
        variables.init(error, "HostInstallation", &predefined, &console);
        ASSERT_EQ(error, nullptr);
    }

    // The value a lookup gives ("<2>" when nothing is found).
    std::string value(const char* name) const {
        char buffer[kVariableValueSize] = "untouched";
        return variables.getValue(name, buffer, sizeof buffer) == 2 ? "<2>" : std::string(buffer);
    }

    std::string expanded(const char* text, bool stop = false) const {
        char buffer[4096];
        variables.expandExpression(text, buffer, sizeof buffer, stop);
        return buffer;
    }

    CapturingConsole console;
    FakePredefinedVariables predefined;
    VariableManager variables;
};
