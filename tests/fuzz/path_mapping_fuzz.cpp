// Fuzzes the mapping of Windows paths on a machine in a temporary folder, whose drive C: holds a folder,
// a link that leads out of the machine, a link that climbs to the folder above its root and a loop of
// links. Any text is mapped, made full and judged for writing both ways; nothing is written. Whatever the
// judgement lets be written must land on the machine's drives: inside its root, outside its drive links.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/Machine.h"
#include "platform/Paths.h"
#include "platform/posix/Confinement.h"
#include "platform/posix/HostPath.h"

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

// The machine, made once and removed when the fuzzer ends.
class FuzzMachine {
public:
    FuzzMachine() {
        std::string pattern = (std::filesystem::temp_directory_path() / "path-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr);
        folder_ = pattern;
        check(Platform::Machine::open(folder_ + "/machine", machine_) == 0);
        current_ = std::make_unique<Platform::ScopedCurrentMachine>(machine_);
        const std::string driveC = machine_->root() + "/drive_c";
        std::filesystem::create_directories(driveC + "/Data/Sub");
        std::filesystem::create_directories(folder_ + "/outside");
        std::filesystem::create_directory_symlink(folder_ + "/outside", driveC + "/Out");
        std::filesystem::create_directory_symlink("../..", driveC + "/Up");
        std::filesystem::create_symlink("Loop", driveC + "/Loop");
        check(Platform::setCurrentDirectory("C:\\Data") == 0);
    }
    ~FuzzMachine() {
        current_.reset();
        machine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored); // links are removed as links (z: leads to /)
    }

    const Platform::Machine& machine() const { return *machine_; }

private:
    std::string folder_;
    std::shared_ptr<Platform::Machine> machine_;
    std::unique_ptr<Platform::ScopedCurrentMachine> current_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzMachine fuzzMachine;
    const Platform::Machine& machine = fuzzMachine.machine();
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    std::string full;
    Platform::fullWindowsPath(machine, path, full);
    std::string host;
    if (Platform::toHost(machine, path, host) != 0)
        return 0;
    check(!host.empty() && host.front() == '/');
    for (Platform::WriteTarget target : {Platform::WriteTarget::Entry, Platform::WriteTarget::Contents}) {
        if (Platform::confineWrite(machine, path, host, target) != 0)
            continue;
        std::string landing;
        check(Platform::resolveLanding(host, target == Platform::WriteTarget::Contents, landing) == 0);
        check(Platform::hostPathIsWithin(landing, machine.root()) && landing != machine.root());
        check(!Platform::hostPathIsWithin(landing, machine.dosDevicesPath()));
    }
    return 0;
}
