// The file sets of the Installer: reading FileSet and FN elements into records, the installed path of a
// file by alias, and the normalising of directory fields' values before an installation.
#include "description/Installer.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/InstallerFileUtils.h"
#include "core/InstallerTexts.h"
#include "core/SystemUtilsPaths.h"
#include "description/FieldRecord.h"
#include "package/FileManager.h"

namespace {

constexpr int32_t kMaxRecordedSize = 2147483647;

const char* attributeOrEmpty(const PXML& description, int32_t tag, const char* name) {
    const char* value = description.getAttribute(tag, name);
    return value ? value : "";
}

bool hasAttribute(const PXML& description, int32_t tag, const char* name) {
    const PXMLTag* found = description.getTag(tag);
    return found && found->attributes && found->attributes->findLastIndex(name) >= 0;
}

} // namespace

void Installer::readFileSetRecord(int32_t fileSetTag, FileSetRecord& record) const {
    // The records keep one character less than their arrays could hold.
    copyStringN(record.name, attributeOrEmpty(description_, fileSetTag, "Name"), sizeof record.name - 1);
    copyStringN(record.description, attributeOrEmpty(description_, fileSetTag, "Desc"), sizeof record.description - 1);
    copyStringN(record.condition, attributeOrEmpty(description_, fileSetTag, "Condition"), sizeof record.condition - 1);
    const PXMLTag* tag = description_.getTag(fileSetTag);
    if (tag && tag->attributes) {
        KUtils::ErrorRecord* error = nullptr;
        InstallerFileUtils::getZipVarValues(error, tag->attributes->entries, record.pathVariables, record.zipSkip,
                                            record.installSkip);
        KUtils::releaseError(error);
    }
}

void Installer::readFileRecord(int32_t fileTag, int32_t fileSetIndex, bool lookUpSize, FileRecord& record) const {
    const char* text = description_.getTag(fileTag)->text;
    record.fileSetIndex = fileSetIndex;
    char derived[decltype(record.alias)::kLimit + 1];
    extractFileName(derived, sizeof derived, text);
    record.fileName = derived;
    record.destination = attributeOrEmpty(description_, fileTag, "Dest");
    if (const char* alias = description_.getAttribute(fileTag, "Alias")) {
        record.alias = alias;
    } else {
        deriveFileAlias(derived, sizeof derived, text);
        record.alias = derived;
    }
    record.condition = attributeOrEmpty(description_, fileTag, "Condition");

    if (lookUpSize) {
        KUtils::ErrorRecord* error = nullptr;
        PackageFileEntry entry;
        if (!fileManager_) {
            logMessage("ERROR: Could not find info for file: %s (no package is open)", record.alias.c_str());
        } else if (fileManager_->getFileInfo(error, entry, record.alias)) {
            PString* message = KUtils::getErrorText(error);
            logMessage("ERROR: Could not find info for file: %s", PString::text(message));
            PString::release(message);
            KUtils::releaseError(error);
        } else {
            const int64_t size = entry.record.uncompressedSize();
            if (size > kMaxRecordedSize - 1) {
                logMessage("WARNING: Unsupported file size encountered with alias %s", record.alias.c_str());
                record.size = kMaxRecordedSize;
            } else {
                record.size = static_cast<int32_t>(size < 0 ? 0 : size);
            }
        }
    }

    record.expandVariables = hasAttribute(description_, fileTag, "ExpandVarsInFile") ? 1 : 0;
    record.executable = hasAttribute(description_, fileTag, "Executable") ? 1 : 0;
    record.okIfMissing = hasAttribute(description_, fileTag, "OkIfMissing") ? 1 : 0;
    // Only an explicit StripExeExt condition strips the extension of an executable.
    const char* strip = description_.getAttribute(fileTag, "StripExeExt");
    record.stripExeExt = record.executable && strip && variables_.evaluateCondition(strip) != 0 ? 1 : 0;
    record.backupExisting = hasAttribute(description_, fileTag, "BackupExisting") ? 1 : 0;
    record.logMode = parseFileLogMode(description_.getAttribute(fileTag, "Log"));
}

std::vector<std::vector<int32_t>> Installer::fileTagsOfSets(const std::vector<int32_t>& setTags) const {
    std::vector<std::vector<int32_t>> files(setTags.size());
    // The files of a set are taken from the end of the document backwards; one walk finds those of every
    // set (a set's children all lie after it, and the set tags are in table order).
    for (int32_t tag = description_.getTagCount() - 1; tag >= 0; --tag) {
        const PXMLTag* node = description_.getTag(tag);
        if (node->parent < 0 || !node->name || std::strcmp(node->name, "FN") != 0 || !node->text || !*node->text)
            continue;
        const auto set = std::lower_bound(setTags.begin(), setTags.end(), node->parent);
        if (set != setTags.end() && *set == node->parent)
            files[static_cast<size_t>(set - setTags.begin())].push_back(tag);
    }
    return files;
}

int32_t Installer::readFileSets() {
    const bool lookUpSizes = !isInstalledCopy();
    std::vector<int32_t> setTags;
    for (int32_t setTag = description_.findNextTagByName("FileSet", -1); setTag >= 0;
         setTag = description_.findNextTagByName("FileSet", setTag)) {
        if (description_.getAttribute(setTag, "Name"))
            setTags.push_back(setTag);
    }
    const std::vector<std::vector<int32_t>> fileTags = fileTagsOfSets(setTags);
    size_t fileCount = 0;
    for (const std::vector<int32_t>& tags : fileTags)
        fileCount += tags.size();
    // Sized once to what it will hold; should that fail, the list grows file by file below, which reports
    // when it cannot.
    static_cast<void>(files_.reserve(files_.count + static_cast<int32_t>(fileCount)));

    for (size_t set = 0; set < setTags.size(); ++set) {
        if (!fileSets_.setCount(fileSets_.count + 1)) {
            logMessage("ERROR: Failed to allocate memory for the file sets");
            return 0;
        }
        const int32_t setIndex = fileSets_.count - 1;
        FileSetRecord& fileSet = fileSets_[setIndex];
        readFileSetRecord(setTags[set], fileSet);
        diskSpace_.addFileSet(fileSet);

        for (int32_t tag : fileTags[set]) {
            FileRecord file;
            readFileRecord(tag, setIndex, lookUpSizes, file);
            if (!files_.setCount(files_.count + 1)) {
                logMessage("ERROR: Failed to allocate memory for the file list");
                return 0;
            }
            files_[files_.count - 1] = std::move(file);
            diskSpace_.addFile(files_[files_.count - 1], setIndex);
        }
    }
    return 0;
}

int32_t Installer::getFileDestination(const char* alias, char* buffer, int32_t size) {
    if (!alias || !buffer || size < 1)
        return -1;
    int32_t file = -1;
    PIntArray children(16);
    for (int32_t setTag = description_.findNextTagByName("FileSet", -1); setTag >= 0 && file < 0;
         setTag = description_.findNextTagByName("FileSet", setTag)) {
        children.count = 0;
        description_.getChildTags(setTag, children);
        for (int32_t child : children) {
            const char* own = description_.getAttribute(child, "Alias");
            if (own && std::strcmp(own, alias) == 0) {
                file = child;
                break;
            }
        }
    }
    if (file < 0)
        return -1;
    const char* destination = description_.getAttribute(file, "Dest");
    const char* text = description_.getTag(file)->text;
    if (!destination || !text || !*text)
        return -1;

    char path[kPathSize];
    if (variables_.expandExpression(destination, path, sizeof path, false) < 1)
        path[0] = '\0';
    const char* tail = text;
    for (const char* p = text; *p; ++p) {
        if (*p == '/' || *p == '\\')
            tail = p;
    }
    appendString(path, "/", sizeof path);
    appendString(path, tail, sizeof path);
    KUtils::setPathSeparators(path, '\\');
    copyStringN(buffer, path, size);
    return 0;
}

void Installer::setPreinstallFieldVariables() {
    auto normaliseField = [this](const FieldRecord* field) {
        if (!field || field->type != kFieldDirectory)
            return;
        char value[kPathSize];
        const int32_t found = variables_.getValue(field->variable, value, sizeof value);
        if (found != kVariableFoundStored && found != kVariableAnswered)
            return;
        char normalised[kPathSize];
        copyStringN(normalised, value, sizeof normalised);
        KUtils::setPathSeparators(normalised, '\\');
        if (std::strcmp(normalised, value) != 0)
            variables_.setValue(field->variable, normalised);
    };
    const int32_t dialogs = getDialogCount();
    for (int32_t dialog = 0; dialog < dialogs; ++dialog) {
        for (int32_t field = 0, count = getFieldCount(dialog, -1); field < count; ++field)
            normaliseField(getField(dialog, field, -1));
        for (int32_t sub = 0, subs = getSubDialogCount(dialog); sub < subs; ++sub) {
            for (int32_t field = 0, count = getFieldCount(dialog, sub); field < count; ++field)
                normaliseField(getField(dialog, field, sub));
        }
    }
}
