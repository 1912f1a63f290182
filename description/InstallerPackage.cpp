// The Installer's link to its package: choosing and initialising the file manager, extracting and
// parsing install.xml, loading the rest of the package, reading entries by alias (also of embedded
// installations), writing one entry into a folder, and giving the package up at the end of the run.
#include "description/Installer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/Exceptions.h"
#include "core/InstallerFileUtils.h"
#include "core/InstallerTexts.h"
#include "core/PBufStream.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "package/DecompressManager.h"

namespace {

constexpr const char* kDescriptionAlias = "install.xml";
constexpr int64_t kMaxDescriptionSize = 2147483647;
constexpr size_t kExpansionBufferSize = 1048576;

// A source name that would place the file outside the destination folder, or nowhere.
bool isUnsafeFileName(const std::string& name) {
    return name.empty() || name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos;
}

} // namespace

KUtils::ErrorRecord* Installer::init(KUtils::ErrorRecord*& error, const char* fileName, int32_t packageOffset,
                                     uint8_t flags, uint32_t kind) {
    constexpr const char* source = "Installer::init";
    initFlags_ = flags;
    fileManagerKind_ = kind;
    if ((flags & kInstalledCopy) == 0) {
        copyStringN(installerFilePath_, fileName ? fileName : "", kPathSize);
        packageOffset_ = packageOffset;
    }
    switch (kind) {
    case kActionLog:
        return parseInstallationLog(error, fileName);
    case kFileTree:
        return KUtils::makeError(error, source, -1, "The file tree manager is supported only on MacOS");
    case kPackageFile: {
        std::unique_ptr<DecompressManager> manager(new (std::nothrow) DecompressManager());
        if (!manager)
            return KUtils::makeError(error, source, -1, "Failed to allocate memory for the decompression manager");
        fileManager_ = std::move(manager);
        const uint32_t loadFlags = (flags & kLoadDataWithHeader) ? FileManager::kLoadHeaderTable | FileManager::kLoadDataTable
                                                                 : FileManager::kLoadHeaderTable;
        KUtils::ErrorRecord* cause = nullptr;
        if (fileManager_->init(cause, fileName, packageOffset, loadFlags))
            return KUtils::wrapError(error, cause, source, -1, "Failed to initialize decompression.");
        return unpackAndParseXML(error);
    }
    default:
        return KUtils::makeError(error, source, -1,
                                 "Failed to initialize the file manager, \"%d\" initialization type is not supported",
                                 static_cast<int>(kind));
    }
}

KUtils::ErrorRecord* Installer::unpackAndParseXML(KUtils::ErrorRecord*& error) {
    constexpr const char* source = "Installer::unpackAndParseXML";
    if (description_.getTagCount() >= 1)
        return error;
    int64_t size = 0;
    InstallerFileUtils::FileData bytes;
    uint32_t parseFlags = PXML::kAllChecks;
    if (parsedLog_.parsed) {
        // An installed copy of the description, written by this program: read without strictness checks.
        if (InstallerFileUtils::readFileBuf(error, PString::text(parsedLog_.descriptionPath), size, bytes))
            return error;
        parseFlags = 0;
    } else {
        logMessage("Decompressing installation file");
        if (extractFileData(error, kDescriptionAlias, size, bytes, nullptr))
            return error;
    }
    logMessage("Parsing installation file");
    if (size > kMaxDescriptionSize)
        return KUtils::makeError(error, source, -1, "Installation file too big for parsing. (size: %lld)",
                                 static_cast<long long>(size));
    PBufStream stream;
    KUtils::ErrorRecord* cause = nullptr;
    stream.SetBuffer(cause, bytes.get(), size);
    KUtils::releaseError(cause);
    if (description_.ParseStreamStrict(cause, stream, parseFlags)) {
        // The tags a failed parse leaves behind are no description: dropped, a later call parses anew
        // instead of taking them for a parsed one.
        description_.tags.destroyItems();
        return KUtils::wrapError(error, cause, source, -1, "Failed parsing the installation file!");
    }
    return error;
}

KUtils::ErrorRecord* Installer::openEntryPackage(KUtils::ErrorRecord*& error, const char* fileName,
                                                 int32_t packageOffset) {
    constexpr const char* source = "Installer::openEntryPackage";
    std::unique_ptr<DecompressManager> manager(new (std::nothrow) DecompressManager());
    if (!manager)
        return KUtils::makeError(error, source, -1, "Failed to allocate memory for the decompression manager");
    KUtils::ErrorRecord* cause = nullptr;
    if (manager->init(cause, fileName, packageOffset, FileManager::kLoadHeaderTable | FileManager::kLoadDataTable))
        return KUtils::wrapError(error, cause, source, -1, "Failed to initialize decompression.");
    fileManager_ = std::move(manager);
    return error;
}

KUtils::ErrorRecord* Installer::loadPackageData(KUtils::ErrorRecord*& error) {
    if (!fileManager_)
        return KUtils::makeError(error, "Installer::loadPackageData", -1, "The installation package is not opened");
    return fileManager_->init(error, nullptr, 0, FileManager::kLoadDataTable | FileManager::kLoadInstallations);
}

KUtils::ErrorRecord* Installer::extractFileData(KUtils::ErrorRecord*& error, const char* alias, int64_t& size,
                                                InstallerFileUtils::FileData& data, uint8_t* digest) {
    if (!fileManager_)
        return KUtils::makeError(error, "Installer::extractFileData", -1, "The installation package is not opened");
    return fileManager_->extractFileWithDigest(error, alias, size, data, digest);
}

KUtils::ErrorRecord* Installer::findFileData(KUtils::ErrorRecord*& error, const char* alias, PackageFileEntry& entry) {
    if (!fileManager_)
        return KUtils::makeError(error, "Installer::extractFileData", -1, "The installation package is not opened");
    return fileManager_->findFile(error, alias, entry);
}

KUtils::ErrorRecord* Installer::extractFileDataTo(KUtils::ErrorRecord*& error, const char* alias, PStream& out,
                                                  const FileManager::ExtractionProgress& progress, int64_t& size) {
    if (!fileManager_)
        return KUtils::makeError(error, "Installer::extractFileData", -1, "The installation package is not opened");
    PackageFileEntry entry;
    return fileManager_->extractFileTo(error, alias, out, progress, size, entry);
}

// "installation/alias" names an entry of an embedded installation when such an installation exists;
// everything else is an alias of the own package.
static Installer* routeAlias(const Installer& self, const char* alias, std::string& inner) {
    inner = alias ? alias : "";
    const size_t slash = inner.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == inner.size())
        return nullptr;
    const int32_t index = self.findEmbeddedInstallation(inner.substr(0, slash).c_str());
    if (index < 0)
        return nullptr;
    inner.erase(0, slash + 1);
    return self.embeddedInstallation(index);
}

KUtils::ErrorRecord* Installer::GetAliasData(KUtils::ErrorRecord*& error, const char* alias, AliasData& data) {
    std::string inner;
    Installer* owner = routeAlias(*this, alias, inner);
    if (owner)
        return owner->extractFileData(error, inner.c_str(), data.size, data.data, data.digest);
    return extractFileData(error, alias, data.size, data.data, data.digest);
}

KUtils::ErrorRecord* Installer::extractAliasFile(KUtils::ErrorRecord*& error, const char* alias, int64_t& size,
                                                 InstallerFileUtils::FileData& target, PackageFileEntry& entry) {
    std::string inner;
    Installer* owner = routeAlias(*this, alias, inner);
    const char* name = owner ? inner.c_str() : alias;
    if (!owner)
        owner = this;
    if (!owner->fileManager_)
        return KUtils::makeError(error, "Installer::extractAliasFile", -1, "The installation package is not opened");
    return owner->fileManager_->extractFile(error, name, size, target, entry);
}

void Installer::createFileFromAlias(PString*& resultPath, const char* alias, const char* destinationDirectory,
                                    uint8_t expandVariables, uint8_t stripExtension) {
    if (!alias || !*alias || !destinationDirectory || !*destinationDirectory)
        throw InstallerError("ERROR: Alias and/or destingation are not specified!");
    int64_t size = 0;
    InstallerFileUtils::FileData data;
    PackageFileEntry entry;
    KUtils::ErrorRecord* error = nullptr;
    if (extractAliasFile(error, alias, size, data, entry)) {
        PString* text = KUtils::getErrorText(error);
        KUtils::releaseError(error);
        InstallerError failure("ERROR: Could not decompress alias: %s (%s)", alias, PString::text(text));
        PString::release(text);
        throw failure;
    }
    if (!KUtils::fileExists(destinationDirectory))
        throw InstallerError("ERROR: Destination directory does NOT exist (%s)!", destinationDirectory);
    // The package names the file; it may not climb out of the destination or name another drive.
    const std::string fileName(entry.record.sourceName());
    if (isUnsafeFileName(fileName))
        throw InstallerError("ERROR: Invalid file name \"%s\" of alias %s!", fileName.c_str(), alias);
    char path[kPathSize];
    copyStringN(path, destinationDirectory, kPathSize);
    KUtils::appendPathComponent(path, sizeof path, fileName.c_str());

    const char* bytes = data.get();
    std::unique_ptr<char[]> expanded;
    if (expandVariables && size < static_cast<int64_t>(kExpansionBufferSize)) {
        expanded.reset(new (std::nothrow) char[kExpansionBufferSize]);
        if (!expanded)
            throw InstallerError("ERROR: Failed to allocate memory for expanding alias: %s", alias);
        expanded[0] = '\0';
        variables_.expandExpression(bytes, expanded.get(), kExpansionBufferSize, false);
        bytes = expanded.get();
        size = static_cast<int64_t>(std::strlen(bytes));
    }
    if (stripExtension)
        removeFileExtension(path);

    std::FILE* file = KUtils::fopenUtf8(path, "wb");
    if (!file)
        throw InstallerError("ERROR: Could not create file (%s)!", path);
    if (size > 0)
        std::fwrite(bytes, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    PString::assign(resultPath, path);
}

int32_t Installer::shutdown() {
    if (fileManager_)
        fileManager_->close();
    fileSets_.destroyItems();
    files_.destroyItems();
    for (const UninstallBackup& backup : uninstallBackups_) {
        for (const PString* path : {backup.filesBackupPath, backup.directoriesBackupPath}) {
            const char* text = PString::text(path);
            if (text && *text)
                InstallerFileUtils::removeFile(text);
        }
    }
    uninstallBackups_.count = 0;
    for (const PStringPair& pair : backupPairs_) {
        if (const char* copy = PString::text(pair.second))
            InstallerFileUtils::removeFile(copy);
    }
    return 0;
}
