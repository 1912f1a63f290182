// The reading of a large installation description, as an installation run does it before its first dialog:
// the package opened and the description inflated and parsed (Installer::init), the data table loaded
// (loadPackageData) and the model read (initInstallation: file sets with each file's size from the package,
// dialogs, default values), and then the installer taken down again. For 10,000 and 100,000 files in
// nested folders (each with its own Dest, as an author writes them), each with the cost per file beside
// the cost at 10,000 and the peak of resident memory the reading adds. The payload's files hold a few
// bytes each: what is timed is the description, not the files.
//
//   build/release/bench/description_bench          (make bench runs it)
#include "actions/windows/Wini.h"
#include "bench/ProcessMemory.h"
#include "platform/Machine.h"
#include "tools/pack/InstallerStub.h"
#include "tools/pack/PackageBuilder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int32_t kStubSize = 8192;
constexpr const char* kSetupPath = "C:\\Setup\\setup.exe";

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A stub that names the capabilities the package needs and carries the unpatched offset marker.
std::vector<uint8_t> stub() {
    std::vector<uint8_t> bytes(kStubSize, 0x90);
    std::size_t at = 64;
    for (Pack::StubCapability capability : {Pack::StubCapability::SolidBlobs, Pack::StubCapability::V3SumTrailer}) {
        const std::string_view text = Pack::capabilityText(capability);
        std::copy(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(at));
        at += 128;
    }
    const auto marker = Pack::unpatchedOffsetMarker();
    std::copy(marker.begin(), marker.end(), bytes.begin() + std::ptrdiff_t(at));
    return bytes;
}

// "n03\f042\item034217.txt": 100 files to a folder, 100 folders to a top folder.
std::string filePath(std::size_t i) {
    char path[64];
    std::snprintf(path, sizeof path, "n%02zu\\f%03zu\\item%06zu.txt", i / 10000, i / 100 % 100, i);
    return path;
}

// The description of `count` files with the dialogs of a product, and an installer of it whose entries
// hold a few bytes each.
std::vector<uint8_t> installer(std::size_t count) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarvoGroupInstallation>\n"
                      "<ProductDesc><Fullname>Description Bench</Fullname><MajorVersion>1</MajorVersion>"
                      "</ProductDesc>\n<Installation><Uninstall>"
                      "<InstallLogFile>[INSTALLDIR]\\uninstall\\install.log</InstallLogFile>"
                      "<InstallBackupFile>[INSTALLDIR]\\uninstall\\backup.dat</InstallBackupFile>"
                      "</Uninstall></Installation>\n"
                      "<DefValues><Value Name=\"INSTALLDIR\" DataType=\"value\">C:\\Program Files\\Bench</Value>"
                      "</DefValues>\n<DiskSpaceInfo><Track>INSTALLDIR</Track></DiskSpaceInfo>\n"
                      "<FileSet Name=\"Program\" Desc=\"The program's files\">\n";
    Pack::PackManifest manifest;
    manifest.entries.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string path = filePath(i);
        const std::string folder = path.substr(0, path.rfind('\\'));
        xml += "  <FN Dest=\"[INSTALLDIR]\\" + folder + "\">" + path + "</FN>\n";
        std::string alias;
        for (char c : path)
            if (c != '\\')
                alias += c;
        const std::string bytes = "file " + std::to_string(i) + "\n";
        Pack::PackEntry& entry = manifest.entries.emplace_back();
        entry.alias = alias;
        entry.data.assign(bytes.begin(), bytes.end());
    }
    xml += "</FileSet>\n<Dialogs><Welcome/><InstallDir/><Install/><Finish/></Dialogs>\n"
           "<UninstallDialogs><Uninstall/></UninstallDialogs>\n</TarvoGroupInstallation>\n";
    Pack::PackEntry& description = manifest.entries.emplace_back();
    description.alias = "install.xml";
    description.data.assign(xml.begin(), xml.end());
    description.blob = Pack::BlobKind::Header;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!Pack::buildInstaller(stub(), manifest, bytes, error))
        throw std::runtime_error("cannot build the installer: " + error);
    return bytes;
}

struct Reading {
    std::size_t files = 0;
    double parse = 0, load = 0, model = 0, teardown = 0;
    double peak = 0, before = 0;
    double total() const { return parse + load + model; }
};

void check(KUtils::ErrorRecord* error, const char* step) {
    if (!error)
        return;
    PString* text = KUtils::getErrorText(error);
    const std::string reason = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    throw std::runtime_error(std::string(step) + ": " + reason);
}

Reading read(const fs::path& folder, std::size_t count) {
    std::shared_ptr<Platform::Machine> machine;
    if (Platform::Machine::open((folder / ("machine-" + std::to_string(count))).string(), machine) != 0)
        throw std::runtime_error("cannot open the benchmark's machine");
    Platform::ScopedCurrentMachine current(machine);
    {
        const std::vector<uint8_t> bytes = installer(count);
        const fs::path setup = fs::path(machine->root()) / "drive_c/Setup/setup.exe";
        fs::create_directories(setup.parent_path());
        std::ofstream(setup, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     std::streamsize(bytes.size()));
    }
    Reading reading;
    reading.files = count;
    reading.before = resetPeakMemory();
    auto wini = std::make_unique<Wini>(true);
    KUtils::ErrorRecord* error = nullptr;
    check(wini->getVariableManager()->init(error, "HostInstallation", wini.get(), nullptr), "variables");
    Clock::time_point start = Clock::now();
    check(wini->init(error, kSetupPath, kStubSize, 0, Installer::kPackageFile), "init");
    reading.parse = seconds(start);
    start = Clock::now();
    check(wini->loadPackageData(error), "loadPackageData");
    reading.load = seconds(start);
    start = Clock::now();
    if (wini->initInstallation() != 0)
        throw std::runtime_error("initInstallation failed");
    reading.model = seconds(start);
    if (std::size_t(wini->files().count) != count)
        throw std::runtime_error("the model holds " + std::to_string(wini->files().count) + " files");
    reading.peak = memoryFigureMB("VmHWM");
    start = Clock::now();
    wini.reset();
    reading.teardown = seconds(start);
    return reading;
}

void print(const Reading& reading, const Reading& first) {
    const double perFile = reading.total() / double(reading.files) * 1e6;
    const double firstPerFile = first.total() / double(first.files) * 1e6;
    std::printf("description of %zu files:\n", reading.files);
    std::printf("  open and parse         %7.3f s\n", reading.parse);
    std::printf("  load the data table    %7.3f s\n", reading.load);
    std::printf("  read the model         %7.3f s\n", reading.model);
    std::printf("  together               %7.3f s  (%.2f us a file, %.2f x the cost at %zu)\n", reading.total(),
                perFile, perFile / firstPerFile, first.files);
    std::printf("  take down              %7.3f s\n", reading.teardown);
    std::printf("                                    peak %.0f MB, %.0f MB resident before\n", reading.peak,
                reading.before);
}

} // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("description-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    int status = 0;
    try {
        const Reading few = read(folder, 10'000);
        const Reading many = read(folder, 100'000);
        print(few, few);
        print(many, few);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "description_bench: %s\n", failure.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
