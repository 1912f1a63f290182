// The manifest of an installer made from a description and a folder of payload files: the description and
// the images the start shows lie at the front, in the header blob; every other file the description names
// goes to the data blob; a file whose contents equal an earlier one's of the same blob is stored once and
// its alias becomes a duplicate; each `InstallationBinary` embeds the package of another installer.
//
//   Pack::FolderPackageOptions options{.descriptionPath = "sample\\install.xml", .payloadFolder = "sample"};
//   Pack::PackManifest manifest;
//   if (!Pack::manifestFromFolder(options, manifest, warnings, error)) ...
#pragma once

#include "tools/pack/PackManifest.h"

#include <string>
#include <vector>

namespace Pack {

struct FolderPackageOptions {
    std::string descriptionPath;   // the `install.xml` to pack
    std::string payloadFolder;     // where the description's paths start; empty: the description's folder
    BlobOptions headerBlob;
    BlobOptions dataBlob;
};

// Fails, naming the file and the reason, when the description or a file it names cannot be read, or an
// embedded installer holds no readable package.
bool manifestFromFolder(const FolderPackageOptions& options, PackManifest& manifest, std::vector<std::string>& warnings,
                        std::string& error);

// A file's bytes (an empty file gives none). Fails with the reason.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// The first `count` bytes of a file (fewer when it is shorter). Fails with the reason.
bool readFileStart(const std::string& path, int64_t count, std::vector<uint8_t>& bytes, std::string& error);

// `relative` (with '/' or '\' between its parts) below `folder`.
std::string joinPath(const std::string& folder, const std::string& relative);

} // namespace Pack
