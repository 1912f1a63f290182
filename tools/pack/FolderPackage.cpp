#include "tools/pack/FolderPackage.h"
#include "tools/pack/ShownText.h"

#include "core/InstallerFileUtils.h"
#include "core/PFileStream.h"
#include "package/DecompressManager.h"
#include "package/Md5.h"
#include "tools/pack/DescriptionFiles.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/PackageLocator.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace Pack {

namespace {

constexpr const char* kDescriptionAlias = "install.xml";


std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

// Stores each content once per blob: a later entry with the same bytes becomes a duplicate of the first.
class DuplicateFinder {
public:
    void add(PackManifest& manifest, PackEntry entry) {
        const MD5::Digest digest = MD5::digest(std::span<const uint8_t>(entry.data));
        const Key key{entry.blob, entry.data.size(), digest};
        const auto [first, last] = seen_.equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (manifest.entries[it->second].data == entry.data) {
                entry.duplicateOf = manifest.entries[it->second].alias;
                entry.data.clear();
                manifest.entries.push_back(std::move(entry));
                return;
            }
        }
        seen_.emplace(key, manifest.entries.size());
        manifest.entries.push_back(std::move(entry));
    }

private:
    using Key = std::tuple<BlobKind, std::size_t, MD5::Digest>;
    std::multimap<Key, std::size_t> seen_;
};

bool addFiles(const PackageDescription& description, const std::string& payload, PackManifest& manifest,
              std::string& error) {
    DuplicateFinder duplicates;
    std::vector<const DescribedFile*> ordered;
    // The start's images first, in the order the description shows them, then the other files.
    for (const std::string& alias : description.startAliases) {
        const auto file = std::find_if(description.files.begin(), description.files.end(),
                                       [&](const DescribedFile& f) { return f.alias == alias; });
        ordered.push_back(&*file);
    }
    for (const DescribedFile& file : description.files) {
        if (std::find(ordered.begin(), ordered.end(), &file) == ordered.end())
            ordered.push_back(&file);
    }
    for (const DescribedFile* file : ordered) {
        const bool atStart = std::find(description.startAliases.begin(), description.startAliases.end(),
                                       file->alias) != description.startAliases.end();
        PackEntry entry;
        entry.alias = file->alias;
        entry.sourceName = file->sourceName;
        entry.blob = atStart ? BlobKind::Header : BlobKind::Data;
        const std::string path = joinPath(payload, file->path);
        if (!readFileBytes(path, entry.data, error)) {
            error = "cannot read " + path + " (alias " + quoted(file->alias) + "): " + error;
            return false;
        }
        duplicates.add(manifest, std::move(entry));
    }
    return true;
}

// The package of another installer (or a package file), checked by reading it as the installer would.
bool readEmbeddedPackage(const std::string& path, std::vector<uint8_t>& package, std::string& error) {
    LocatedPackage located;
    std::vector<uint8_t> file;
    int64_t size = 0;
    if (!locatePackage(path.c_str(), located, error) || !readFileBytes(path, file, error) ||
        !packageExtent(file, located.offset, size, error))
        return false;
    DecompressManager reader;
    KUtils::ErrorRecord* chain = nullptr;
    if (reader.init(chain, path.c_str(), located.offset,
                    FileManager::kLoadHeaderTable | FileManager::kLoadDataTable | FileManager::kLoadInstallations)) {
        error = "its package cannot be read: " + takeErrorText(chain);
        return false;
    }
    if (!reader.hasAlias(kDescriptionAlias)) {
        error = "its package holds no \"install.xml\"";
        return false;
    }
    package.assign(file.begin() + std::ptrdiff_t(located.offset), file.begin() + std::ptrdiff_t(located.offset + size));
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
        if (!readEmbeddedPackage(path, embedded.package, error)) {
            error = "cannot embed " + path + " (installation " + quoted(installation.alias) + "): " + error;
            return false;
        }
        manifest.installations.push_back(std::move(embedded));
    }
    return true;
}

} // namespace Pack
