#include "tools/pack/EntryContents.h"

#include "platform/File.h"
#include "tools/pack/ErrorText.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Pack {

namespace {

constexpr std::size_t kReadPiece = 1 << 20;

} // namespace

bool readFileRange(const std::string& path, uint64_t offset, std::span<uint8_t> into, std::string& error) {
    Platform::File file;
    if (const uint32_t code = file.open(path, Platform::FileOpenOptions::reading())) {
        error = "cannot read " + path + ": " + systemErrorText(code);
        return false;
    }
    if (const uint32_t code = file.seek(int64_t(offset), Platform::SeekOrigin::Begin)) {
        error = "cannot read " + path + ": " + systemErrorText(code);
        return false;
    }
    for (std::size_t done = 0; done < into.size();) {
        uint32_t got = 0;
        const uint32_t wanted = uint32_t(std::min(kReadPiece, into.size() - done));
        if (const uint32_t code = file.read(into.data() + done, wanted, got)) {
            error = "cannot read " + path + ": " + systemErrorText(code);
            return false;
        }
        if (got == 0) {
            error = "cannot read " + path + ": it became shorter while it was packed";
            return false;
        }
        done += got;
    }
    return true;
}

uint64_t contentSize(const PackEntry& entry) {
    return entry.file ? entry.file->size : entry.data.size();
}

bool digestKnown(const PackEntry& entry) {
    return !entry.file || entry.file->digestKnown;
}

bool contentDigest(const PackEntry& entry, MD5::Digest& digest, std::string& error) {
    if (!entry.file) {
        digest = MD5::digest(std::span<const uint8_t>(entry.data));
        return true;
    }
    if (entry.file->digestKnown) {
        digest = entry.file->digest;
        return true;
    }
    FileContents read;
    if (!describeFile(entry.file->path, read, error)) {
        error = "cannot read " + entry.file->path + ": " + error;
        return false;
    }
    if (read.size != entry.file->size) {
        error = "cannot read " + entry.file->path + ": it changed its size while it was packed";
        return false;
    }
    digest = read.digest;
    return true;
}

bool readContents(const PackEntry& entry, uint64_t offset, std::span<uint8_t> into, std::string& error) {
    if (into.empty())
        return true;
    if (entry.file)
        return readFileRange(entry.file->path, offset, into, error);
    if (offset > entry.data.size() || into.size() > entry.data.size() - offset) {
        error = "entry " + entry.alias + " holds fewer bytes than asked for";
        return false;
    }
    std::copy_n(entry.data.begin() + std::ptrdiff_t(offset), into.size(), into.begin());
    return true;
}

uint64_t packageSize(const EmbeddedInstallation& installation) {
    return installation.file ? installation.file->size : installation.package.size();
}

bool readPackage(const EmbeddedInstallation& installation, uint64_t offset, std::span<uint8_t> into,
                 std::string& error) {
    if (installation.file)
        return readFileRange(installation.file->path, installation.file->offset + offset, into, error);
    if (offset > installation.package.size() || into.size() > installation.package.size() - offset) {
        error = "embedded installation " + installation.name + " holds fewer bytes than asked for";
        return false;
    }
    std::copy_n(installation.package.begin() + std::ptrdiff_t(offset), into.size(), into.begin());
    return true;
}

namespace {

// Reads an open file to its end for its size and digest, in pieces of at most a mebibyte; `expectedSize`
// only sizes the piece, so that a small file takes a small buffer.
bool digestOpenFile(Platform::File& file, const std::string& path, int64_t expectedSize, FileContents& contents,
                    std::string& error) {
    contents = FileContents{path, 0, {}};
    MD5 md5;
    // Not zeroed, and no larger than the file (plus a byte to see its end in one read). The buffer is the
    // call's own: a thread_local one with a destructor is freed at thread exit after the system's
    // thread-local storage on Windows, where its destructor then frees what has taken its place.
    const std::size_t pieceSize = std::clamp<int64_t>(expectedSize + 1, 1, int64_t(kReadPiece));
    const auto piece = std::make_unique_for_overwrite<uint8_t[]>(pieceSize);
    for (;;) {
        uint32_t got = 0;
        if (const uint32_t code = file.read(piece.get(), uint32_t(pieceSize), got)) {
            error = systemErrorText(code);
            return false;
        }
        if (got == 0)
            break;
        md5.update(piece.get(), got);
        contents.size += got;
    }
    contents.digest = md5.final();
    return true;
}

// Opens a file for reading and takes its size.
bool openWithSize(const std::string& path, Platform::File& file, int64_t& size, std::string& error) {
    uint32_t code = file.open(path, Platform::FileOpenOptions::reading());
    if (code == 0)
        code = file.getSize(size);
    if (code != 0)
        error = systemErrorText(code);
    return code == 0;
}

} // namespace

bool describeFileSize(const std::string& path, FileContents& contents, std::string& error) {
    Platform::File file;
    int64_t size = 0;
    if (!openWithSize(path, file, size, error))
        return false;
    // A small file is read while it is open: finding its digest now costs less than opening it again
    // should another file of its size turn up, as most of many small files' sizes do.
    if (uint64_t(size) <= kDigestedWithSize)
        return digestOpenFile(file, path, size, contents, error);
    contents = FileContents{path, uint64_t(size), {}, false};
    return true;
}

bool describeFile(const std::string& path, FileContents& contents, std::string& error) {
    Platform::File file;
    int64_t size = 0;
    return openWithSize(path, file, size, error) && digestOpenFile(file, path, size, contents, error);
}

} // namespace Pack
