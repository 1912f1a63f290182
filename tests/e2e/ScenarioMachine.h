// The machine an end-to-end scenario runs on. The Linux build: a fresh emulated machine of the test's own
// (TemporaryMachine). The Windows build: the Wine prefix the test program runs in, a fresh copy of the
// template prefix for each scenario (scripts/wine-scenario), whose drive_c the test reads and writes
// through the prefix's host folder on drive Z: (the same files as C:\).
#pragma once

#ifdef _WIN32

#include "tests/support/MachineFiles.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// The prefix as the fixture names its parts: its root folder and the user its programs run as.
class WinePrefix {
public:
    explicit WinePrefix(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    std::string userName() const {
        const char* name = std::getenv("USERNAME");
        return name ? name : "";
    }

private:
    std::string root_;
};

class ScenarioMachine : public MachineFiles {
protected:
    void SetUp() override {
        const char* prefix = std::getenv("WINEPREFIX");
        ASSERT_TRUE(prefix != nullptr && *prefix == '/') << "the scenarios run under Wine, with WINEPREFIX set";
        machine_ = std::make_shared<WinePrefix>(std::string("Z:") + prefix);
        savedDirectory_ = std::filesystem::current_path();
    }

    void TearDown() override { std::filesystem::current_path(savedDirectory_); }

    std::string machineRoot() const override { return machine_->root(); }

    std::shared_ptr<WinePrefix> machine_;

private:
    std::filesystem::path savedDirectory_;
};

#else

#include "tests/support/TemporaryMachine.h"

using ScenarioMachine = TemporaryMachine;

#endif
