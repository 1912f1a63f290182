// The cleanup procedure of the Windows installer: every item of the per-machine cleanup log carried out
// (files deleted, folders removed inner first, environment variables removed), each reported; what could
// not be done stays in the log with the lines that are no item, and a log with nothing left is deleted.
// A file is deleted only when it lies inside a folder that the log names (a DIR item), so that a log that
// was edited or damaged cannot make the cleanup delete anything else.
#include "actions/windows/Wini.h"

#include <cmath>
#include <string>
#include <vector>

#include "actions/BackupFileSteps.h"
#include "core/InstallerFileUtils.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "description/CleanupLogPath.h"
#include "description/InstallerUI.h"

namespace {

constexpr int32_t kPostEvery = 32;
constexpr int32_t kRemoveMode = 4;

// The absolute path with its dot segments resolved and no trailing separator, for comparing; empty for a
// path that is not absolute.
std::string canonicalPath(const char* path) {
    if (!KUtils::isAbsolutePath(path))
        return {};
    PString* absolute = nullptr;
    KUtils::makeAbsolutePath(absolute, path, nullptr);
    KUtils::resolveDotSegments(absolute);
    std::string text = PString::text(absolute) ? PString::text(absolute) : "";
    PString::release(absolute);
    while (text.size() > 1 && text.back() == '\\')
        text.pop_back();
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

class CleanupRun {
public:
    CleanupRun(Wini& installer, InstallerUI* ui) : installer_(installer), ui_(ui) {}

    void run();

private:
    bool isInsideNamedFolder(const char* path) const;
    void keepUnknownLines();
    void deleteFiles();
    void removeDirectories();
    void removeVariables();
    void finish();
    void advance();
    void show(const std::string& text, int32_t positionInGroup);
    void endGroup() {
        if (ui_)
            ui_->appendRunningText(nullptr, true);
    }
    // A failed item: its line in the error list, the item kept for a later run.
    void keep(int32_t group, const char* item, const std::string& text) {
        keep_.addItem(group, item);
        addErrorText(installer_, text.c_str());
    }

    Wini& installer_;
    InstallerUI* ui_;
    CleanupLog keep_;
    std::vector<std::string> folders_;
    int32_t total_ = 0;
    int32_t handled_ = 0;
};

void CleanupRun::run() {
    CleanupLog& log = installer_.cleanupEntries();
    log.clear();
    if (log.read() != 0)
        return;
    const PStringArray& directories = log.getGroup(CleanupLog::kDirectory);
    for (int32_t index = 0; index < directories.count; ++index) {
        std::string folder = canonicalPath(PString::text(directories[index]));
        if (!folder.empty())
            folders_.push_back(folder);
    }
    for (int32_t group : {CleanupLog::kFile, CleanupLog::kDirectory, CleanupLog::kEnvironment})
        total_ += log.getGroup(group).count;
    keepUnknownLines();
    deleteFiles();
    removeDirectories();
    removeVariables();
    finish();
}

bool CleanupRun::isInsideNamedFolder(const char* path) const {
    const std::string file = canonicalPath(path);
    if (file.empty())
        return false;
    for (const std::string& folder : folders_) {
        if (file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
            file[folder.size()] == '\\')
            return true;
    }
    return false;
}

void CleanupRun::show(const std::string& text, int32_t positionInGroup) {
    if (ui_)
        ui_->appendRunningText(text.empty() ? nullptr : text.c_str(), positionInGroup % kPostEvery == 0);
}

void CleanupRun::advance() {
    ++handled_;
    if (ui_ && total_ > 0)
        ui_->setProgress(static_cast<uint32_t>(std::ceil(static_cast<float>(handled_) / static_cast<float>(total_) * 100.0f)));
}

void CleanupRun::keepUnknownLines() {
    const PStringArray& unknown = installer_.cleanupEntries().getGroup(CleanupLog::kUnknown);
    for (int32_t index = 0; index < unknown.count; ++index) {
        keep_.addUnknown(PString::text(unknown[index]));
        show(std::string("Unknown action ") + PString::text(unknown[index]), index + 1);
    }
}

void CleanupRun::deleteFiles() {
    const PStringArray& files = installer_.cleanupEntries().getGroup(CleanupLog::kFile);
    for (int32_t index = 0; index < files.count; ++index) {
        const char* path = PString::text(files[index]);
        if (ui_)
            ui_->refresh();
        std::string text;
        if (isInsideNamedFolder(path) && InstallerFileUtils::removeFile(path) == 0) {
            text = std::string("Delete ") + path;
        } else if (KUtils::fileExists(path)) {
            text = std::string("FAILED to delete ") + path;
            keep(CleanupLog::kFile, path, text);
        } else {
            text = std::string("Missing ") + path;
        }
        advance();
        show(text, index + 1);
    }
    endGroup();
}

void CleanupRun::removeDirectories() {
    const PStringArray& directories = installer_.cleanupEntries().getGroup(CleanupLog::kDirectory);
    // Last first: a folder comes after the folders inside it in sorted order.
    for (int32_t index = directories.count - 1, position = 1; index >= 0; --index, ++position) {
        const char* path = PString::text(directories[index]);
        if (ui_)
            ui_->refresh();
        std::string text;
        if (KUtils::isAbsolutePath(path) && InstallerFileUtils::removeDirectory(path) == 0) {
            text = std::string("Removed directory ") + path;
        } else if (KUtils::fileExists(path)) {
            text = std::string("FAILED to remove ") + path;
            keep(CleanupLog::kDirectory, path, text);
        } else {
            text = std::string("Missing directory ") + path;
        }
        advance();
        show(text, position);
    }
    endGroup();
}

void CleanupRun::removeVariables() {
    const PStringArray& variables = installer_.cleanupEntries().getGroup(CleanupLog::kEnvironment);
    for (int32_t index = 0; index < variables.count; ++index) {
        const char* name = PString::text(variables[index]);
        if (ui_)
            ui_->refresh();
        // The operation reports "Removed " or "FAILED to remove " itself.
        std::string text;
        if (!installer_.setEnvironmentVariable(name, nullptr, kRemoveMode, nullptr, ui_, 0)) {
            text = std::string("FAILED to remove ") + name;
            keep(CleanupLog::kEnvironment, name, text);
        }
        advance();
        show(text, index + 1);
    }
    endGroup();
}

// The log holds what is left, or goes when nothing is. It is changed only now, so that a cleanup that
// stops halfway leaves every item for the next run.
void CleanupRun::finish() {
    bool empty = true;
    for (int32_t group = 0; group < CleanupLog::kGroupCount; ++group)
        empty = empty && keep_.getGroup(group).count == 0;
    if (!empty) {
        keep_.write();
        return;
    }
    PString* path = getCleanupLogPath();
    if (PString::text(path) && InstallerFileUtils::removeFile(PString::text(path)) != 0 &&
        KUtils::fileExists(PString::text(path))) {
        const std::string text = std::string("FAILED to remove cleanup log ") + PString::text(path);
        addErrorText(installer_, text.c_str());
        if (ui_)
            ui_->appendRunningText(text.c_str(), true);
    }
    PString::release(path);
}

} // namespace

int32_t Wini::runCleanup(InstallerUI* ui) {
    CleanupRun(*this, ui).run();
    return 0;
}
