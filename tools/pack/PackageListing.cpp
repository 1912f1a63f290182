#include "tools/pack/PackageListing.h"
#include "tools/pack/ShownText.h"

#include "core/SystemUtilsFiles.h"
#include "package/InstallerChecksum.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/PackageLocator.h"

#include <cstdio>

namespace Pack {

namespace {

constexpr uint32_t kLoadAll =
    FileManager::kLoadHeaderTable | FileManager::kLoadDataTable | FileManager::kLoadInstallations;


std::string line(const char* format, const std::string& a, long long size, const std::string& b, const std::string& c) {
    char buffer[1200];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), size, b.c_str(), c.c_str());
    return buffer;
}

// The entry a duplicate shares: its target followed within its own table, as the installer follows it.
int32_t sharedEntry(const PackageFileTable& table, const PackageFileEntry& duplicate, std::string& error) {
    const std::string target(duplicate.record.sourceName());
    const int32_t index = findFileEntry(table, target.c_str());
    if (index == kFileEntryEndlessDuplicates)
        error = "duplicate " + quoted(duplicate.record.alias()) + ": its chain of duplicates leads back to itself";
    else if (index < 0)
        error = "duplicate " + quoted(duplicate.record.alias()) + ": the file it shares, " + quoted(target) +
                ", is not in its blob";
    return index;
}

void listTable(const PackageFileTable& table, const char* blob, std::string& listing, std::vector<std::string>& errors) {
    for (const PackageFileEntry& entry : table.entries) {
        const std::string alias = shown(entry.record.alias());
        if (!entry.record.isDuplicate()) {
            listing += line("%-6s %12lld  %-30s %s\n", blob, entry.record.uncompressedSize(), alias,
                            shown(entry.record.sourceName()));
            continue;
        }
        std::string error;
        const int32_t shared = sharedEntry(table, entry, error);
        if (shared < 0) {
            errors.push_back(error);
            continue;
        }
        listing += line("%-6s %12lld  %-30s = %s\n", blob, table.entries[shared].record.uncompressedSize(), alias,
                        shown(entry.record.sourceName()));
    }
}

} // namespace

int openInstaller(const std::string& file, std::optional<int64_t> offset, OpenedInstaller& opened, std::string& error) {
    LocatedPackage located;
    if (!locatePackage(file.c_str(), located, error)) {
        error = file + ": " + error;
        return located.unreadable ? kExitInput : kExitPackage;
    }
    if (located.installer) {
        if (!verifyInstallerChecksum(file.c_str(), uint32_t(located.offset))) {
            error = file + ": its checksum trailer does not match: the file is damaged or incomplete";
            return kExitChecksum;
        }
        opened.checksum = "verified";
    } else {
        opened.checksum = "none (a package alone)";
    }
    opened.offset = offset.value_or(located.offset);
    KUtils::ErrorRecord* chain = nullptr;
    if (opened.package.init(chain, file.c_str(), opened.offset, kLoadAll)) {
        error = file + ": the package at offset " + std::to_string(opened.offset) + " cannot be read: " +
                takeErrorText(chain);
        return kExitPackage;
    }
    return kExitSuccess;
}

int listInstaller(const std::string& file, OpenedInstaller& opened, std::string& listing,
                  std::vector<std::string>& errors) {
    DecompressManager& package = opened.package;
    listing += shown(file) + ": package at offset " + std::to_string(opened.offset) + ", checksum " + opened.checksum +
               "\n";
    listTable(package.getHeaderTable(), "header", listing, errors);
    listTable(package.getDataTable(), "data", listing, errors);
    const int64_t region = opened.offset + package.getPackageHeader().installationsOffset() +
                           int64_t(PackageFormat::installationsHeaderSize);
    for (const PackageInstallationEntry& installation : package.getInstallationsTable().entries) {
        listing += line("%-6s %12lld  %-30s at offset %s\n", "embed", installation.record.dataSize(),
                        shown(installation.record.name()), std::to_string(region + installation.position));
    }
    for (std::string& error : errors)
        error = file + ": " + error;
    return errors.empty() ? kExitSuccess : kExitPackage;
}

} // namespace Pack
