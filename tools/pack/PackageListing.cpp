#include "tools/pack/PackageListing.h"

#include "core/SystemUtilsFiles.h"
#include "package/InstallerChecksum.h"
#include "tools/pack/ErrorText.h"
#include "tools/pack/FolderPackage.h"
#include "tools/pack/OutputFile.h"
#include "tools/pack/PackageLocator.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace Pack {

namespace {

constexpr uint32_t kLoadAll =
    FileManager::kLoadHeaderTable | FileManager::kLoadDataTable | FileManager::kLoadInstallations;

std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text);
    result += '"';
    return result;
}

std::string line(const char* format, const std::string& a, long long size, const std::string& b, const std::string& c) {
    char buffer[1200];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), size, b.c_str(), c.c_str());
    return buffer;
}

// An alias becomes a file name in the output folder only when it cannot lead anywhere else.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || c == ':' || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' ||
               c == '*' || static_cast<unsigned char>(c) < 0x20;
    });
}

void listTable(DecompressManager& package, const PackageFileTable& table, const char* blob, std::string& listing,
               std::string& error) {
    for (const PackageFileEntry& entry : table.entries) {
        const std::string alias(entry.record.alias());
        if (!entry.record.isDuplicate()) {
            listing += line("%-6s %12lld  %-30s %s\n", blob, entry.record.uncompressedSize(), alias,
                            std::string(entry.record.sourceName()));
            continue;
        }
        PackageFileEntry shared;
        KUtils::ErrorRecord* chain = nullptr;
        if (package.getFileInfo(chain, shared, alias.c_str())) {
            error += "duplicate " + quoted(alias) + ": " + takeErrorText(chain) + "\n";
            continue;
        }
        listing += line("%-6s %12lld  %-30s = %s\n", blob, shared.record.uncompressedSize(), alias,
                        std::string(entry.record.sourceName()));
    }
}

std::vector<std::string> everyAlias(const DecompressManager& package) {
    std::vector<std::string> aliases;
    std::set<std::string> seen;
    for (const PackageFileTable* table : {&package.getHeaderTable(), &package.getDataTable()}) {
        for (const PackageFileEntry& entry : table->entries) {
            const std::string alias(entry.record.alias());
            if (seen.insert(alias).second)
                aliases.push_back(alias);
        }
    }
    return aliases;
}

// The bytes of an alias; an entry that stores nothing is an empty file.
bool extractBytes(DecompressManager& package, const std::string& alias, std::vector<uint8_t>& bytes,
                  std::string& error) {
    KUtils::ErrorRecord* chain = nullptr;
    int64_t size = 0;
    InstallerFileUtils::FileData data;
    PackageFileEntry entry;
    if (!package.extractFile(chain, alias.c_str(), size, data, entry)) {
        bytes.assign(data.get(), data.get() + size);
        return true;
    }
    if (KUtils::getErrorCode(chain) == 2) {
        KUtils::ErrorRecord* infoError = nullptr;
        const bool empty = !package.getFileInfo(infoError, entry, alias.c_str()) && entry.record.uncompressedSize() == 0;
        KUtils::releaseError(infoError);
        if (empty) {
            KUtils::releaseError(chain);
            bytes.clear();
            return true;
        }
    }
    error = "cannot extract " + quoted(alias) + ": " + takeErrorText(chain);
    return false;
}

} // namespace

int openInstaller(const std::string& file, std::optional<int64_t> offset, OpenedInstaller& opened, std::string& error) {
    LocatedPackage located;
    if (!locatePackage(file.c_str(), located, error)) {
        error = file + ": " + error;
        return kExitPackage;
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

int listInstaller(const std::string& file, OpenedInstaller& opened, std::string& listing, std::string& error) {
    DecompressManager& package = opened.package;
    listing += file + ": package at offset " + std::to_string(opened.offset) + ", checksum " + opened.checksum + "\n";
    listTable(package, package.getHeaderTable(), "header", listing, error);
    listTable(package, package.getDataTable(), "data", listing, error);
    const int64_t region = opened.offset + package.getPackageHeader().installationsOffset() +
                           int64_t(PackageFormat::installationsHeaderSize);
    for (const PackageInstallationEntry& installation : package.getInstallationsTable().entries) {
        listing += line("%-6s %12lld  %-30s at offset %s\n", "embed", installation.record.dataSize(),
                        std::string(installation.record.name()), std::to_string(region + installation.position));
    }
    if (!error.empty()) {
        error = file + ": " + error;
        return kExitPackage;
    }
    return kExitSuccess;
}

int extractAliases(OpenedInstaller& opened, const std::vector<std::string>& aliases, bool all,
                   const std::string& folder, std::string& report, std::string& error) {
    const std::vector<std::string> wanted = all ? everyAlias(opened.package) : aliases;
    for (const std::string& alias : wanted) {
        if (!isPlainFileName(alias)) {
            error = "refusing to extract " + quoted(alias) + ": it is no plain file name";
            return kExitPackage;
        }
    }
    KUtils::ErrorRecord* chain = nullptr;
    if (KUtils::createPathImpl(chain, folder.c_str(), true)) {
        error = "cannot create the folder " + folder + ": " + takeErrorText(chain);
        return kExitOutput;
    }
    std::vector<uint8_t> bytes;
    for (const std::string& alias : wanted) {
        if (!extractBytes(opened.package, alias, bytes, error))
            return kExitPackage;
        const std::string target = joinPath(folder, alias);
        if (!writeFileInPlace(target, bytes, {}, error))
            return kExitOutput;
        report += line("%s %lld bytes -> %s%s\n", alias, static_cast<long long>(bytes.size()), target, "");
    }
    return kExitSuccess;
}

} // namespace Pack
