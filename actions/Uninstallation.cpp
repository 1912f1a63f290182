#include "actions/Uninstallation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ActionLog.h"
#include "actions/BackupFile.h"
#include "actions/BackupFileSteps.h"
#include "actions/BackupRestore.h"
#include "actions/RegistryActions.h"
#include "actions/RunJournal.h"
#include "actions/windows/Wini.h"
#include "core/InstallerFileUtils.h"
#include "core/PConsole.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsPaths.h"
#include "core/TextFunctions.h"
#include "core/WorkQueue.h"
#include "description/ControlVariables.h"
#include "description/InstallerUI.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// The FILE records reported behind the deletions at most; they bound the memory a long list takes.
constexpr size_t kMostRemovalsPending = 4096;
constexpr uint32_t kMostRemovers = 8;

std::string normalised(std::string path) {
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    KUtils::normalizePath(buffer.data());
    return buffer.data();
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The uppermost folder that the undo of a DIR record removes (removeDirectoryLevels).
std::string topFolderOf(std::string path, int levels) {
    int cuts = levels;
    if (!path.empty() && isSeparator(path.back())) {
        while (!path.empty() && isSeparator(path.back()))
            path.pop_back();
        --cuts;
    }
    for (int i = 0; i < cuts; ++i) {
        const size_t at = path.find_last_of("\\/");
        if (at == std::string::npos)
            break;
        path.resize(at);
    }
    return path;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// One FILE record on its way: a file a worker deletes, or a record with nothing left to do.
struct Uninstallation::Removal {
    std::string path;
    std::string key;  // lower-case
    uint32_t code = 0;
    std::atomic<bool> finished{false};
};

int32_t Wini::uninstall(InstallerUI* ui, bool afterBackup) {
    return Uninstallation(*this, *this, *this, ui, afterBackup).run();
}

Uninstallation::Uninstallation(Installer& model, EngineRunState& run, EngineSystem& system, InstallerUI* ui,
                               bool afterBackup, Kind kind)
    : model_(model), run_(run), system_(system), ui_(ui), afterBackup_(afterBackup), kind_(kind) {
    itemLines_.prefixFlags = 0;
}

Uninstallation::~Uninstallation() = default;

int32_t Uninstallation::run() {
    const bool interrupted = kind_ == Kind::InterruptedInstallation;
    if (!interrupted) {
        RunJournal* journal = run_.runJournal();
        char logPath[Installer::kPathSize] = {};
        if (journal && journal->isKind(RunJournal::kUninstallation) &&
            model_.getInstallLogFile(logPath, sizeof logPath) == 0)
            journal->beginOnce({logPath});
        system_.runPreUninstall(ui_);
        collectKeptFiles();
    }
    restoreInstallationBackup();
    const ParsedInstallationLog& log = run_.parsedActionLog();
    if (interrupted) {
        backupRestored_ = true;
        removePartialsOfReplacedFiles();
        // Written back, the backup has done its work; the folder it lies in goes with the others.
        if (const char* backup = PString::text(log.backupPath); backup && *backup)
            Platform::deleteFile(backup);
    }
    total_ = log.parserValue - log.variables.count;
    undoList(log.registryValues, &Uninstallation::undoRegistryValue);
    undoList(log.registryKeys, &Uninstallation::undoRegistryKey);
    undoList(log.firewall, &Uninstallation::undoFirewall);
    undoList(log.shortcuts, &Uninstallation::undoShortcut);
    undoList(log.modifyFile, &Uninstallation::undoModification);
    undoList(log.ini, &Uninstallation::undoIni);
    undoList(log.environment, &Uninstallation::undoEnvironment);
    undoFiles();
    removeKeptFiles();
    undoList(log.directories, &Uninstallation::undoDirectory);
    if (ui_)
        ui_->appendRunningText(nullptr, true);
    if (!interrupted)
        removeWildcards();
    if (ui_) {
        ui_->setProgress(100);
        ui_->endInstallation();
    }
    if (log.environment.count > 0) {
        if (ui_)
            ui_->setStatusText("Updating environment");
        system_.broadcastEnvironmentChange();
    }
    if (ui_)
        ui_->setStatusText(errors_ ? "There were errors during the uninstall." : "The uninstall was successful.");
    if (errors_) {
        const char* variable = model_.getControlVariableName(kControlUninstallError);
        if (*variable)
            model_.getVariableManager()->setValue(variable, "1");
    }
    return errors_ ? -1 : 0;
}


void Uninstallation::restoreInstallationBackup() {
    const char* path = PString::text(run_.parsedActionLog().backupPath);
    // Once the backup opens, a replaced file stays: it holds its earlier content again, or the user's, or
    // (when its content could not be written back) the installed one, which is reported.
    // An interrupted uninstallation that is carried on removed the backup once it had written it back.
    const RunJournal* journal = run_.runJournal();
    if (journal && journal->isResumed() && path && *path && !Platform::fileExists(path))
        backupRestored_ = true;
    if (!path || !*path)
        return;
    const bool interrupted = kind_ == Kind::InterruptedInstallation;
    WriteBack written = writeBackSavedFiles(path);
    if (written == WriteBack::NotOpened)
        return;
    backupRestored_ = true;
    if (written == WriteBack::Done || interrupted)
        return;
    // On a full disk the files the installation made hold the space that writing back needs: they go
    // first, and the saved files are written back once more.
    removeCreatedFiles();
    if (writeBackSavedFiles(path) == WriteBack::Done)
        return;
    // The backup still holds what could not be put back (a full disk, a locked file): it stays.
    keptBackup_ = normalised(path);
    fail("FAILED to restore the files saved in " + keptBackup_ + "; it is kept, with the files that were "
                                                                 "not put back");
}

Uninstallation::WriteBack Uninstallation::writeBackSavedFiles(const char* path) {
    BackupFile backup;
    if (backup.openForRead(path) != 0) {
        backup.close();
        return WriteBack::NotOpened;
    }
    // An interrupted backup ends without its end record: what it holds whole is written back.
    const bool interrupted = kind_ == Kind::InterruptedInstallation;
    const bool done = restoreBackup(backup, &itemLines_, ui_, interrupted) == 0;
    backup.close();
    return done ? WriteBack::Done : WriteBack::Failed;
}

void Uninstallation::removeCreatedFiles() {
    const PStringArray& files = run_.parsedActionLog().files;
    for (int32_t i = files.count - 1; i >= 0; --i) {
        const char* line = PString::text(files[i]);
        const std::string fields = ActionLog::recordFieldText(line ? line : "");
        if (fields.rfind("CREATE\t", 0) != 0)
            continue;
        const size_t pathStart = fields.find_first_not_of('\t', 6);
        if (pathStart == std::string::npos)
            continue;
        const std::string file = normalised(fields.substr(pathStart));
        if (isKeptToTheEnd(file) || !isMachinePath(file.c_str()) || !Platform::fileExists(file))
            continue;
        removeFile(file);
        removedEarly_.insert(lowerCase(file));
    }
}

void Uninstallation::undoList(const PStringArray& list, Undo undo) {
    for (int32_t i = list.count - 1; i >= 0; --i) {
        const char* line = PString::text(list[i]);
        (this->*undo)(ActionLog::recordFieldText(line ? line : ""));
        countHandled();
    }
}

void Uninstallation::countHandled() {
    ++handled_;
    if (ui_ && total_ > 0) {
        uint32_t percent = static_cast<uint32_t>((100 * static_cast<int64_t>(handled_) + total_ - 1) / total_);
        if (afterBackup_)
            percent = percent / 2 + 50;
        ui_->setProgress(percent);
    }
}

void Uninstallation::undoFiles() {
    const PStringArray& list = run_.parsedActionLog().files;
    for (int32_t i = list.count - 1; i >= 0; --i) {
        const char* line = PString::text(list[i]);
        if (std::optional<std::string> file = fileToRemove(ActionLog::recordFieldText(line ? line : ""))) {
            submitRemoval(std::move(*file));
        } else if (removals_.empty()) {
            countHandled();
        } else {
            auto passed = std::make_unique<Removal>();
            passed->finished = true;
            removals_.push_back(std::move(passed));
        }
        reportRemovals(kMostRemovalsPending);
    }
    reportRemovals(0);
    removers_.reset();
}

void Uninstallation::submitRemoval(std::string file) {
    auto removal = std::make_unique<Removal>();
    removal->key = lowerCase(file);
    removal->path = std::move(file);
    // One path named twice is deleted once and found missing the second time, in that order.
    if (removalsInFlight_.count(removal->key))
        reportRemovals(0);
    ++removalsInFlight_[removal->key];
    if (!removers_)
        removers_ = std::make_unique<KUtils::WorkQueue>(KUtils::WorkQueue::automaticThreads(kMostRemovers),
                                                        int64_t(kMostRemovalsPending));
    Removal* started = removal.get();
    removals_.push_back(std::move(removal));
    removers_->submit(
        [this, started] {
            started->code = Platform::deleteFile(started->path);
            {
                std::lock_guard<std::mutex> hold(removalsLock_);
                started->finished.store(true, std::memory_order_release);
            }
            removalFinished_.notify_all();
        },
        1);
}

void Uninstallation::reportRemovals(size_t keepAtMost) {
    while (!removals_.empty()) {
        Removal& front = *removals_.front();
        if (!front.finished.load(std::memory_order_acquire)) {
            if (removals_.size() <= keepAtMost)
                return;
            std::unique_lock<std::mutex> hold(removalsLock_);
            removalFinished_.wait(hold, [&front] { return front.finished.load(std::memory_order_acquire); });
        }
        if (!front.path.empty()) {
            if (ui_)
                ui_->refresh();
            reportDeletion(front.path, front.code);
            const auto inFlight = removalsInFlight_.find(front.key);
            if (inFlight != removalsInFlight_.end() && --inFlight->second == 0)
                removalsInFlight_.erase(inFlight);
        }
        countHandled();
        removals_.pop_front();
    }
}

void Uninstallation::fail(const std::string& text) {
    errors_ = true;
    addErrorText(model_, text.c_str());
}

bool Uninstallation::refusedOutsideMachine(const char* failedLead, const std::string& path) {
    if (isMachinePath(path.c_str()))
        return false;
    const std::string text = failedLead + path + ": the path is not on a drive of the machine";
    fail(text);
    if (ui_)
        ui_->appendRunningText(text.c_str(), false);
    return true;
}

void Uninstallation::undoRegistryValue(const char* fieldText) { ::undoRegistryValue(fieldText, model_.getLogSink()); }

void Uninstallation::undoRegistryKey(const char* fieldText) { ::undoRegistryKey(fieldText, model_.getLogSink()); }

void Uninstallation::undoFirewall(const char* fieldText) {
    if (!system_.removeFirewallRecord(fieldText, ui_)) {
        errors_ = true;
        if (PConsole* log = model_.getLogSink())
            log->print("ERROR: Uninstall: Failed to undo a FirwallAction (%s)!", fieldText);
    }
}

void Uninstallation::undoShortcut(const char* fieldText) { system_.removeShortcut(fieldText, ui_); }

void Uninstallation::undoModification(const char* fieldText) {
    if (!system_.undoFileModification(fieldText, ui_))
        errors_ = true;
}

void Uninstallation::undoIni(const char* fieldText) { system_.undoIniEntry(fieldText, ui_); }

void Uninstallation::undoEnvironment(const char* fieldText) { system_.undoEnvironmentVariable(fieldText, ui_); }

std::optional<std::string> Uninstallation::fileToRemove(const char* fieldText) {
    const std::string text = fieldText;
    const size_t tab = text.find('\t');
    if (tab == std::string::npos)
        return std::nullopt;
    const std::string kind = text.substr(0, tab);
    const size_t pathStart = text.find_first_not_of('\t', tab);
    const std::string path = pathStart == std::string::npos ? std::string() : text.substr(pathStart);
    // A replaced file whose backup was restored holds its earlier content again and stays.
    if (path.empty() || (kind != "CREATE" && kind != "OVER") || (kind == "OVER" && backupRestored_))
        return std::nullopt;
    std::string file = normalised(path);
    if (!keptBackup_.empty() && Platform::fileNamesEqual(file, keptBackup_)) {
        reportRemovals(0);
        if (ui_)
            ui_->appendRunningText(("Keep " + file).c_str(), false);
        return std::nullopt;
    }
    if (isKeptToTheEnd(file)) {
        keptFiles_.push_back(file);
        return std::nullopt;
    }
    if (!removedEarly_.empty() && removedEarly_.count(lowerCase(file)))
        return std::nullopt;
    if (!isMachinePath(file.c_str())) {
        reportRemovals(0);
        refusedOutsideMachine("FAILED to delete ", file);
        return std::nullopt;
    }
    return file;
}

void Uninstallation::collectKeptFiles() {
    // In the order they are removed: the uninstaller first, so that while it is there the registered
    // command finds everything it needs; the action log last.
    std::vector<std::string> names;
    char command[Wini::kUninstallStringSize] = {};
    if (model_.getUninstallCmd(command, sizeof command) == 0)
        names.push_back(command);
    const ParsedInstallationLog& log = run_.parsedActionLog();
    for (PString* line : {log.descriptionPath, log.backupPath}) {
        if (PString::text(line))
            names.push_back(PString::text(line));
    }
    char buffer[Installer::kPathSize] = {};
    if (model_.getInstallLogFile(buffer, sizeof buffer) == 0)
        names.push_back(buffer);
    for (std::string& name : names) {
        if (name.size() > 1 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        if (!name.empty())
            keptNames_.push_back(lowerCase(normalised(name)));
    }
}

bool Uninstallation::isKeptToTheEnd(const std::string& path) const {
    const std::string key = lowerCase(path);
    for (const std::string& name : keptNames_) {
        if (name == key)
            return true;
    }
    return false;
}

void Uninstallation::removeKeptFiles() {
    if (keptFiles_.empty())
        return;
    // A run that stops from here on finds no log to uninstall from: its journal names the folders left.
    if (RunJournal* journal = run_.runJournal()) {
        // In log order: the journal's folders are removed from its last entry to its first.
        // Synced once for all of them: one sync for each folder made the removal wait on the disk.
        const PStringArray& folders = run_.parsedActionLog().directories;
        std::vector<std::vector<std::string>> entries;
        for (int32_t i = 0; i < folders.count; ++i) {
            const char* line = PString::text(folders[i]);
            const std::string fields = ActionLog::recordFieldText(line ? line : "");
            const size_t tab = fields.find('\t');
            if (tab != std::string::npos)
                entries.push_back({fields.substr(0, tab), fields.substr(fields.find_first_not_of('\t', tab))});
        }
        journal->noteEach(RunJournal::kFolder, entries);
    }
    const auto rank = [this](const std::string& file) {
        const std::string key = lowerCase(file);
        return std::find(keptNames_.begin(), keptNames_.end(), key) - keptNames_.begin();
    };
    std::stable_sort(keptFiles_.begin(), keptFiles_.end(),
                     [&rank](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    for (const std::string& file : keptFiles_) {
        if (!refusedOutsideMachine("FAILED to delete ", file))
            removeFile(file);
    }
    keptFiles_.clear();
}

void Uninstallation::removePartialsOfReplacedFiles() {
    const PStringArray& files = run_.parsedActionLog().files;
    for (int32_t i = 0; i < files.count; ++i) {
        const char* line = PString::text(files[i]);
        const std::string fields = ActionLog::recordFieldText(line ? line : "");
        if (fields.rfind("OVER\t", 0) != 0)
            continue;
        const std::string file = normalised(fields.substr(fields.find_first_not_of('\t', 4)));
        if (isMachinePath(file.c_str()))
            Platform::deleteFile(file + ".partial");
    }
}

void Uninstallation::removeFile(const std::string& path) {
    if (ui_)
        ui_->refresh();
    reportDeletion(path, Platform::deleteFile(path));
}

void Uninstallation::reportDeletion(const std::string& path, uint32_t code) {
    std::string text;
    if (code == 0) {
        text = "Delete " + path;
    } else if (!Platform::fileExists(path)) {
        text = "Missing " + path;
    } else if (code == Platform::kErrorAccessDenied && isKeptToTheEnd(path)) {
        // The uninstaller program of the process that waits for this one, which Windows does not delete
        // while it runs: it goes at the end of the run, once that process has ended.
        model_.removalsAtEnd().files.push_back(path);
        text = "Delete " + path;
    } else if (system_.deleteFileStoppingApp(ui_, path.c_str(), 2000)) {
        text = "Delete " + path;
    } else {
        const char* reason = Platform::errorText(code);
        char line[Installer::kPathSize + 64];
        std::snprintf(line, sizeof line, "FAILED to delete %s (%u - %s)", path.c_str(), code,
                      reason && *reason ? reason : "<unknown>");
        text = line;
        fail(text);
    }
    if (ui_)
        ui_->appendRunningText(text.c_str(), handled_ % 32 == 31);
}

void Uninstallation::undoDirectory(const char* fieldText) {
    int levels = 0;
    const std::string text = fieldText;
    const size_t tab = text.find('\t');
    if (tab == std::string::npos || std::sscanf(text.c_str(), "%d", &levels) != 1)
        return;
    const size_t pathStart = text.find_first_not_of('\t', tab);
    if (pathStart == std::string::npos)
        return;
    std::string folder = text.substr(pathStart);
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    if (refusedOutsideMachine("FAILED to remove ", folder))
        return;
    if (holdsRemovalAtEnd(topFolderOf(text.substr(pathStart), levels))) {
        model_.removalsAtEnd().folders.emplace_back(levels, text.substr(pathStart));
        return;
    }
    if (removeDirectoryLevels(model_, text.c_str() + pathStart, levels, &itemLines_, ui_))
        errors_ = true;
}

bool Uninstallation::holdsRemovalAtEnd(const std::string& folder) const {
    const std::string prefix = lowerCase(normalised(folder)) + "\\";
    for (const std::string& file : model_.removalsAtEnd().files) {
        if (lowerCase(file).rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

bool removeDirectoryLevels(Installer& installer, const char* path, int32_t levels, PConsole* sink, InstallerUI* ui) {
    if (!path || !*path || levels < 1)
        return false;
    std::string work = path;
    bool failed = false;
    if (!isSeparator(work.back()))
        failed |= removeDirectory(installer, work.c_str(), sink, ui);
    for (size_t at = work.size(); at > 0 && levels > 0; --at) {
        if (!isSeparator(work[at - 1]))
            continue;
        --levels;
        work.resize(at - 1);
        if (work.empty())
            break;
        failed |= removeDirectory(installer, work.c_str(), sink, ui);
    }
    return failed;
}

bool removeDirectory(Installer& installer, const char* path, PConsole* sink, InstallerUI* ui) {
    bool failed = false;
    if (KUtils::fileExists(path) && InstallerFileUtils::removeDirectory(path) != 0)
        failed = KUtils::fileExists(path);
    if (sink)
        sink->print("Dir: %s (%s)", path, failed ? "failed" : "ok");
    if (!ui)
        return failed;
    ui->refresh();
    const std::string text = std::string(failed ? "FAILED to remove " : "Remove ") + path;
    if (failed)
        addErrorText(installer, text.c_str());
    ui->appendRunningText(text.c_str(), false);
    return failed;
}

void Uninstallation::removeWildcards() {
    const PXML& document = model_.description();
    const int32_t element = document.findNextTagByName("UninstallWildcards", -1);
    if (element < 0)
        return;
    const VariableManager& variables = *model_.getVariableManager();
    PIntArray children{16};
    document.getChildTags(element, children);
    int32_t shown = 0;
    for (int32_t i = 0; i < children.count; ++i) {
        const PXMLTag* child = document.getTag(children[i]);
        const char* condition = document.getAttribute(children[i], "Condition");
        if (!child || !child->text || !*child->text || (condition && variables.evaluateCondition(condition) == 0))
            continue;
        char destination[Installer::kPathSize] = {};
        if (const char* dest = document.getAttribute(children[i], "Dest"))
            variables.expandExpression(dest, destination, sizeof destination, false);
        const char* deleteDirs = document.getAttribute(children[i], "DeleteDirs");
        const char* deleteParents = document.getAttribute(children[i], "DeleteParentDirs");
        const bool withDirs = deleteDirs && variables.evaluateCondition(deleteDirs) != 0;
        InstallerFileUtils::deleteFiles(destination, child->text, withDirs);
        if (deleteParents && variables.evaluateCondition(deleteParents) != 0) {
            PString* existing = InstallerFileUtils::findExistingParent(destination);
            if (PString::text(existing) && *PString::text(existing))
                InstallerFileUtils::removeEmptyDirectories(PString::text(existing));
            PString::release(existing);
        }
        if (ui_) {
            const std::string text = std::string("Delete: ") + destination + "/" + child->text;
            ui_->appendRunningText(text.c_str(), ++shown % 32 == 0);
        }
    }
    if (ui_)
        ui_->appendRunningText(nullptr, true);
}
