// Output files of `installer-pack`, committed whole or not at all: the bytes are written to a file beside
// the target and renamed into place at the end, so that a failure leaves the target as it was and no
// partial file behind. PartialOutputFile takes the bytes as they are made (an installer streamed by the
// package builder); writeFileInPlace writes bytes already in memory.
//
//   Pack::PartialOutputFile output;
//   if (!output.open("Z:\\out\\setup.exe", "Z:\\build\\installer", error) ||
//       !Pack::writeInstaller(stub, manifest, output, error) || !output.commit(error)) ...
#pragma once

#include "platform/File.h"
#include "tools/pack/PackOutput.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

class PartialOutputFile : public PackOutput {
public:
    PartialOutputFile() = default;
    // Deletes the partial file unless it was committed.
    ~PartialOutputFile() override;
    PartialOutputFile(const PartialOutputFile&) = delete;
    PartialOutputFile& operator=(const PartialOutputFile&) = delete;

    // Creates TARGET.partial, replacing a stale one; with `permissionsFrom` it takes that file's
    // permissions (an installer is as executable as its stub). Fails with the file and the reason.
    bool open(const std::string& target, const std::string& permissionsFrom, std::string& error);
    uint64_t size() const override { return written_ + buffer_.size(); }
    bool append(std::span<const uint8_t> bytes, std::string& error) override;
    bool overwrite(uint64_t position, std::span<const uint8_t> bytes, std::string& error) override;
    bool readBack(uint64_t position, std::span<uint8_t> into, std::string& error) override;
    // Writes what is buffered, closes the file and renames it over the target.
    bool commit(std::string& error);
    // A call failed on the file itself (it could not be written or read), not on what was handed to it.
    bool failed() const { return failed_; }

private:
    bool flush(std::string& error);
    bool writeAt(uint64_t position, std::span<const uint8_t> bytes, std::string& error);
    bool fail(const std::string& what, uint32_t code, std::string& error);
    void discard();

    std::string target_;
    std::string partial_;
    Platform::File file_;
    std::vector<uint8_t> buffer_;   // the bytes after the first `written_`, not in the file yet
    uint64_t written_ = 0;
    bool committed_ = false;
    bool failed_ = false;
};

// Writes `bytes` as `target`, replacing a file there. With `permissionsFrom` the new file takes that file's
// permissions. Fails with the file and the reason.
bool writeFileInPlace(const std::string& target, std::span<const uint8_t> bytes, const std::string& permissionsFrom,
                      std::string& error);

} // namespace Pack
