// Test fixture: a fresh folder below the Wine prefix's temporary folder, in Windows form, removed after the
// test.
#pragma once

#include "platform/ErrorCodes.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

class Win32TestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string temp;
        ASSERT_EQ(Platform::getTempDirectory(temp), Platform::kErrorSuccess);
        std::random_device random;
        folder_ = temp + "platform-test-" + std::to_string(random());
        ASSERT_EQ(Platform::createDirectory(folder_), Platform::kErrorSuccess);
    }

    void TearDown() override { Platform::removeDirectoryTree(folder_); }

    std::string path(const std::string& name) const { return folder_ + "\\" + name; }

    std::string folder_;
};
