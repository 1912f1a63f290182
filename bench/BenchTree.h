// The payload of the extraction benchmark: a deterministic tree of about 190 MB in 10,004 files (a few large
// binaries, texts and libraries in nested folders, and one flat folder of 5,000 files), or a flat folder
// of n small files alone for the per-file cost, or n small files in nested folders; written below a host
// folder, with an installation description that names every file.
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
    // n files of 1 to 3 KB in the folder "flat".
    static BenchTree flat(std::size_t n);
    // n files of 1 to 3 KB in nested folders, 100 to a folder and 100 folders to a top folder
    // ("n00/f042/item004217.txt").
    static BenchTree nested(std::size_t n);
    uint64_t totalBytes() const;
    // A description with one file set that names every file.
    std::string description() const;
    // Writes the files and the description (as install.xml) below a host folder.
    void write(const std::string& hostFolder) const;
};
