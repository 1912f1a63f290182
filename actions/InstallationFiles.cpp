// The file loop of the installation routine: every file of the selected file sets is read from the
// package, compared with what lies at its destination, backed up when it replaces a changed file that asks
// for it, and written; its folder and the file itself are recorded in the action log first.
#include "actions/InstallationRoutine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>
#include <memory>
#include <string>

#include "actions/ActionLog.h"
#include "actions/BackupFileChecksum.h"
#include "actions/BackupFileSteps.h"
#include "actions/ChecksumStream.h"
#include "description/Installer.h"
#include "core/InstallerFileUtils.h"
#include "core/PFileStream.h"
#include "core/SystemUtilsPaths.h"
#include "core/WorkQueue.h"
#include "description/FileSets.h"
#include "description/InstallerUI.h"
#include "description/VariableRecord.h"
#include "package/Md5.h"
#include "platform/Files.h"

namespace {

constexpr int64_t kLargestFile = 2147483647;
// Files recorded and handed on ahead of the first one not yet reported: far enough ahead that every lane of
// the package has work, few enough that what they hold stays small.
constexpr std::size_t kMostFilesAhead = 32768;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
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
    planLanes();
    for (int32_t i = 0; i < files.count; ++i) {
        if (!isSkipped(files[i], lastFileSet))
            installFile(i, files[i]);
        if (lanesEndingAt_[static_cast<size_t>(i)] >= 0)
            openLane(lanesEndingAt_[static_cast<size_t>(i)]);
        finishWrites(false);
        while (pending_.size() >= kMostFilesAhead) {
            waitUntilFinished(*pending_.front());
            finishWrites(false);
        }
    }
    finishWrites(true);
    writers_.reset();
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
        addFileError((std::string("FAILED to expand the destination ") + file.destination.c_str() + " of " +
                      file.fileName.c_str())
                         .c_str());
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
        addFileError(("FAILED to create the folder " + directory).c_str());
        return false;
    }
    knownFolders_.insert(key);
    return true;
}

void InstallationRoutine::installFile(int32_t index, const FileRecord& file) {
    auto write = std::make_unique<PendingWrite>();
    write->index = index;
    write->post = index % 32 == 31;
    write->alias = file.alias.c_str();
    // A file that is neither expanded nor backed up is looked at where it is written: its record and
    // everything before its writing are the same whether it exists or not.
    const bool lookNow = !model_.isUnpackOnly() && (file.expandVariables || file.backupExisting);
    if (!recordFile(file, write->path, write->existed, lookNow))
        return;
    write->key = lowerCase(write->path);
    if (!model_.isUnpackOnly() && file.expandVariables) {
        if (installExpandedFile(*write, file))
            queueFinished(std::move(write));
        return;
    }
    PackageFileEntry entry;
    if (!findEntry(file, entry))
        return;
    write->size = entry.record.uncompressedSize();
    write->lane = model_.readingLane(write->alias.c_str());
    write->order = entry.position;
    std::memcpy(write->digest, entry.record.digest(), MD5::digestSize);
    write->lookFirst = !lookNow;
    const bool unchanged = write->existed && holdsSameContent(write->path, write->size, write->digest);
    if (!model_.isUnpackOnly() && write->existed && !unchanged && file.backupExisting) {
        // The saved checksum is that of the bytes written, so that the restore knows the file as installed.
        uint32_t checksum = 0;
        if (!entryChecksum(*write, checksum))
            return;
        if (!backUpReplacedFile(write->path, checksum, write->post)) {
            keepUnsavedFile(*write);
            queueFinished(std::move(write));
            return;
        }
    }
    if (ui_)
        ui_->refresh();
    if (unchanged) {
        write->written = true;
        queueFinished(std::move(write));
        return;
    }
    startWrite(std::move(write));
}

bool InstallationRoutine::installExpandedFile(PendingWrite& write, const FileRecord& file) {
    int64_t size = 0;
    InstallerFileUtils::FileData data;
    uint8_t digest[MD5::digestSize] = {};
    if (!extractEntry(file, size, data, digest))
        return false;
    // The bytes that will stand in the file: the text with its variables expanded.
    const char* bytes = data.get();
    int64_t length = size;
    PString* expanded = nullptr;
    if (bytes && model_.getVariableManager()->expand(bytes, expanded, false) >= 1 && PString::text(expanded)) {
        bytes = PString::text(expanded);
        length = static_cast<int64_t>(std::strlen(bytes));
        MD5::digest(bytes, static_cast<uint32_t>(length), digest);
    }
    const bool unchanged = write.existed && holdsSameContent(write.path, length, digest);
    const bool saved = !write.existed || unchanged || !file.backupExisting ||
                       backUpReplacedFile(write.path, BackupFileChecksum::of(bytes, static_cast<size_t>(length)),
                                          write.post);
    if (ui_)
        ui_->refresh();
    write.written = true;
    if (!saved)
        keepUnsavedFile(write);
    else if (!unchanged && !writeInstalledFile(write.path, bytes, length, write.existed, write.reason) &&
        write.reason.empty())
        write.reason = "writing failed";
    PString::release(expanded);
    return true;
}

bool InstallationRoutine::entryChecksum(const PendingWrite& write, uint32_t& checksum) {
    ChecksumStream sum(static_cast<uint64_t>(write.size));
    KUtils::ErrorRecord* error = nullptr;
    int64_t size = 0;
    if (!model_.extractFileDataTo(error, write.alias.c_str(), sum, {}, size)) {
        checksum = sum.value();
        return true;
    }
    PString* text = KUtils::getErrorText(error);
    logLine("ERROR: File missing from the compressed cabinet! (alias: %s, error: %s)", write.alias.c_str(),
            PString::text(text));
    addFileError(("FAILED to install " + write.path + ": " + (PString::text(text) ? PString::text(text) : "")).c_str());
    PString::release(text);
    KUtils::releaseError(error);
    errorFlag_ = 1;
    return false;
}

bool InstallationRoutine::recordFile(const FileRecord& file, std::string& fullPath, bool& existed, bool lookNow) {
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
    waitForPath(lowerCase(fullPath));
    existed = lookNow && isExistingFile(fullPath);
    // Unpacking only keeps no log.
    if ((file.logMode & kFileLogUninstall) && !model_.isUnpackOnly()) {
        // A file that was not there is new whatever it asks for, so that the uninstallation removes it.
        const char* kind = file.backupExisting && existed ? "OVER" : "CREATE";
        KUtils::ErrorRecord* error = nullptr;
        if (ActionLog::writeRecord(error, run_.actionLogSink(), ActionLog::kFile, {kind, fullPath.c_str()})) {
            logLine("ERROR: The file %s cannot be recorded; it is not installed", fullPath.c_str());
            addFileError(("FAILED to record " + fullPath + " in the action log: " + KUtils::getErrorMessages(error))
                             .c_str());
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
    reportMissingEntry(file, error);
    return false;
}

bool InstallationRoutine::findEntry(const FileRecord& file, PackageFileEntry& entry) {
    KUtils::ErrorRecord* error = nullptr;
    if (!model_.findFileData(error, file.alias, entry))
        return true;
    reportMissingEntry(file, error);
    return false;
}

void InstallationRoutine::reportMissingEntry(const FileRecord& file, KUtils::ErrorRecord* error) {
    PString* text = KUtils::getErrorText(error);
    if (KUtils::getErrorCode(error) > 0) {
        logLine("WARNING: Skipping 0-size file (alias: %s, full-error: %s)", file.alias.c_str(), PString::text(text));
    } else if (!file.okIfMissing) {
        logLine("ERROR: File missing from the compressed cabinet! (alias: %s, error: %s)", file.alias.c_str(),
                PString::text(text));
        addFileError((std::string("FAILED to install ") + file.fileName.c_str() + ": the package has no file " +
                      file.alias.c_str() + " (" + (PString::text(text) ? PString::text(text) : "") + ")")
                         .c_str());
        errorFlag_ = 1;
    }
    PString::release(text);
    KUtils::releaseError(error);
}

void InstallationRoutine::keepUnsavedFile(PendingWrite& write) {
    // Replaced, it could be neither restored by a revert nor by the uninstallation.
    write.written = true;
    write.reason = "the file is kept, since it could not be backed up";
}

bool InstallationRoutine::backUpReplacedFile(const std::string& fullPath, uint32_t checksum, bool post) {
    // Its running text comes after those of the files before it.
    finishWrites(true);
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
        addFileError(text.c_str());
        errorFlag_ = 1;
    }
    if (ui_)
        ui_->appendRunningText(text.c_str(), post);
    return text.rfind("Back up ", 0) == 0;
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
