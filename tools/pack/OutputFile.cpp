#include "tools/pack/OutputFile.h"

#include "platform/Files.h"
#include "tools/pack/ErrorText.h"

#include <algorithm>

namespace Pack {

namespace {

// Writes go to the file in pieces of about this size; most later corrections land in the buffer.
constexpr std::size_t kBufferSize = 4 << 20;
constexpr std::size_t kLargestCall = 1 << 30;

bool replaceTarget(const std::string& partial, const std::string& target, std::string& error) {
    if (Platform::fileExists(target)) {
        if (Platform::isDirectory(target)) {
            error = "cannot write " + target + ": it is a folder";
            return false;
        }
        if (uint32_t code = Platform::deleteFile(target)) {
            error = "cannot replace " + target + ": " + systemErrorText(code);
            return false;
        }
    }
    if (uint32_t code = Platform::renameFile(partial, target)) {
        error = "cannot rename " + partial + " to " + target + ": " + systemErrorText(code);
        return false;
    }
    return true;
}

} // namespace

PartialOutputFile::~PartialOutputFile() {
    discard();
}

void PartialOutputFile::discard() {
    if (partial_.empty() || committed_)
        return;
    if (file_.isOpen())
        file_.close();
    Platform::deleteFile(partial_);
    partial_.clear();
}

bool PartialOutputFile::fail(const std::string& what, uint32_t code, std::string& error) {
    error = what + " " + partial_ + ": " + systemErrorText(code);
    failed_ = true;
    return false;
}

bool PartialOutputFile::open(const std::string& target, const std::string& permissionsFrom, std::string& error) {
    target_ = target;
    const std::string partial = target + ".partial";
    if (Platform::fileExists(partial) && Platform::deleteFile(partial) != 0) {
        error = "cannot remove the stale " + partial;
        failed_ = true;
        return false;
    }
    if (!permissionsFrom.empty()) {
        if (uint32_t code = Platform::copyFile(permissionsFrom, partial, true)) {
            error = "cannot create " + partial + " from " + permissionsFrom + ": " + systemErrorText(code);
            failed_ = true;
            return false;
        }
    }
    partial_ = partial;
    // Opening the copy truncates it and keeps its permissions.
    if (uint32_t code = file_.open(partial_, Platform::FileOpenOptions::writing())) {
        fail("cannot create", code, error);
        discard();
        return false;
    }
    buffer_.reserve(kBufferSize);
    return true;
}

bool PartialOutputFile::writeAt(uint64_t position, std::span<const uint8_t> bytes, std::string& error) {
    if (uint32_t code = file_.seek(int64_t(position), Platform::SeekOrigin::Begin))
        return fail("cannot write", code, error);
    for (std::size_t done = 0; done < bytes.size();) {
        uint32_t wrote = 0;
        const uint32_t piece = uint32_t(std::min(kLargestCall, bytes.size() - done));
        if (uint32_t code = file_.write(bytes.data() + done, piece, wrote))
            return fail("cannot write", code, error);
        done += wrote;
    }
    return true;
}

bool PartialOutputFile::flush(std::string& error) {
    if (buffer_.empty())
        return true;
    if (!writeAt(written_, buffer_, error))
        return false;
    written_ += buffer_.size();
    buffer_.clear();
    return true;
}

bool PartialOutputFile::append(std::span<const uint8_t> bytes, std::string& error) {
    if (!file_.isOpen()) {
        error = "cannot write " + target_ + ": it is not open";
        return false;
    }
    if (buffer_.size() + bytes.size() > kBufferSize && !flush(error))
        return false;
    if (bytes.size() >= kBufferSize) {
        if (!writeAt(written_, bytes, error))
            return false;
        written_ += bytes.size();
        return true;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
}

bool PartialOutputFile::overwrite(uint64_t position, std::span<const uint8_t> bytes, std::string& error) {
    if (position > size() || bytes.size() > size() - position) {
        error = "cannot rewrite bytes of " + partial_ + " that were never written (at " + std::to_string(position) + ")";
        return false;
    }
    if (position < written_) {
        const std::size_t inFile = std::size_t(std::min<uint64_t>(bytes.size(), written_ - position));
        if (!writeAt(position, bytes.first(inFile), error))
            return false;
        bytes = bytes.subspan(inFile);
        position += inFile;
    }
    std::copy(bytes.begin(), bytes.end(), buffer_.begin() + std::ptrdiff_t(position - written_));
    return true;
}

bool PartialOutputFile::readBack(uint64_t position, std::span<uint8_t> into, std::string& error) {
    if (position > size() || into.size() > size() - position) {
        error = "cannot read back bytes of " + partial_ + " that were never written (at " + std::to_string(position) + ")";
        return false;
    }
    if (!flush(error))
        return false;
    if (uint32_t code = file_.seek(int64_t(position), Platform::SeekOrigin::Begin))
        return fail("cannot read", code, error);
    for (std::size_t done = 0; done < into.size();) {
        uint32_t got = 0;
        const uint32_t piece = uint32_t(std::min(kLargestCall, into.size() - done));
        if (uint32_t code = file_.read(into.data() + done, piece, got))
            return fail("cannot read", code, error);
        if (got == 0) {
            error = "cannot read " + partial_ + ": it is shorter than what was written";
            failed_ = true;
            return false;
        }
        done += got;
    }
    return true;
}

bool PartialOutputFile::commit(std::string& error) {
    if (!file_.isOpen()) {
        error = "cannot write " + target_ + ": it is not open";
        return false;
    }
    if (!flush(error))
        return false;
    if (uint32_t code = file_.close())
        return fail("cannot write", code, error);
    if (!replaceTarget(partial_, target_, error)) {
        failed_ = true;
        return false;
    }
    committed_ = true;
    return true;
}

bool writeFileInPlace(const std::string& target, std::span<const uint8_t> bytes, const std::string& permissionsFrom,
                      std::string& error) {
    PartialOutputFile output;
    return output.open(target, permissionsFrom, error) && output.append(bytes, error) && output.commit(error);
}

} // namespace Pack
