// The file loop of the installation routine: every file of the selected file sets is read from the
// package, compared with what lies at its destination, backed up when it replaces a changed file that asks
// for it, and written; its folder and the file itself are recorded in the action log first.
#include "actions/InstallationRoutine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "actions/ActionLog.h"
#include "actions/BackupFileChecksum.h"
#include "actions/BackupFileSteps.h"
#include "description/Installer.h"
#include "core/InstallerFileUtils.h"
#include "core/PFileStream.h"
#include "core/SystemUtilsPaths.h"
#include "description/FileSets.h"
#include "description/InstallerUI.h"
#include "description/VariableRecord.h"
#include "package/Md5.h"
#include "platform/Files.h"

namespace {

// Files this large are taken as changed without reading them.
constexpr int64_t kCompareLimit = 1073741824;
constexpr int64_t kLargestFile = 2147483647;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// True when the file at `path` holds exactly `length` bytes whose MD5 is `digest`.
bool holdsSameContent(const std::string& path, int64_t length, const uint8_t* digest) {
    const int64_t size = PFileStream::GetSizeByName(path.c_str());
    if (size != length || size >= kCompareLimit)
        return false;
    KUtils::ErrorRecord* error = nullptr;
    int64_t read = 0;
    InstallerFileUtils::FileData existing;
    const bool loaded = size == 0 || !InstallerFileUtils::readFileBuf(error, path.c_str(), read, existing);
    KUtils::releaseError(error);
    if (!loaded || read != size)
        return false;
    uint8_t current[MD5::digestSize];
    MD5::digest(existing.get(), static_cast<uint32_t>(size), current);
    return std::memcmp(current, digest, MD5::digestSize) == 0;
}

// Writes the bytes into a new file at `path`: an empty text, or the reason of the failure.
std::string writeFile(const char* bytes, int64_t length, PFileStream& file) {
    KUtils::ErrorRecord* error = nullptr;
    std::string reason;
    if (length > kLargestFile) {
        reason = "ERROR: File too big to be installed (size " + std::to_string(length) + ").";
    } else if (length > 0 && file.WriteBuffer(error, bytes, static_cast<uint32_t>(length))) {
        reason = KUtils::getErrorMessages(error);
    }
    KUtils::releaseError(error);
    if (file.Close(error) && reason.empty())
        reason = "closing failed";
    KUtils::releaseError(error);
    return reason;
}

} // namespace

void InstallationRoutine::installFiles() {
    const FileList& files = model_.files();
    fileCount_ = files.count;
    int32_t lastFileSet = -1;
    for (int32_t i = 0; i < files.count; ++i) {
        if (!isSkipped(files[i], lastFileSet))
            installFile(i, files[i]);
    }
}

bool InstallationRoutine::isSkipped(const FileRecord& file, int32_t& lastFileSet) {
    if (!*file.destination)
        return true;
    const FileSetList& sets = model_.fileSets();
    const FileSetRecord* set = file.fileSetIndex >= 0 && file.fileSetIndex < sets.count ? &sets[file.fileSetIndex]
                                                                                         : nullptr;
    const VariableManager& variables = *model_.getVariableManager();
    if (!model_.isUnpackOnly()) {
        return (*file.condition && variables.evaluateCondition(file.condition) == 0) ||
               (set && *set->condition && variables.evaluateCondition(set->condition) == 0) ||
               (set && set->installSkip);
    }
    if (set && set->zipSkip)
        return true;
    if (file.fileSetIndex != lastFileSet) {
        lastFileSet = file.fileSetIndex;
        setUnpackPathVariables(file.fileSetIndex);
    }
    return false;
}

bool InstallationRoutine::prepareDirectory(const FileRecord& file, std::string& directory) {
    char expanded[Installer::kPathSize] = {};
    const int32_t length = model_.getVariableManager()->expandExpression(file.destination, expanded,
                                                                              sizeof expanded, true);
    if (length < 1 || length > static_cast<int32_t>(sizeof expanded) - 1) {
        // Nothing is written to a place that is not the one the description means.
        logLine("ERROR: Expanding full destination of a file: %s (alias: %s)", file.destination.c_str(),
                file.alias.c_str());
        addErrorText(model_, (std::string("FAILED to expand the destination ") + file.destination.c_str() + " of " +
                                  file.fileName.c_str()).c_str());
        return false;
    }
    directory = std::string(expanded) + "\\";
    std::vector<char> path(directory.begin(), directory.end());
    path.push_back('\0');
    KUtils::normalizePath(path.data());
    directory = path.data();
    const std::string key = lowerCase(directory);
    if (knownFolders_.count(key))
        return true;
    // Recorded before they are made, so that a run that stops in between leaves no folder unrecorded; the
    // uninstallation removes only folders that are there and empty.
    const uint32_t missing = InstallerFileUtils::missingFolderLevels(directory.c_str());
    KUtils::ErrorRecord* error = nullptr;
    if (missing > 0 && !model_.isUnpackOnly() &&
        ActionLog::writeRecord(error, run_.actionLogSink(), ActionLog::kDirectory,
                               {std::to_string(missing).c_str(), directory.c_str()})) {
        KUtils::releaseError(error);
        logLine("ERROR: The folder %s cannot be recorded; it is not made", directory.c_str());
        return false;
    }
    uint32_t levels = 0;
    if (InstallerFileUtils::createDirectories(directory.c_str(), levels) != 0) {
        logLine("ERROR: Could not create the folder %s", directory.c_str());
        addErrorText(model_, ("FAILED to create the folder " + directory).c_str());
        return false;
    }
    knownFolders_.insert(key);
    return true;
}

void InstallationRoutine::installFile(int32_t index, const FileRecord& file) {
    std::string fullPath;
    bool existed = false;
    if (!recordFile(file, fullPath, existed))
        return;
    int64_t size = 0;
    InstallerFileUtils::FileData data;
    uint8_t digest[MD5::digestSize] = {};
    if (!extractEntry(file, size, data, digest))
        return;

    // The bytes that will stand in the file: with ExpandVarsInFile, the text with its variables expanded.
    const char* bytes = data.get();
    int64_t length = size;
    PString* expanded = nullptr;
    if (!model_.isUnpackOnly() && file.expandVariables && bytes &&
        model_.getVariableManager()->expand(bytes, expanded, false) >= 1 && PString::text(expanded)) {
        bytes = PString::text(expanded);
        length = static_cast<int64_t>(std::strlen(bytes));
        MD5::digest(bytes, static_cast<uint32_t>(length), digest);
    }
    const bool post = index % 32 == 31;
    const bool unchanged = existed && holdsSameContent(fullPath, length, digest);
    if (!model_.isUnpackOnly() && existed && !unchanged && file.backupExisting)
        backUpReplacedFile(fullPath, bytes, length, post);
    if (ui_)
        ui_->refresh();
    std::string reason;
    const bool fileError = !unchanged && !writeInstalledFile(fullPath, bytes, length, existed, reason);
    PString::release(expanded);

    if (ui_ && fileCount_ > 0)
        ui_->setProgress(static_cast<uint32_t>((100 * static_cast<int64_t>(index) + fileCount_ - 1) / fileCount_));
    std::string text = std::string(existed ? "Overwrite " : "Create ") + fullPath;
    if (fileError) {
        text = "FAILED to " + text + (reason.empty() ? "" : ": " + reason);
        addErrorText(model_, text.c_str());
        errorFlag_ = 1;
    }
    if (ui_)
        ui_->appendRunningText(text.c_str(), post);
}

bool InstallationRoutine::recordFile(const FileRecord& file, std::string& fullPath, bool& existed) {
    std::string directory;
    if (!prepareDirectory(file, directory)) {
        errorFlag_ = 1;
        return false;
    }
    std::vector<char> path(directory.begin(), directory.end());
    path.push_back('\\');
    path.insert(path.end(), file.fileName.c_str(), file.fileName.c_str() + file.fileName.size());
    path.push_back('\0');
    KUtils::normalizePath(path.data());
    fullPath = path.data();
    if (ui_)
        ui_->setStatusText(fullPath.c_str());
    const uint32_t attributes = Platform::getFileAttributes(fullPath);
    existed = attributes != Platform::kInvalidFileAttributes && !(attributes & Platform::kFileAttributeDirectory);
    // Unpacking only keeps no log.
    if ((file.logMode & kFileLogUninstall) && !model_.isUnpackOnly()) {
        // A file that was not there is new whatever it asks for, so that the uninstallation removes it.
        const char* kind = file.backupExisting && existed ? "OVER" : "CREATE";
        KUtils::ErrorRecord* error = nullptr;
        if (ActionLog::writeRecord(error, run_.actionLogSink(), ActionLog::kFile, {kind, fullPath.c_str()})) {
            logLine("ERROR: The file %s cannot be recorded; it is not installed", fullPath.c_str());
            addErrorText(model_, ("FAILED to record " + fullPath + " in the action log: " +
                                      KUtils::getErrorMessages(error)).c_str());
            KUtils::releaseError(error);
            errorFlag_ = 1;
            return false;
        }
    }
    if (file.logMode & kFileLogCleanup)
        model_.cleanupEntries().addFile(fullPath.c_str());
    return true;
}

bool InstallationRoutine::extractEntry(const FileRecord& file, int64_t& size, InstallerFileUtils::FileData& data,
                                       uint8_t* digest) {
    KUtils::ErrorRecord* error = nullptr;
    if (!model_.extractFileData(error, file.alias, size, data, digest))
        return true;
    PString* text = KUtils::getErrorText(error);
    if (KUtils::getErrorCode(error) > 0) {
        logLine("WARNING: Skipping 0-size file (alias: %s, full-error: %s)", file.alias.c_str(), PString::text(text));
    } else if (!file.okIfMissing) {
        logLine("ERROR: File missing from the compressed cabinet! (alias: %s, error: %s)", file.alias.c_str(),
                PString::text(text));
        addErrorText(model_, (std::string("FAILED to install ") + file.fileName.c_str() + ": the package has no file " +
                                  file.alias.c_str() + " (" + (PString::text(text) ? PString::text(text) : "") + ")")
                                     .c_str());
        errorFlag_ = 1;
    }
    PString::release(text);
    KUtils::releaseError(error);
    return false;
}

void InstallationRoutine::backUpReplacedFile(const std::string& fullPath, const char* bytes, int64_t length,
                                             bool post) {
    // The saved checksum is that of the bytes written, so that the restore knows the file as installed.
    const uint32_t checksum = BackupFileChecksum::of(bytes, static_cast<size_t>(length));
    if (ui_)
        ui_->refresh();
    KUtils::ErrorRecord* error = nullptr;
    std::string text = "Back up " + fullPath;
    // The saved copy is on the disk before the file is replaced.
    if (backup_.addFile(error, fullPath.c_str(), Installer::kPathSize, checksum, true) || backup_.Flush(error)) {
        PString* reason = KUtils::getErrorText(error);
        text = "FAILED to back up " + fullPath + ": " + PString::text(reason);
        PString::release(reason);
        KUtils::releaseError(error);
        addErrorText(model_, text.c_str());
        errorFlag_ = 1;
    }
    if (ui_)
        ui_->appendRunningText(text.c_str(), post);
}

bool InstallationRoutine::writeInstalledFile(const std::string& path, const char* bytes, int64_t length, bool existed,
                                             std::string& reason) {
    PFileStream file;
    KUtils::ErrorRecord* error = nullptr;
    file.Create(error, path.c_str(), 0);
    if (error && existed && system_.deleteFileStoppingApp(ui_, path.c_str(), 2000)) {
        KUtils::releaseError(error);
        file.Create(error, path.c_str(), 0);
    }
    PString* created = KUtils::getErrorText(error);
    if (model_.logVerbosity() >= 3)
        logLine("+ Creating file \"%s\" (size = %lld, iores = %s)", path.c_str(), static_cast<long long>(length),
                PString::text(created));
    PString::release(created);
    if (error) {
        reason = KUtils::getErrorMessages(error);
        KUtils::releaseError(error);
        return false;
    }
    reason = writeFile(bytes, length, file);
    if (reason.empty())
        return true;
    if (reason.rfind("ERROR: ", 0) == 0)
        logLine("%s", reason.c_str());
    else if (model_.logVerbosity() >= 3)
        logLine("- ERROR: Writing file failed (iores = %s)", reason.c_str());
    return false;
}

void InstallationRoutine::prepareUnpackOnly() {
    PString* directory = nullptr;
    KUtils::normalizePathString(directory, PString::text(model_.unpackDirectory()));
    VariableManager& variables = *model_.getVariableManager();
    auto copy = std::make_unique<VariableTable>(kVariableTableExpectedCount, kVariableTableGrowLimit,
                                                kVariableTableShrinkLimit);
    variables.copyVariables(*copy);
    // Every destination expands to the unpack folder.
    for (uint32_t i = 0; i < copy->capacity; ++i) {
        if (copy->isOccupied(i) && *copy->slots[i].value.name)
            variables.setValue(copy->slots[i].value.name, PString::text(directory) ? PString::text(directory) : "");
    }
    PString::assign(unpackFolder_, PString::text(directory));
    PString::release(directory);
}

void InstallationRoutine::setUnpackPathVariables(int32_t fileSet) {
    const FileSetList& sets = model_.fileSets();
    if (fileSet < 0 || fileSet >= sets.count)
        return;
    VariableManager& variables = *model_.getVariableManager();
    const PStringPairArray& pairs = sets[fileSet].pathVariables;
    for (int32_t i = 0; i < pairs.count; ++i) {
        std::string name = PString::text(pairs[i].first) ? PString::text(pairs[i].first) : "";
        const size_t first = name.find_first_not_of("[] ");
        const size_t last = name.find_last_not_of("[] ");
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        if (name.empty()) {
            logLine("ERROR: Empty ZipPathVar is not allowed");
            continue;
        }
        const char* value = PString::text(pairs[i].second) ? PString::text(pairs[i].second) : "";
        while (*value == '\\' || *value == '/')
            ++value;
        PString* joined = nullptr;
        KUtils::makeAbsolutePath(joined, value, PString::text(unpackFolder_));
        PString* normalised = nullptr;
        KUtils::normalizePathString(normalised, PString::text(joined));
        char current[kVariableValueSize];
        if (variables.getValue(name.c_str(), current, sizeof current) == kVariableNotFound)
            logLine("ERROR: ZipPathVar %s is not defined as an installer variable", name.c_str());
        else
            variables.setValue(name.c_str(), PString::text(normalised) ? PString::text(normalised) : "");
        PString::release(joined);
        PString::release(normalised);
    }
}
