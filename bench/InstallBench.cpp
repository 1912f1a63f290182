// Whole-run timings of the installation engine on the extraction benchmark's tree: an installation of the
// solid installer into a fresh machine (files, action log, backup of nothing) beside `tar -xzf` of the same
// tree's archive and `cp -r` of the tree, an installation over the installed copy with every file asking
// for a backup (unchanged files, then every file changed, so that each is backed up), and the
// uninstallation of what was installed beside `rm -rf` of the extracted tree; the median of three runs
// each, and the peak memory of the installation. Then 10,000 and 100,000 small files in nested folders,
// each into a fresh machine: the installation beside `cp -r` of the same tree and its uninstallation beside
// `rm -rf` of the copy, with the cost per file and the peak memory of each (one timed run each).
// The figures are seconds and the ratios to tar, cp and rm.
//
//   install_bench              every row
//   install_bench tree         the bench tree's rows only (nested: the nested folders' rows only)
#include "actions/windows/Wini.h"
#include "bench/BenchTree.h"
#include "bench/ProcessMemory.h"
#include "core/PConsole.h"
#include "core/SystemUtilsTemp.h"
#include "platform/CommandPipe.h"
#include "platform/Machine.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/PackageBuilder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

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

// Installs the installer at kSetupPath of the current machine: the seconds taken.
double installNow() {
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

constexpr int kTreeRuns = 3;

double median(std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    return figures[figures.size() / 2];
}

struct TreeRun {
    std::size_t files = 0;
    double megabytes = 0;
    double tar = 0, copy = 0, install = 0, installPeak = 0, installBase = 0;
    double over = 0, replaced = 0, remove = 0, uninstall = 0;
};

// Copies a built installer to kSetupPath of the current machine.
void placeInstaller(const fs::path& installer, const fs::path& machineRoot) {
    fs::create_directories(machineRoot / "drive_c/Setup");
    fs::copy_file(installer, machineRoot / "drive_c/Setup/setup.exe", fs::copy_options::overwrite_existing);
}

// The bench tree: each figure the median of kTreeRuns runs, each installation into a machine of its own
// and each run with the disk settled first.
TreeRun treeRun(const fs::path& folder) {
    const BenchTree tree = BenchTree::generate();
    tree.write((folder / "tree").string());
    const fs::path plain = folder / "setup-plain.exe";
    const fs::path backups = folder / "setup-backups.exe";
    buildInstaller(folder / "tree", description(tree, false), plain);
    buildInstaller(folder / "tree", description(tree, true), backups);
    run("tar -czf " + (folder / "tree.tar.gz").string() + " -C " + (folder / "tree").string() + " .");

    TreeRun result;
    result.files = tree.files.size();
    result.megabytes = double(tree.totalBytes()) / 1e6;
    std::vector<double> tar, copy, install, remove, uninstall, over, replaced;
    for (int i = 0; i < kTreeRuns; ++i) {
        const fs::path extracted = folder / ("tar-" + std::to_string(i));
        fs::create_directories(extracted);
        run("sync");
        Clock::time_point start = Clock::now();
        run("tar -xzf " + (folder / "tree.tar.gz").string() + " -C " + extracted.string());
        tar.push_back(seconds(start));
        const fs::path copied = folder / ("copy-" + std::to_string(i));
        run("sync");
        start = Clock::now();
        run("cp -r " + (folder / "tree").string() + " " + copied.string());
        copy.push_back(seconds(start));
    }
    for (int i = 0; i < kTreeRuns; ++i) {
        std::shared_ptr<Platform::Machine> machine;
        if (Platform::Machine::open((folder / ("machine-" + std::to_string(i))).string(), machine) != 0)
            throw std::runtime_error("cannot open the benchmark's machine");
        Platform::ScopedCurrentMachine current(machine);
        placeInstaller(plain, machine->root());
        run("sync");
        const double base = resetPeakMemory();
        install.push_back(installNow());
        const double peak = memoryFigureMB("VmHWM");
        if (peak - base > result.installPeak - result.installBase) {
            result.installPeak = peak;
            result.installBase = base;
        }
        run("sync");
        uninstall.push_back(uninstallAll());
        if (i + 1 < kTreeRuns)
            continue;
        // The last machine goes on: installed again, then over itself with every file asking for a backup.
        installNow();
        placeInstaller(backups, machine->root());
        for (int j = 0; j < kTreeRuns; ++j) {
            run("sync");
            over.push_back(installNow());
        }
        for (int j = 0; j < kTreeRuns; ++j) {
            // Every installed file changed since: each is backed up before it is replaced.
            for (const auto& entry : fs::recursive_directory_iterator(fs::path(machine->root()) / "drive_c/Program Files/Bench"))
                if (entry.is_regular_file() && entry.path().parent_path().filename() != "uninstall")
                    std::ofstream(entry.path(), std::ios::binary | std::ios::app) << 'x';
            run("sync");
            replaced.push_back(installNow());
        }
    }
    for (int i = 0; i < kTreeRuns; ++i) {
        run("sync");
        const Clock::time_point start = Clock::now();
        run("rm -rf " + (folder / ("tar-" + std::to_string(i))).string());
        remove.push_back(seconds(start));
    }
    result.tar = median(tar);
    result.copy = median(copy);
    result.install = median(install);
    result.uninstall = median(uninstall);
    result.over = median(over);
    result.replaced = median(replaced);
    result.remove = median(remove);
    return result;
}

void printTree(const TreeRun& run) {
    std::printf("files: %zu, payload: %.1f MB, median of %d runs:\n", run.files, run.megabytes, kTreeRuns);
    std::printf("tar -xzf                 %7.3f s\n", run.tar);
    std::printf("cp -r                    %7.3f s\n", run.copy);
    std::printf("install                  %7.3f s  (%.2f x tar, %.2f x cp -r)\n", run.install, run.install / run.tar,
                run.install / run.copy);
    std::printf("                                    peak %.0f MB, %.0f MB resident before\n", run.installPeak,
                run.installBase);
    std::printf("install over, backups    %7.3f s  (%.2f x tar)\n", run.over, run.over / run.tar);
    std::printf("  every file changed     %7.3f s  (%.2f x tar)\n", run.replaced, run.replaced / run.tar);
    std::printf("rm -rf                   %7.3f s\n", run.remove);
    std::printf("uninstall                %7.3f s  (%.2f x rm)\n", run.uninstall, run.uninstall / run.remove);
}

} // namespace

int main(int argc, char** argv) {
    // The rows asked for: every one without an argument.
    bool treeRows = argc < 2, nestedRows = argc < 2;
    for (int i = 1; i < argc; ++i) {
        treeRows = treeRows || std::strcmp(argv[i], "tree") == 0;
        nestedRows = nestedRows || std::strcmp(argv[i], "nested") == 0;
    }
    if (!treeRows && !nestedRows) {
        std::fprintf(stderr, "usage: install_bench [tree] [nested]\n");
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("install-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    try {
        if (nestedRows) {
            // First, while little else is resident, so that each peak is the run's own.
            const NestedRun few = nestedRun(folder, 10'000);
            const NestedRun many = nestedRun(folder, 100'000);
            printNested(few, few);
            printNested(many, few);
            std::fflush(stdout);
        }
        if (treeRows)
            printTree(treeRun(folder));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "install_bench: %s\n", failure.what());
        fs::remove_all(folder);
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
