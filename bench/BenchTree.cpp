/*
 * Builds the benchmark payloads in memory and writes them to disk. One seeded generator per tree
 * supplies the sizes and bytes, drawn in sequence, so a tree is reproducible only while its files
 * are generated in the same order. Three fillers turn those draws into word-like text, patterned
 * blocks or incompressible noise, and the tree builders pair them with numbered paths. Writing
 * then walks the finished list and adds a description made from the same paths.
 */
#include "bench/BenchTree.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// A small deterministic generator, so that every run packs the same bytes.
class Generator {
public:
    // A state of zero would stay zero through every shift and xor below; the added 1 gives seed 0,
    // as in flat(0), the state 1.
    explicit Generator(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}
    uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // The result lies in 0 to limit - 1, and limit must not be 0.
    std::size_t below(std::size_t limit) { return std::size_t(next() % limit); }

private:
    uint64_t state_;
};

// Prose of invented words: compresses about three to one.
std::vector<uint8_t> text(Generator& random, std::size_t size) {
    static const std::array<const char*, 24> syllables = {"ka", "lo", "mi", "ne", "tar", "vo", "ri", "sen",
                                                           "do", "pu", "gra", "el", "an", "shi", "qu", "ber",
                                                           "ot", "fi", "zu", "ma", "cle", "ion", "st", "ur"};
    std::vector<uint8_t> bytes;
    bytes.reserve(size + 16);
    while (bytes.size() < size) {
        const std::size_t count = 1 + random.below(4);
        for (std::size_t i = 0; i < count; ++i)
            for (const char* c = syllables[random.below(syllables.size())]; *c; ++c)
                bytes.push_back(uint8_t(*c));
        bytes.push_back(random.below(12) == 0 ? uint8_t('\n') : uint8_t(' '));
    }
    // Cuts the last word to the exact size. A word has at most 4 syllables of 3 letters and a
    // separator, 13 bytes, so the overshoot is at most 12 and fits the 16 spare bytes reserved.
    bytes.resize(size);
    return bytes;
}

// Machine-code-like blocks: a dictionary of 16-byte patterns, each use slightly changed.
std::vector<uint8_t> binary(Generator& random, std::size_t size) {
    // Drawn anew in each call, so the repetition lies within a file and not between files.
    std::array<std::array<uint8_t, 16>, 64> patterns{};
    for (auto& pattern : patterns)
        for (uint8_t& b : pattern)
            b = uint8_t(random.next());
    std::vector<uint8_t> bytes(size);
    for (std::size_t at = 0; at < size; at += 16) {
        const auto& pattern = patterns[random.below(patterns.size())];
        for (std::size_t i = 0; i < 16 && at + i < size; ++i)
            bytes[at + i] = pattern[i];
        // The bound keeps the changed byte inside a short last block: with size 1030 the block at
        // 1024 has 6 bytes, so the offset is 0 to 5.
        bytes[at + random.below(std::min<std::size_t>(16, size - at))] = uint8_t(random.next());
    }
    return bytes;
}

// Already compressed data (images, archives): does not compress further.
std::vector<uint8_t> noise(Generator& random, std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t at = 0; at < size; at += 8) {
        const uint64_t value = random.next();
        for (std::size_t i = 0; i < 8 && at + i < size; ++i)
            bytes[at + i] = uint8_t(value >> (8 * i));
    }
    return bytes;
}

// A format may use only the first number, as printf ignores surplus arguments. Names are cut at 63
// characters.
std::string numbered(const char* format, std::size_t a, std::size_t b) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

} // namespace

BenchTree BenchTree::generate() {
    BenchTree tree;
    // Shared by all files below: inserting, resizing or reordering one changes the bytes of those
    // after it.
    Generator random(2024);
    constexpr std::size_t kMiB = 1 << 20;
    tree.files.push_back({"bin/program00.exe", binary(random, 12 * kMiB)});
    tree.files.push_back({"bin/program01.exe", binary(random, 12 * kMiB)});
    tree.files.push_back({"data/manual00.txt", text(random, 16 * kMiB)});
    tree.files.push_back({"media/archive.zip", noise(random, 10 * kMiB)});
    for (std::size_t i = 0; i < 4000; ++i)
        tree.files.push_back({numbered("docs/d%02zu/page%04zu.txt", i % 40, i), text(random, 512 + random.below(24 << 10))});
    for (std::size_t i = 0; i < 1000; ++i)
        tree.files.push_back({numbered("lib/m%02zu/part%04zu.dll", i % 20, i), binary(random, 1024 + random.below(48 << 10))});
    // Every third file, starting with item0000, is binary: 1,667 of the 5,000.
    for (std::size_t i = 0; i < 5000; ++i) {
        const std::size_t size = 512 + random.below(22 << 10);
        tree.files.push_back({numbered("flat/item%04zu", i, 0) + (i % 3 ? ".txt" : ".bin"),
                              i % 3 ? text(random, size) : binary(random, size)});
    }
    return tree;
}

BenchTree BenchTree::flat(std::size_t n) {
    BenchTree tree;
    // Seeded by the count, so a smaller tree is not a prefix of a larger one.
    Generator random(n);
    for (std::size_t i = 0; i < n; ++i)
        tree.files.push_back({numbered("flat/item%05zu.txt", i, 0), text(random, 1024 + random.below(2048))});
    return tree;
}

BenchTree BenchTree::nested(std::size_t n) {
    BenchTree tree;
    Generator random(n + 1);
    // For i = 34217 the parts are 3, 342 % 100 = 42 and the whole index: n03/f042/item034217.txt.
    for (std::size_t i = 0; i < n; ++i)
        tree.files.push_back({numbered("n%02zu/", i / 10000, 0) + numbered("f%03zu/item%06zu.txt", i / 100 % 100, i),
                              text(random, 1024 + random.below(2048))});
    return tree;
}

uint64_t BenchTree::totalBytes() const {
    uint64_t total = 0;
    for (const BenchFile& file : files)
        total += file.bytes.size();
    return total;
}

std::string BenchTree::description() const {
    std::string xml = "<TarvoGroupInstallation>\n<FileSet Name=\"all\">\n";
    // The generated paths hold only letters, digits, slashes and dots, so they need no XML
    // escaping.
    for (const BenchFile& file : files)
        xml += "<FN Dest=\"[INSTALLDIR]\">" + file.path + "</FN>\n";
    return xml + "</FileSet>\n</TarvoGroupInstallation>\n";
}

void BenchTree::write(const std::string& hostFolder) const {
    namespace fs = std::filesystem;
    for (const BenchFile& file : files) {
        const fs::path path = fs::path(hostFolder) / file.path;
        // Repeated for each file; a folder that already exists is no error.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.bytes.data()),
                                                    std::streamsize(file.bytes.size()));
    }
    std::ofstream(fs::path(hostFolder) / "install.xml", std::ios::binary) << description();
}
