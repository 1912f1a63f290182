// The fixture of `make bench`: writes the benchmark's trees below a host folder and packs each into
// installers as `installer-pack build` would (a plain data blob, and a solid one of 8 stripes), so that the
// timing script (bench/extraction-bench) finds, in FOLDER:
//   tree/            the 10,004-file tree, and tree-plain.exe, tree-solid.exe
//   flat1000/ ...    flat folders of small files, and flat1000-plain.exe, ...
//
//   extraction-fixture FOLDER [FLAT_COUNT ...]
#include "bench/BenchTree.h"
#include "platform/HostAccess.h"
#include "platform/Machine.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/OutputFile.h"
#include "tools/pack/PackageBuilder.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::vector<uint8_t> stubBytes() {
    std::string stub(8192, '\x90');
    stub.replace(64, 26, "SupportsSolid64bitSizeZlib");
    stub.replace(128, 35, "SupportsInstallerWithChecksumOffset");
    stub.replace(256, 20, std::string("_BIN") + "ARYIMAGEOFFSET_" + std::string(1, '\0'));
    return std::vector<uint8_t>(stub.begin(), stub.end());
}

// The installer of a tree written below `folder`, with the data blob as asked.
bool pack(const std::string& folder, const std::string& name, Pack::BlobCompression compression, uint32_t stripes) {
    Pack::FolderPackageOptions options;
    options.descriptionPath = folder + "/" + name + "/install.xml";
    options.dataBlob.compression = compression;
    options.dataBlob.stripes = stripes;
    Pack::PackManifest manifest;
    std::vector<std::string> warnings;
    std::string error;
    std::vector<uint8_t> installer;
    const std::string output =
        folder + "/" + name + (compression == Pack::BlobCompression::Solid ? "-solid.exe" : "-plain.exe");
    if (!Pack::manifestFromFolder(options, manifest, warnings, error) ||
        !Pack::buildInstaller(stubBytes(), manifest, installer, error) ||
        !Pack::writeFileInPlace(output, installer, {}, error)) {
        std::fprintf(stderr, "extraction-fixture: %s: %s\n", output.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool writeAndPack(const std::string& folder, const std::string& name, const BenchTree& tree) {
    tree.write(folder + "/" + name);
    return pack(folder, name, Pack::BlobCompression::Plain, 1) && pack(folder, name, Pack::BlobCompression::Solid, 8);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: extraction-fixture FOLDER [FLAT_COUNT ...]\n");
        return 1;
    }
    const std::string folder = std::filesystem::absolute(argv[1]).string();
    std::filesystem::create_directories(folder);
    // Host paths reach the package builder as drive Z: of a machine of the fixture's own.
    std::shared_ptr<Platform::Machine> machine;
    if (Platform::Machine::open(folder + "/fixture-machine", machine) != 0) {
        std::fprintf(stderr, "extraction-fixture: cannot open a machine in %s\n", folder.c_str());
        return 1;
    }
    Platform::ScopedCurrentMachine current(machine);
    if (Platform::allowHostFolder(folder) != 0) {
        std::fprintf(stderr, "extraction-fixture: cannot write into %s\n", folder.c_str());
        return 1;
    }
    if (!writeAndPack(folder, "tree", BenchTree::generate()))
        return 1;
    for (int i = 2; i < argc; ++i) {
        const std::size_t count = std::stoul(argv[i]);
        if (!writeAndPack(folder, "flat" + std::to_string(count), BenchTree::flat(count)))
            return 1;
    }
    return 0;
}
