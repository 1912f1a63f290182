#include "tools/pack/FolderPackage.h"
#include "tools/pack/ShownText.h"

#include "core/InstallerFileUtils.h"
#include "core/PFileStream.h"
#include "package/DecompressManager.h"
#include "package/Md5.h"
#include "tools/pack/DescriptionFiles.h"
#include "tools/pack/EntryContents.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/PackageLocator.h"
#include "tools/pack/WorkQueue.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace Pack {

namespace {

constexpr const char* kDescriptionAlias = "install.xml";
// Files are read and compared this much at a time.
constexpr std::size_t kComparePiece = 1 << 20;
// Payload files are described in tasks of this many, on at most this many threads.
constexpr std::size_t kFilesPerTask = 64;
constexpr uint32_t kMostReaders = 64;
constexpr int64_t kReadBytesInFlight = 64 << 20;


std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

// Whether two entries hold the same bytes, compared piece by piece.
bool sameContents(const PackEntry& first, const PackEntry& second, std::string& error, bool& same) {
    same = false;
    const uint64_t size = contentSize(first);
    if (size != contentSize(second))
        return true;
    std::vector<uint8_t> a(std::size_t(std::min<uint64_t>(size, kComparePiece)));
    std::vector<uint8_t> b(a.size());
    for (uint64_t offset = 0; offset < size; offset += a.size()) {
        const std::size_t length = std::size_t(std::min<uint64_t>(a.size(), size - offset));
        if (!readContents(first, offset, std::span(a).first(length), error) ||
            !readContents(second, offset, std::span(b).first(length), error))
            return false;
        if (!std::equal(a.begin(), a.begin() + std::ptrdiff_t(length), b.begin()))
            return true;
    }
    same = true;
    return true;
}

// Reads a digest that was left to the writing, because a file of the same size turned up.
bool ensureDigest(PackEntry& entry, std::string& error) {
    if (digestKnown(entry))
        return true;
    MD5::Digest digest{};
    if (!contentDigest(entry, digest, error))
        return false;
    entry.file->digest = digest;
    entry.file->digestKnown = true;
    return true;
}

// Stores each content once per blob: a later entry with the same bytes becomes a duplicate of the first.
// Contents of a size no other entry of the blob has need no digest to be told apart.
class DuplicateFinder {
public:
    bool add(PackManifest& manifest, PackEntry entry, std::string& error) {
        const SizeKey sizeKey{entry.blob, contentSize(entry)};
        if (const auto alone = withoutDigest_.find(sizeKey); alone != withoutDigest_.end()) {
            PackEntry& earlier = manifest.entries[alone->second];
            if (!ensureDigest(earlier, error))
                return false;
            see(Key{entry.blob, contentSize(earlier), earlier.file->digest}, alone->second);
            withoutDigest_.erase(alone);
        }
        if (!digestKnown(entry) && !hasSize(sizeKey)) {
            withoutDigest_.emplace(sizeKey, manifest.entries.size());
            manifest.entries.push_back(std::move(entry));
            return true;
        }
        MD5::Digest digest{};
        if (!ensureDigest(entry, error) || !contentDigest(entry, digest, error))
            return false;
        const Key key{entry.blob, contentSize(entry), digest};
        const auto [first, last] = seen_.equal_range(key);
        for (auto it = first; it != last; ++it) {
            bool same = false;
            if (!sameContents(manifest.entries[it->second], entry, error, same))
                return false;
            if (same) {
                entry.duplicateOf = manifest.entries[it->second].alias;
                entry.data.clear();
                entry.file.reset();
                manifest.entries.push_back(std::move(entry));
                return true;
            }
        }
        see(key, manifest.entries.size());
        manifest.entries.push_back(std::move(entry));
        return true;
    }

private:
    using Key = std::tuple<BlobKind, uint64_t, MD5::Digest>;
    using SizeKey = std::pair<BlobKind, uint64_t>;
    // Hashed, so that 100,000 entries cost one look each.
    struct SizeHash {
        std::size_t operator()(const SizeKey& size) const {
            return std::hash<uint64_t>()(size.second * 2 + uint64_t(size.first));
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            uint64_t leading = 0;
            std::memcpy(&leading, std::get<2>(key).data(), sizeof leading);
            return SizeHash()({std::get<0>(key), std::get<1>(key)}) ^ std::hash<uint64_t>()(leading);
        }
    };

    bool hasSize(const SizeKey& size) const { return sizesSeen_.contains(size); }
    void see(const Key& key, std::size_t entry) {
        seen_.emplace(key, entry);
        sizesSeen_.insert({std::get<0>(key), std::get<1>(key)});
    }

    std::unordered_multimap<Key, std::size_t, KeyHash> seen_;
    std::unordered_set<SizeKey, SizeHash> sizesSeen_;
    // The one entry of its size so far, its digest not read.
    std::unordered_map<SizeKey, std::size_t, SizeHash> withoutDigest_;
};

// Runs describe(i) for every file on the machine's cores; false when one failed (errors[i] says why).
bool describeEach(std::size_t count, const std::function<bool(std::size_t, std::string&)>& describe,
                  std::vector<std::string>& errors) {
    errors.assign(count, {});
    std::vector<char> failed(count, 0);
    {
        WorkQueue queue(WorkQueue::automaticThreads(kMostReaders), kReadBytesInFlight);
        for (std::size_t first = 0; first < count; first += kFilesPerTask) {
            const std::size_t end = std::min(count, first + kFilesPerTask);
            queue.submit(
                [&, first, end] {
                    for (std::size_t i = first; i < end; ++i)
                        failed[i] = !describe(i, errors[i]);
                },
                int64_t(kComparePiece));
        }
    }
    return std::find(failed.begin(), failed.end(), 1) == failed.end();
}

// The payload files' sizes, and the digests of those that need one before the writing: the files of a
// solid blob (their records lie inside its streams) and those whose size another file of the blob shares
// (they may be duplicates); a small file's digest is read with its size, while it is open. The others'
// digests are found as they are compressed; the contents stay in the files until the package is written.
bool describeFiles(const std::vector<std::string>& paths, const std::vector<BlobKind>& blobs,
                   const PackManifest& manifest, std::vector<FileContents>& contents,
                   std::vector<std::string>& errors) {
    contents.assign(paths.size(), {});
    if (!describeEach(paths.size(), [&](std::size_t i, std::string& reason) {
            return describeFileSize(paths[i], contents[i], reason);
        }, errors))
        return false;
    std::map<std::pair<BlobKind, uint64_t>, std::size_t> sizes;
    for (std::size_t i = 0; i < paths.size(); ++i)
        ++sizes[{blobs[i], contents[i].size}];
    const auto needsDigest = [&](std::size_t i) {
        const BlobOptions& options = blobs[i] == BlobKind::Header ? manifest.headerBlob : manifest.dataBlob;
        return options.compression == BlobCompression::Solid || sizes[{blobs[i], contents[i].size}] > 1;
    };
    return describeEach(paths.size(), [&](std::size_t i, std::string& reason) {
        return contents[i].digestKnown || !needsDigest(i) || describeFile(paths[i], contents[i], reason);
    }, errors);
}

bool addFiles(const PackageDescription& description, const std::string& payload, PackManifest& manifest,
              std::string& error) {
    std::vector<const DescribedFile*> ordered;
    // The start's images first, in the order the description shows them, then the other files.
    const std::set<std::string> atStart(description.startAliases.begin(), description.startAliases.end());
    for (const std::string& alias : description.startAliases) {
        const auto file = std::find_if(description.files.begin(), description.files.end(),
                                       [&](const DescribedFile& f) { return f.alias == alias; });
        ordered.push_back(&*file);
    }
    const std::size_t first = ordered.size();
    for (const DescribedFile& file : description.files) {
        if (!atStart.contains(file.alias))
            ordered.push_back(&file);
    }
    // The data in the order the installer installs it, so that its reads of a solid blob go forward.
    std::stable_sort(ordered.begin() + std::ptrdiff_t(first), ordered.end(),
                     [](const DescribedFile* a, const DescribedFile* b) {
                         return a->fileSetTag != b->fileSetTag ? a->fileSetTag < b->fileSetTag : a->tag > b->tag;
                     });
    std::vector<std::string> paths;
    std::vector<BlobKind> blobs;
    for (const DescribedFile* file : ordered) {
        paths.push_back(joinPath(payload, file->path));
        blobs.push_back(atStart.contains(file->alias) ? BlobKind::Header : BlobKind::Data);
    }
    std::vector<FileContents> contents;
    std::vector<std::string> errors;
    const bool described = describeFiles(paths, blobs, manifest, contents, errors);
    DuplicateFinder duplicates;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const DescribedFile* file = ordered[i];
        if (!described && !errors[i].empty()) {
            error = "cannot read " + paths[i] + " (alias " + quoted(file->alias) + "): " + errors[i];
            return false;
        }
        PackEntry entry;
        entry.alias = file->alias;
        entry.sourceName = file->sourceName;
        entry.blob = blobs[i];
        entry.file = std::move(contents[i]);
        if (!duplicates.add(manifest, std::move(entry), error))
            return false;
    }
    return true;
}

// The package of another installer (or a package file), checked by reading it as the installer would; it
// stays in its file until the installer is written.
bool locateEmbeddedPackage(const std::string& path, FileRange& package, std::string& error) {
    LocatedPackage located;
    int64_t size = 0;
    if (!locatePackage(path.c_str(), located, error) || !packageExtentInFile(path.c_str(), located.offset, size, error))
        return false;
    DecompressManager reader;
    KUtils::ErrorRecord* chain = nullptr;
    // The description lies in the header blob, which is all that needs reading: packageExtent refused a
    // package without one.
    if (reader.init(chain, path.c_str(), located.offset, FileManager::kLoadHeaderTable)) {
        error = "its package cannot be read: " + takeErrorText(chain);
        return false;
    }
    if (!reader.hasAlias(kDescriptionAlias)) {
        error = "its package holds no \"install.xml\"";
        return false;
    }
    package = FileRange{path, uint64_t(located.offset), uint64_t(size)};
    return true;
}

} // namespace

std::string joinPath(const std::string& folder, const std::string& relative) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    for (char c : relative)
        path += c == '/' ? '\\' : c;
    return path;
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    const int64_t size = PFileStream::GetSizeByName(path.c_str());
    if (size == 0)
        return true;
    KUtils::ErrorRecord* chain = nullptr;
    int64_t read = 0;
    InstallerFileUtils::FileData data;
    if (InstallerFileUtils::readFileBuf(chain, path.c_str(), read, data)) {
        error = takeErrorText(chain);
        return false;
    }
    bytes.assign(data.get(), data.get() + read);
    return true;
}

bool readFileStart(const std::string& path, int64_t count, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    KUtils::ErrorRecord* chain = nullptr;
    PFileStream file;
    if (file.OpenWithAccess(chain, path.c_str(), PFileStream::kGenericRead, PFileStream::kShareRead,
                            PFileStream::kOpenExisting)) {
        error = takeErrorText(chain);
        return false;
    }
    bytes.resize(std::size_t(std::clamp<int64_t>(std::min(count, file.GetSize()), 0, INT32_MAX)));
    uint32_t got = 0;
    const bool read = bytes.empty() || !file.Read(chain, bytes.data(), uint32_t(bytes.size()), got);
    if (!read)
        error = takeErrorText(chain);
    bytes.resize(got);
    file.Close(chain);
    KUtils::releaseError(chain);
    return read;
}

bool manifestFromFolder(const FolderPackageOptions& options, PackManifest& manifest, std::vector<std::string>& warnings,
                        std::string& error) {
    manifest = PackManifest{};
    manifest.headerBlob = options.headerBlob;
    manifest.dataBlob = options.dataBlob;
    PackEntry description;
    description.alias = kDescriptionAlias;
    description.blob = BlobKind::Header;
    if (!readFileBytes(options.descriptionPath, description.data, error)) {
        error = "cannot read the description " + options.descriptionPath + ": " + error;
        return false;
    }
    const std::string text(description.data.begin(), description.data.end());
    PackageDescription described;
    if (!readPackageDescription(text.c_str(), described, warnings, error)) {
        error = options.descriptionPath + ": " + error;
        return false;
    }
    manifest.entries.push_back(std::move(description));
    const std::string payload =
        options.payloadFolder.empty() ? folderOf(options.descriptionPath) : options.payloadFolder;
    if (!addFiles(described, payload, manifest, error))
        return false;
    for (const DescribedInstallation& installation : described.installations) {
        EmbeddedInstallation embedded;
        embedded.name = installation.alias;
        const std::string path = joinPath(payload, installation.path);
        if (!locateEmbeddedPackage(path, embedded.file.emplace(), error)) {
            error = "cannot embed " + path + " (installation " + quoted(installation.alias) + "): " + error;
            return false;
        }
        manifest.installations.push_back(std::move(embedded));
    }
    return true;
}

} // namespace Pack
