// The payload of the extraction benchmark: a deterministic tree of about 200 MB of mixed content (many small
// texts and binaries, some large ones, and data that is compressed already), written below a host folder,
// with an installation description that names every file.
//
//   BenchTree tree = BenchTree::generate();
//   tree.write("/tmp/bench/tree");   // files, and install.xml beside them
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BenchFile {
    std::string path;               // relative, with '/' between its parts
    std::vector<uint8_t> bytes;
};

struct BenchTree {
    std::vector<BenchFile> files;

    static BenchTree generate();
    uint64_t totalBytes() const;
    // A description with one file set that names every file.
    std::string description() const;
    // Writes the files and the description (as install.xml) below a host folder.
    void write(const std::string& hostFolder) const;
};
