// Extraction speed of the package reader: every file of an installer of about 200 MB of mixed content is
// extracted through DecompressManager and written to its path in a folder tree, from a plain and from a
// solid data blob, beside a raw copy of the same files and `tar -xzf` of the same tree packed at gzip's
// default level; and extracted to memory alone, which is the reader's own share. Everything lives in a
// temporary folder with a machine of its own; the figures are MB/s of payload.
#include "bench/BenchTree.h"
#include "core/PFileStream.h"
#include "package/DecompressManager.h"
#include "platform/CommandPipe.h"
#include "platform/Machine.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/PackageBuilder.h"
#include "tools/pack/PackageLocator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// The temporary folder, its machine (made current) and what the benchmarks read.
class BenchSetup {
public:
    static BenchSetup& get() {
        static BenchSetup setup;
        return setup;
    }
    ~BenchSetup() {
        current_.reset();
        machine_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    BenchTree tree_;
    uint64_t payloadBytes_ = 0;

    std::string hostTree() const { return (folder_ / "tree").string(); }
    std::string hostOutput() const { return (folder_ / "out").string(); }

private:
    BenchSetup() {
        folder_ = fs::temp_directory_path() / ("package-bench-" + std::to_string(std::random_device()()));
        fs::create_directories(folder_);
        if (Platform::Machine::open((folder_ / "machine").string(), machine_) != 0)
            throw std::runtime_error("cannot open the benchmark's machine");
        current_ = std::make_unique<Platform::ScopedCurrentMachine>(machine_);
        tree_ = BenchTree::generate();
        payloadBytes_ = tree_.totalBytes();
        tree_.write(hostTree());
        build("plain", Pack::BlobCompression::Plain);
        build("solid", Pack::BlobCompression::Solid);
        // gzip's default level, as tar uses it.
        const std::string pack = "tar -czf " + (folder_ / "tree.tar.gz").string() + " -C " + hostTree() + " .";
        std::FILE* pipe = Platform::openCommandPipe(pack, "r");
        if (!pipe || Platform::closeCommandPipe(pipe) != 0)
            throw std::runtime_error("tar could not pack the tree");
    }

    void build(const std::string& name, Pack::BlobCompression compression) {
        Pack::FolderPackageOptions options;
        options.descriptionPath = hostTree() + "/install.xml";
        options.dataBlob.compression = compression;
        options.dataBlob.stripes = compression == Pack::BlobCompression::Solid ? 8 : 1;
        Pack::PackManifest manifest;
        std::vector<std::string> warnings;
        std::string error;
        std::vector<uint8_t> installer;
        const std::vector<uint8_t> stub = stubBytes();
        if (!Pack::manifestFromFolder(options, manifest, warnings, error) ||
            !Pack::buildInstaller(stub, manifest, installer, error))
            throw std::runtime_error("cannot build the " + name + " installer: " + error);
        std::ofstream(folder_ / (name + ".exe"), std::ios::binary)
            .write(reinterpret_cast<const char*>(installer.data()), std::streamsize(installer.size()));
    }

    static std::vector<uint8_t> stubBytes() {
        std::string stub(8192, '\x90');
        stub.replace(64, 0, "SupportsSolid64bitSizeZlib");
        stub.replace(128, 0, "SupportsInstallerWithChecksumOffset");
        stub.replace(256, 20, std::string("_BIN") + "ARYIMAGEOFFSET_" + std::string(1, '\0'));
        stub.resize(8192, '\x90');
        return std::vector<uint8_t>(stub.begin(), stub.end());
    }

    std::shared_ptr<Platform::Machine> machine_;
    std::unique_ptr<Platform::ScopedCurrentMachine> current_;
};

void writeOut(const std::string& path, const void* data, int64_t size) {
    PFileStream file;
    KUtils::ErrorRecord* error = nullptr;
    if (file.Create(error, path.c_str(), PFileStream::kCreateAlways) ||
        (size > 0 && file.WriteBuffer(error, data, uint32_t(size))) || file.Close(error)) {
        KUtils::releaseError(error);
        throw std::runtime_error("cannot write " + path);
    }
}

// The tree's folders, empty, so that every kind writes its files to their own paths as tar does.
void freshOutput(benchmark::State& state) {
    state.PauseTiming();
    BenchSetup& setup = BenchSetup::get();
    fs::remove_all(setup.hostOutput());
    for (const BenchFile& file : setup.tree_.files)
        fs::create_directories(fs::path(setup.hostOutput()) / fs::path(file.path).parent_path());
    state.ResumeTiming();
}

void reportRate(benchmark::State& state) {
    state.counters["MB/s"] = benchmark::Counter(double(BenchSetup::get().payloadBytes_) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// The alias of each file (its path without the slashes) with the path it is written to.
std::vector<std::pair<std::string, std::string>> aliasesAndPaths() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const BenchFile& file : BenchSetup::get().tree_.files) {
        std::string alias = file.path;
        std::erase(alias, '/');
        files.emplace_back(alias, BenchSetup::get().hostOutput() + "/" + file.path);
    }
    return files;
}

// Extracts every file of the installer; with `write`, each into the output tree.
void extractAll(benchmark::State& state, const char* name, bool write) {
    BenchSetup& setup = BenchSetup::get();
    const std::string installer = (setup.folder_ / name).string();
    Pack::LocatedPackage located;
    std::string reason;
    if (!Pack::locatePackage(installer.c_str(), located, reason))
        throw std::runtime_error(reason);
    const auto files = aliasesAndPaths();
    for (auto _ : state) {
        if (write)
            freshOutput(state);
        DecompressManager package;
        KUtils::ErrorRecord* error = nullptr;
        if (package.init(error, installer.c_str(), located.offset,
                         FileManager::kLoadHeaderTable | FileManager::kLoadDataTable))
            throw std::runtime_error("the package cannot be read");
        for (const auto& [alias, path] : files) {
            int64_t size = 0;
            InstallerFileUtils::FileData data;
            PackageFileEntry entry;
            if (package.extractFile(error, alias.c_str(), size, data, entry))
                throw std::runtime_error("cannot extract " + alias);
            if (write)
                writeOut(path, data.get(), size);
            benchmark::DoNotOptimize(data.get());
        }
    }
    reportRate(state);
}

void BM_ExtractPlainBlobToMemory(benchmark::State& state) {
    extractAll(state, "plain.exe", false);
}

void BM_ExtractSolidBlobToMemory(benchmark::State& state) {
    extractAll(state, "solid.exe", false);
}

void BM_ExtractPlainBlobToFiles(benchmark::State& state) {
    extractAll(state, "plain.exe", true);
}

void BM_ExtractSolidBlobToFiles(benchmark::State& state) {
    extractAll(state, "solid.exe", true);
}

void BM_RawCopy(benchmark::State& state) {
    BenchSetup& setup = BenchSetup::get();
    for (auto _ : state) {
        freshOutput(state);
        for (const BenchFile& file : setup.tree_.files) {
            std::vector<uint8_t> bytes;
            std::string error;
            if (!Pack::readFileBytes(setup.hostTree() + "/" + file.path, bytes, error))
                throw std::runtime_error(error);
            writeOut(setup.hostOutput() + "/" + file.path, bytes.data(), int64_t(bytes.size()));
        }
    }
    reportRate(state);
}

void BM_TarGzipExtract(benchmark::State& state) {
    BenchSetup& setup = BenchSetup::get();
    const std::string command =
        "tar -xzf " + (setup.folder_ / "tree.tar.gz").string() + " -C " + setup.hostOutput();
    for (auto _ : state) {
        freshOutput(state);
        std::FILE* pipe = Platform::openCommandPipe(command, "r");
        if (!pipe || Platform::closeCommandPipe(pipe) != 0)
            throw std::runtime_error("tar -xzf failed");
    }
    reportRate(state);
}

BENCHMARK(BM_RawCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtractPlainBlobToFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtractSolidBlobToFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TarGzipExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtractPlainBlobToMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtractSolidBlobToMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
