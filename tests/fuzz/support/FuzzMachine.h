// The machine of a fuzz target that reads files: made once in a fresh temporary folder, current for the
// fuzzer's lifetime and removed when it ends. Each input is written to a file of drive C: for the reader
// to open, as the installer opens the files it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Machine.h"

namespace FuzzSupport {

// Stops the fuzzer on a broken promise, so that it reports the input.
inline void check(bool holds) {
    if (!holds)
        std::abort();
}

class FuzzMachine {
public:
    // `prefix` names the temporary folder ("package-fuzz" gives /tmp/package-fuzz-XXXXXX).
    explicit FuzzMachine(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        check(::mkdtemp(pattern.data()) != nullptr);
        folder_ = pattern;
        check(Platform::Machine::open(folder_ + "/machine", machine_) == 0);
        current_ = std::make_unique<Platform::ScopedCurrentMachine>(machine_);
    }
    ~FuzzMachine() {
        current_.reset();
        machine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored); // links are removed as links (z: leads to /)
    }
    FuzzMachine(const FuzzMachine&) = delete;
    FuzzMachine& operator=(const FuzzMachine&) = delete;

    const Platform::Machine& machine() const { return *machine_; }
    const std::string& folder() const { return folder_; }
    // The host path of drive C:'s folder.
    std::string driveC() const { return machine_->root() + "/drive_c"; }

    // Writes the bytes to C:\<name> and gives that Windows path.
    std::string writeFile(const std::string& name, const uint8_t* data, size_t size) const {
        std::ofstream out(driveC() + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        out.close();
        check(bool(out));
        return "C:\\" + name;
    }

private:
    std::string folder_;
    std::shared_ptr<Platform::Machine> machine_;
    std::unique_ptr<Platform::ScopedCurrentMachine> current_;
};

} // namespace FuzzSupport
