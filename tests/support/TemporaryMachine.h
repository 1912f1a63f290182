// Test fixture: a machine in a fresh temporary folder, made current for the test and deleted after it,
// with helpers that create and read host files below its root.
#pragma once

#include "platform/Machine.h"
#include "tests/support/MachineFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

class TemporaryMachine : public MachineFiles {
protected:
    void SetUp() override {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
            std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("platform-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                folder_ = candidate.string();
        }
        ASSERT_FALSE(folder_.empty());
        ASSERT_EQ(Platform::Machine::open(folder_ + "/machine", machine_), 0u);
        current_ = std::make_unique<Platform::ScopedCurrentMachine>(machine_);
        savedDirectory_ = std::filesystem::current_path();
    }

    void TearDown() override {
        std::filesystem::current_path(savedDirectory_);
        current_.reset();
        machine_.reset();
        std::error_code ignored;
        // remove_all deletes links as links; it never follows one (z: leads to /).
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string machineRoot() const override { return machine_->root(); }

    std::string folder_; // the temporary folder; the machine is its "machine" subfolder
    std::shared_ptr<Platform::Machine> machine_;

private:
    std::unique_ptr<Platform::ScopedCurrentMachine> current_;
    std::filesystem::path savedDirectory_;
};
