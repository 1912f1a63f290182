// Whole-run timings of the installation engine on the extraction benchmark's tree: an installation of the
// solid installer into a fresh machine (files, action log, backup of nothing), an installation over the
// installed copy with every file asking for a backup (unchanged files, then every file changed, so that
// each is backed up), and the uninstallation of what was installed;
// beside `tar -xzf` of the same tree and `rm -rf` of the extracted tree. Then 10,000 and 100,000 small
// files in nested folders, each into a fresh machine: the installation beside `cp -r` of the same tree
// and its uninstallation beside `rm -rf` of the copy, with the cost per file and the peak memory of each.
// One timed run each; the figures are seconds and the ratios to tar, cp and rm.
#include "actions/windows/Wini.h"
#include "bench/BenchTree.h"
#include "core/PConsole.h"
#include "core/SystemUtilsTemp.h"
#include "platform/CommandPipe.h"
#include "platform/Machine.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/PackageBuilder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kSetupPath = "C:\\Setup\\setup.exe";
constexpr const char* kInstalledLog = "C:\\Program Files\\Bench\\uninstall\\install.log";

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void run(const std::string& command) {
    std::FILE* pipe = Platform::openCommandPipe(command, "r");
    if (!pipe || Platform::closeCommandPipe(pipe) != 0)
        throw std::runtime_error("failed: " + command);
}

// Every file of the tree in its own folder below [INSTALLDIR], with the log and backup of the product.
std::string description(const BenchTree& tree, bool backupExisting) {
    std::string xml = "<TarvoGroupInstallation><ProductDesc><Fullname>Bench</Fullname></ProductDesc>"
                      "<Installation><Uninstall><InstallLogFile>[INSTALLDIR]\\uninstall\\install.log</InstallLogFile>"
                      "<InstallBackupFile>[INSTALLDIR]\\uninstall\\backup.dat</InstallBackupFile>"
                      "<UninstallXmlFile>[INSTALLDIR]\\uninstall\\install.xml</UninstallXmlFile>"
                      "</Uninstall></Installation>"
                      "<DefValues><Value Name='INSTALLDIR' DataType='value'>C:\\Program Files\\Bench</Value></DefValues>"
                      "<FileSet Name='all'><FN Dest='[INSTALLDIR]\\uninstall' Alias='description-copy'>install.xml</FN>\n";
    for (const BenchFile& file : tree.files) {
        std::string folder = fs::path(file.path).parent_path().string();
        for (char& c : folder)
            c = c == '/' ? '\\' : c;
        xml += "<FN Dest='[INSTALLDIR]\\" + folder + "'" + (backupExisting ? " BackupExisting='1'" : "") + ">" +
               file.path + "</FN>\n";
    }
    return xml + "</FileSet><Dialogs><Welcome/></Dialogs><UninstallDialogs><Welcome/></UninstallDialogs></TarvoGroupInstallation>\n";
}

std::vector<uint8_t> stubBytes() {
    std::string stub(8192, '\x90');
    stub.replace(64, 0, "SupportsSolid64bitSizeZlib");
    stub.replace(128, 0, "SupportsInstallerWithChecksumOffset");
    stub.replace(256, 20, std::string("_BIN") + "ARYIMAGEOFFSET_" + std::string(1, '\0'));
    stub.resize(8192, '\x90');
    return std::vector<uint8_t>(stub.begin(), stub.end());
}

void buildInstaller(const fs::path& tree, const std::string& xml, const fs::path& out) {
    std::ofstream(tree / "install.xml", std::ios::binary) << xml;
    Pack::FolderPackageOptions options;
    options.descriptionPath = (tree / "install.xml").string();
    options.dataBlob.compression = Pack::BlobCompression::Solid;
    options.dataBlob.stripes = 8;
    Pack::PackManifest manifest;
    std::vector<std::string> warnings;
    std::string error;
    std::vector<uint8_t> installer;
    if (!Pack::manifestFromFolder(options, manifest, warnings, error) ||
        !Pack::buildInstaller(stubBytes(), manifest, installer, error))
        throw std::runtime_error("cannot build the installer: " + error);
    fs::create_directories(out.parent_path());
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(installer.data()), std::streamsize(installer.size()));
}

// The installer's log on standard error, when BENCH_LOG is set.
class StderrSink : public PConsole {
public:
    StderrSink() { prefixFlags = 0; }
    void write(const char* bytes, size_t length) override { std::fwrite(bytes, 1, length, stderr); }
};

std::unique_ptr<Wini> opened(const char* file, int32_t offset, uint32_t kind, uint8_t flags) {
    static StderrSink sink;
    auto installer = std::make_unique<Wini>(true);
    if (std::getenv("BENCH_LOG"))
        installer->setLogSink(&sink, 1);
    KUtils::ErrorRecord* error = nullptr;
    if (installer->getVariableManager()->init(error, "HostInstallation", installer.get(), installer->getLogSink()) ||
        installer->init(error, file, offset, flags, kind) ||
        (kind == Installer::kPackageFile && installer->loadPackageData(error))) {
        PString* text = KUtils::getErrorText(error);
        const std::string reason = PString::text(text) ? PString::text(text) : "";
        PString::release(text);
        KUtils::releaseError(error);
        throw std::runtime_error(std::string("cannot open ") + file + ": " + reason);
    }
    if (installer->initInstallation() != 0)
        throw std::runtime_error(std::string("cannot initialise the installer of ") + file);
    return installer;
}

double install(bool backupExisting, const fs::path& tree, const fs::path& root, const BenchTree& bench) {
    buildInstaller(tree, description(bench, backupExisting), root / "drive_c/Setup/setup.exe");
    auto installer = opened(kSetupPath, 8192, Installer::kPackageFile, 0);
    const Clock::time_point start = Clock::now();
    if (installer->install(nullptr) != 0)
        throw std::runtime_error("the installation failed");
    return seconds(start);
}

// Uninstalls the installed product from a copy of its log, as the uninstaller's run does: the seconds taken.
double uninstallAll() {
    const std::string copy = std::string(KUtils::getTempDirPath()) + "bench-uninstall.log";
    auto probe = std::make_unique<Wini>(true);
    if (!probe->copyFile(kInstalledLog, copy.c_str()))
        throw std::runtime_error("cannot copy the action log");
    auto uninstaller = opened(copy.c_str(), 0, Installer::kActionLog, Installer::kInstalledCopy);
    const Clock::time_point start = Clock::now();
    if (uninstaller->uninstall(nullptr, false) != 0)
        throw std::runtime_error("the uninstallation failed");
    return seconds(start);
}

// A figure of /proc/self/status in MB ("VmHWM", the peak of resident memory; "VmRSS", what is resident
// now); 0 where the host does not tell it.
double memoryFigureMB(const char* name) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(name) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024;
    return 0;
}

// The peak of resident memory is counted afresh from what is resident now, which is returned (MB).
double resetPeakMemory() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return memoryFigureMB("VmRSS");
}

struct NestedRun {
    std::size_t files = 0;
    double copy = 0, install = 0, installPeak = 0, installBase = 0;
    double remove = 0, uninstall = 0, uninstallPeak = 0, uninstallBase = 0;
};

// n small files in nested folders, installed into a fresh machine and uninstalled again, beside cp -r of
// the same tree and rm -rf of the copy.
NestedRun nestedRun(const fs::path& folder, std::size_t count) {
    const fs::path work = folder / ("nested-" + std::to_string(count));
    std::shared_ptr<Platform::Machine> machine;
    if (Platform::Machine::open((work / "machine").string(), machine) != 0)
        throw std::runtime_error("cannot open the benchmark's machine");
    Platform::ScopedCurrentMachine current(machine);
    NestedRun result;
    result.files = count;
    {
        const BenchTree tree = BenchTree::nested(count);
        tree.write((work / "tree").string());
        buildInstaller(work / "tree", description(tree, false), fs::path(machine->root()) / "drive_c/Setup/setup.exe");
    }
    // Each timed step starts with the disk settled: what an earlier step wrote is not written back in it.
    run("sync");
    Clock::time_point start = Clock::now();
    run("cp -r " + (work / "tree").string() + " " + (work / "copy").string());
    result.copy = seconds(start);
    {
        run("sync");
        result.installBase = resetPeakMemory();
        auto installer = opened(kSetupPath, 8192, Installer::kPackageFile, 0);
        start = Clock::now();
        if (installer->install(nullptr) != 0)
            throw std::runtime_error("the installation failed");
        result.install = seconds(start);
        result.installPeak = memoryFigureMB("VmHWM");
    }
    run("sync");
    result.uninstallBase = resetPeakMemory();
    result.uninstall = uninstallAll();
    result.uninstallPeak = memoryFigureMB("VmHWM");
    run("sync");
    start = Clock::now();
    run("rm -rf " + (work / "copy").string());
    result.remove = seconds(start);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return result;
}

void printNested(const NestedRun& run, const NestedRun& first) {
    const double perFile = run.install / double(run.files) * 1e6;
    const double firstPerFile = first.install / double(first.files) * 1e6;
    std::printf("%zu small files in nested folders:\n", run.files);
    std::printf("  cp -r                  %7.3f s\n", run.copy);
    std::printf("  install                %7.3f s  (%.2f x cp -r, %.1f us a file, %.2f x the cost at %zu)\n",
                run.install, run.install / run.copy, perFile, perFile / firstPerFile, first.files);
    std::printf("                                    peak %.0f MB, %.0f MB resident before\n", run.installPeak,
                run.installBase);
    std::printf("  rm -rf                 %7.3f s\n", run.remove);
    std::printf("  uninstall              %7.3f s  (%.2f x rm -rf)\n", run.uninstall, run.uninstall / run.remove);
    std::printf("                                    peak %.0f MB, %.0f MB resident before\n", run.uninstallPeak,
                run.uninstallBase);
}

} // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("install-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    try {
        std::shared_ptr<Platform::Machine> machine;
        if (Platform::Machine::open((folder / "machine").string(), machine) != 0)
            throw std::runtime_error("cannot open the benchmark's machine");
        Platform::ScopedCurrentMachine current(machine);
        const fs::path root = machine->root();
        // First, while little else is resident, so that each peak is the run's own.
        const NestedRun few = nestedRun(folder, 10'000);
        const NestedRun many = nestedRun(folder, 100'000);
        const BenchTree tree = BenchTree::generate();
        tree.write((folder / "tree").string());
        run("tar -czf " + (folder / "tree.tar.gz").string() + " -C " + (folder / "tree").string() + " .");
        fs::create_directories(folder / "tar");
        Clock::time_point start = Clock::now();
        run("tar -xzf " + (folder / "tree.tar.gz").string() + " -C " + (folder / "tar").string());
        const double tar = seconds(start);

        const double fresh = install(false, folder / "tree", root, tree);
        const double uninstall = uninstallAll();
        install(false, folder / "tree", root, tree);
        const double over = install(true, folder / "tree", root, tree);
        // Every installed file changed since: each is backed up before it is replaced.
        for (const auto& entry : fs::recursive_directory_iterator(root / "drive_c/Program Files/Bench"))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "uninstall")
                std::ofstream(entry.path(), std::ios::binary | std::ios::app) << 'x';
        const double replaced = install(true, folder / "tree", root, tree);
        start = Clock::now();
        run("rm -rf " + (folder / "tar").string());
        const double rm = seconds(start);

        std::printf("files: %zu, payload: %.1f MB\n", tree.files.size(), double(tree.totalBytes()) / 1e6);
        std::printf("tar -xzf                 %7.3f s\n", tar);
        std::printf("install                  %7.3f s  (%.2f x tar)\n", fresh, fresh / tar);
        std::printf("install over, backups    %7.3f s  (%.2f x tar)\n", over, over / tar);
        std::printf("  every file changed     %7.3f s  (%.2f x tar)\n", replaced, replaced / tar);
        std::printf("rm -rf                   %7.3f s\n", rm);
        std::printf("uninstall                %7.3f s  (%.2f x rm)\n", uninstall, uninstall / rm);
        printNested(few, few);
        printNested(many, few);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "install_bench: %s\n", failure.what());
        fs::remove_all(folder);
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
