// Where the package builder writes: bytes appended at the end, a few fields filled in afterwards at an
// earlier position (sizes and offsets known only once what follows is written), and the bytes read back
// for the checksum trailer. MemoryOutput keeps them in a vector (tests, embedded packages); the installer
// file of `installer-pack build` is a PartialOutputFile (OutputFile.h).
//
//   std::vector<uint8_t> bytes;
//   Pack::MemoryOutput output(bytes);
//   output.append(header, error);  ...  output.overwrite(12, sizeField, error);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

class PackOutput {
public:
    virtual ~PackOutput() = default;
    virtual uint64_t size() const = 0;
    virtual bool append(std::span<const uint8_t> bytes, std::string& error) = 0;
    // Replaces bytes already written; the range lies below size().
    virtual bool overwrite(uint64_t position, std::span<const uint8_t> bytes, std::string& error) = 0;
    // Reads bytes already written; the range lies below size().
    virtual bool readBack(uint64_t position, std::span<uint8_t> into, std::string& error) = 0;
};

class MemoryOutput : public PackOutput {
public:
    explicit MemoryOutput(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    bool append(std::span<const uint8_t> bytes, std::string& error) override;
    bool overwrite(uint64_t position, std::span<const uint8_t> bytes, std::string& error) override;
    bool readBack(uint64_t position, std::span<uint8_t> into, std::string& error) override;

private:
    std::vector<uint8_t>& bytes_;
};

} // namespace Pack
