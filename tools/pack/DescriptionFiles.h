// What an installation description asks the packaging step to pack: every file its file sets name (with
// the alias the installer will ask for it by, derived as the installer derives it), the images the start
// shows before the data is loaded, and the embedded installations. Used by the `installer-pack build`
// command.
//
//   Pack::PackageDescription description;  std::string error;
//   if (!Pack::readPackageDescription(xmlText, description, warnings, error)) ...
//   for (const Pack::DescribedFile& file : description.files) read(payload + "\\" + file.path);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Pack {

// The installer keeps an alias in 260 bytes: longer ones could never be asked for.
inline constexpr std::size_t maxDescribedAliasLength = 258;

struct DescribedFile {
    std::string alias;        // the `Alias` attribute, else the path without its slashes, colons and backslashes
    std::string path;         // the element's text: the file's path in the payload folder
    std::string sourceName;   // the path's last component, from which the installer names the file it writes
    // Where the element stands: the tag indices of its file set and of itself, which give the installer's
    // order of its files (the sets in document order, the files of each set from the last to the first).
    int32_t fileSetTag = -1;
    int32_t tag = -1;
};

// An `InstallationBinary` element: another package, embedded under its alias.
struct DescribedInstallation {
    std::string alias;
    std::string path;         // the element's text: the installer or package file in the payload folder
};

struct PackageDescription {
    std::vector<DescribedFile> files;                  // in document order, each alias once
    std::vector<std::string> startAliases;            // `SplashScreen` and `Image` texts packed by some file
    std::vector<DescribedInstallation> installations;  // in document order
};

// Reads the description (a NUL-terminated text, parsed with every check). Fails, naming the element, when
// the text does not parse, an alias names two different files, is too long, cannot be extracted (see
// AliasNames.h) or differs from another only in case, a path climbs out of the payload folder (a ".."
// component), or an `InstallationBinary` lacks its file or alias. An image that no file packs is a warning.
bool readPackageDescription(const char* xmlText, PackageDescription& description, std::vector<std::string>& warnings,
                            std::string& error);

} // namespace Pack
