#include "tools/pack/PackOutput.h"

#include <algorithm>

namespace Pack {

bool MemoryOutput::append(std::span<const uint8_t> bytes, std::string&) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
}

bool MemoryOutput::overwrite(uint64_t position, std::span<const uint8_t> bytes, std::string& error) {
    if (position > bytes_.size() || bytes.size() > bytes_.size() - position) {
        error = "cannot rewrite bytes that were never written (at " + std::to_string(position) + ")";
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + std::ptrdiff_t(position));
    return true;
}

bool MemoryOutput::readBack(uint64_t position, std::span<uint8_t> into, std::string& error) {
    if (position > bytes_.size() || into.size() > bytes_.size() - position) {
        error = "cannot read back bytes that were never written (at " + std::to_string(position) + ")";
        return false;
    }
    std::copy_n(bytes_.begin() + std::ptrdiff_t(position), into.size(), into.begin());
    return true;
}

} // namespace Pack
