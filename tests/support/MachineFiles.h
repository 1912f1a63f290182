// Test fixture base: the files of a machine read and written from the host, below the machine's root as
// the host sees it ("drive_c/Data" is C:\Data), whatever kind of machine the fixture provides.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class MachineFiles : public ::testing::Test {
protected:
    // The host folder that holds the machine's drive_c.
    virtual std::string machineRoot() const = 0;

    // A host path below the machine's root ("drive_c/Data").
    std::string host(const std::string& belowRoot) const { return machineRoot() + "/" + belowRoot; }

    void writeHostFile(const std::string& belowRoot, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(host(belowRoot)).parent_path());
        std::ofstream(host(belowRoot), std::ios::binary) << content;
    }

    std::string readHostFile(const std::string& belowRoot) const {
        std::ifstream in(host(belowRoot), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    bool hostExists(const std::string& belowRoot) const {
        return std::filesystem::exists(std::filesystem::symlink_status(host(belowRoot)));
    }
};
