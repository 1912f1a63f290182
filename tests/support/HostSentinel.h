// Test helper for confinement: a sentinel folder on the host outside the machine (in the test's temporary
// folder) and a record of every entry below it, links never followed, so that a test shows that nothing
// outside the machine was written, replaced or removed; and the Z: form of a host path.
//
//   HostSentinel sentinel(folder_ + "/sentinel");      // records what it holds once filled
//   ... hostile writes ...
//   EXPECT_EQ(sentinel.snapshot(), sentinel.before());
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

// "Z:\tmp\x" for "/tmp/x".
inline std::string onDriveZ(const std::string& hostPath) {
    std::string windows = "Z:";
    for (char c : hostPath)
        windows += c == '/' ? '\\' : c;
    return windows;
}

class HostSentinel {
public:
    // Creates the folder with a file "victim.txt" ("keep") and "sub/inner.txt" ("inner"); `names` are
    // further files holding "keep". Records it all.
    explicit HostSentinel(std::string folder, std::initializer_list<const char*> names = {})
        : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_ + "/sub");
        std::ofstream(folder_ + "/victim.txt") << "keep";
        std::ofstream(folder_ + "/sub/inner.txt") << "inner";
        for (const char* name : names)
            std::ofstream(folder_ + "/" + name) << "keep";
        before_ = snapshot();
    }

    const std::string& folder() const { return folder_; }
    // The Z: form of a path below the folder ("" for the folder itself).
    std::string onZ(const std::string& below) const { return onDriveZ(folder_ + (below.empty() ? "" : "/" + below)); }

    // Every entry: its kind and its content (a link's target).
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            const std::string path = entry.path().string();
            if (entry.is_symlink())
                entries[path] = "link " + std::filesystem::read_symlink(entry.path()).string();
            else if (entry.is_directory())
                entries[path] = "folder";
            else
                entries[path] = "file " + std::string(std::istreambuf_iterator<char>(std::ifstream(path).rdbuf()), {});
        }
        return entries;
    }
    const std::map<std::string, std::string>& before() const { return before_; }

private:
    std::string folder_;
    std::map<std::string, std::string> before_;
};
