#include "actions/InterruptedRun.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/EarlierInstallationJournal.h"
#include "actions/EnvironmentActionsStore.h"
#include "actions/RegistryActions.h"
#include "actions/RunJournal.h"
#include "actions/Uninstallation.h"
#include "actions/windows/Wini.h"
#include "core/Exceptions.h"
#include "core/PConsole.h"
#include "core/PString.h"
#include "platform/File.h"
#include "platform/Files.h"

namespace InterruptedRun {

namespace {

using Entries = std::vector<RunJournal::Entry>;

// The fields of the last entry of a kind; empty when there is none.
std::vector<std::string> lastOf(const Entries& entries, const char* kind) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kind == kind)
            return it->fields;
    }
    return {};
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Deletes the partial files of a final path: "<final>.partial" and "<final>.N.partial".
void removePartials(const std::string& finalPath) {
    const size_t separator = finalPath.find_last_of("\\/");
    if (separator == std::string::npos)
        return;
    const std::string folder = finalPath.substr(0, separator);
    const std::string name = lowerCase(finalPath.substr(separator + 1));
    std::vector<Platform::DirectoryEntry> entries;
    if (Platform::listDirectory(folder, "*.partial", entries) != 0)
        return;
    for (const Platform::DirectoryEntry& entry : entries) {
        const std::string candidate = lowerCase(entry.name);
        if (candidate.rfind(name + ".", 0) == 0)
            Platform::deleteFile(folder + "\\" + entry.name);
    }
}

// The file an interrupted installation was writing: its partial one while that is there, else the final
// one it was put in place as.
std::string writtenFile(const std::vector<std::string>& fields) {
    if (fields.size() >= 2 && Platform::fileExists(fields[1]))
        return fields[1];
    if (!fields.empty() && !fields[0].empty() && Platform::fileExists(fields[0]))
        return fields[0];
    return {};
}

// A copy of the lines of `path` that end with their line break: a kill may have cut off the last one.
// Empty when the copy cannot be made.
std::string copyOfWholeLines(Wini& host, const std::string& path) {
    Platform::File file;
    int64_t size = 0;
    if (file.open(path, Platform::FileOpenOptions::reading()) != 0 || file.getSize(size) != 0 || size < 0 ||
        size > 0x7fffffff)
        return {};
    std::string text(static_cast<size_t>(size), '\0');
    uint32_t got = 0;
    if (file.read(text.data(), static_cast<uint32_t>(size), got) != 0)
        return {};
    text.resize(got);
    const size_t end = text.rfind('\n');
    text.resize(end == std::string::npos ? 0 : end + 1);
    char copy[Installer::kPathSize] = {};
    if (host.getTempFileName(copy, sizeof copy) != 0)
        return {};
    Platform::File out;
    uint32_t written = 0;
    if (out.open(copy, Platform::FileOpenOptions::writing()) != 0 ||
        out.write(text.data(), static_cast<uint32_t>(text.size()), written) != 0 || out.close() != 0) {
        Platform::deleteFile(copy);
        return {};
    }
    return copy;
}

void removeFolders(Wini& host, const Entries& entries) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kind == RunJournal::kFolder && it->fields.size() == 2)
            removeDirectoryLevels(host, it->fields[1].c_str(), std::atoi(it->fields[0].c_str()), nullptr, nullptr);
    }
}

Outcome revertInstallation(Wini& host, const Entries& entries, const std::string& product, std::string& lineOut) {
    const std::vector<std::string> log = lastOf(entries, RunJournal::kLog);
    const std::vector<std::string> backup = lastOf(entries, RunJournal::kBackup);
    // First what was made but perhaps not recorded: registry values, the keys made for them, shortcuts.
    for (const char* kind : {RunJournal::kRegistryValue, RunJournal::kRegistryKey}) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->kind != kind)
                continue;
            std::string fields;
            for (const std::string& field : it->fields)
                fields += (fields.empty() ? "" : "\t") + field;
            if (kind == RunJournal::kRegistryValue)
                undoRegistryValue(fields.c_str(), host.getLogSink());
            else
                undoRegistryKey(fields.c_str(), host.getLogSink());
        }
    }
    for (const RunJournal::Entry& entry : entries) {
        const bool made = entry.kind == RunJournal::kShortcut || entry.kind == RunJournal::kNewFile;
        if (made && !entry.fields.empty() && Platform::fileExists(entry.fields[0]))
            Platform::deleteFile(entry.fields[0]);
    }
    int32_t result = 0;
    const std::string logFile = writtenFile(log);
    if (!logFile.empty()) {
        const std::string wholeLines = copyOfWholeLines(host, logFile);
        // The copy is read; the log's folder goes with the others.
        if (!wholeLines.empty() && !log.empty())
            removePartials(log.front());
        Wini helper(host.debugLevel(), host.gui(), host.ignoreErrors(), host.isMachineWide());
        helper.setLogSink(host.getLogSink(), 0);
        KUtils::ErrorRecord* error = nullptr;
        if (wholeLines.empty() || helper.parseInstallationLog(error, wholeLines.c_str())) {
            KUtils::releaseError(error);
            result = -1;
        } else {
            // The log names the final backup; until it was put in place the backup is the partial one.
            result = helper.revertInterruptedInstallation(nullptr, writtenFile(backup));
        }
        if (!wholeLines.empty())
            Platform::deleteFile(wholeLines);
        helper.shutdown();
    }
    // Environment variables as they were before the run's first change of each.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->kind != RunJournal::kVariable || it->fields.size() < 4)
            continue;
        std::string text = it->fields[3];
        for (size_t i = 4; i < it->fields.size(); ++i)
            text += "\t" + it->fields[i];
        KUtils::ErrorRecord* error = nullptr;
        if (it->fields[1] == "1")
            EnvironmentStore::write(error, host.isMachineWide(), it->fields[0].c_str(), text,
                                    static_cast<uint32_t>(std::strtoul(it->fields[2].c_str(), nullptr, 10)));
        else
            EnvironmentStore::remove(error, host.isMachineWide(), it->fields[0].c_str());
        KUtils::releaseError(error);
    }
    for (const std::vector<std::string>* written : {&log, &backup}) {
        if (written->empty() || written->front().empty())
            continue;
        removePartials(written->front());
        const size_t separator = written->front().find_last_of("\\/");
        // What the rewrite of the log's variables builds beside it.
        if (written == &log && separator != std::string::npos)
            Platform::deleteFile(written->front().substr(0, separator + 1) + "templog.log");
    }
    const std::vector<std::string> registered = lastOf(entries, RunJournal::kRegistered);
    if (!registered.empty())
        host.unregisterApplication(registered.front().c_str());
    removeFolders(host, entries);
    // The earlier installation that the run had uninstalled first comes back as it was.
    const bool hadEarlier = std::any_of(entries.begin(), entries.end(), [](const RunJournal::Entry& entry) {
        return entry.kind == EarlierInstallationJournal::kBackup;
    });
    if (hadEarlier && !EarlierInstallationJournal::restore(host, entries))
        result = -1;
    for (const RunJournal::Entry& entry : entries) {
        if (entry.kind == RunJournal::kTemporary && !entry.fields.empty()) {
            Platform::deleteFile(entry.fields[0]);
            Platform::deleteFile(entry.fields[0] + ".partial");
        }
    }
    lineOut = "An interrupted installation of " + product + " was found and taken back.";
    if (hadEarlier)
        lineOut += " The earlier installation it replaced is back.";
    if (result != 0)
        lineOut += " Some of it could not be undone; see the installation's log.";
    return result == 0 ? Outcome::Reverted : Outcome::Failed;
}

Outcome finishUninstallation(Wini& host, RunJournal& journal, const Entries& entries, const std::string& product,
                             std::string& lineOut) {
    const std::string actionLog = entries.front().fields.empty() ? std::string() : entries.front().fields.front();
    int32_t result = 0;
    if (!actionLog.empty() && Platform::fileExists(actionLog)) {
        char copy[Installer::kPathSize] = {};
        Wini helper(host.debugLevel(), host.gui(), host.ignoreErrors(), host.isMachineWide());
        helper.setLogSink(host.getLogSink(), 0);
        KUtils::ErrorRecord* error = nullptr;
        if (host.getTempFileName(copy, sizeof copy) != 0 || !host.copyFile(actionLog.c_str(), copy) ||
            helper.init(error, copy, 0, Installer::kInstalledCopy, Installer::kActionLog)) {
            KUtils::releaseError(error);
            result = -1;
        } else {
            try {
                helper.initUninstallFromLog(host.getLogSink());
            } catch (const GenericError& failure) {
                // Without its description the records are still undone.
                if (PConsole* sink = host.getLogSink())
                    sink->print("%s", failure.getMessage());
            }
            journal.resume();
            helper.setRunJournal(&journal);
            result = helper.uninstall(nullptr, false);
            helper.setRunJournal(nullptr);
        }
        if (*copy)
            Platform::deleteFile(copy);
        helper.shutdown();
    }
    std::vector<RunJournal::Entry> now;
    journal.read(now);
    removeFolders(host, now);
    host.unregisterApplication(product.c_str());
    lineOut = "An interrupted uninstallation of " + product + " was found and finished.";
    if (result != 0)
        lineOut += " Some of it could not be removed; see the installation's log.";
    return result == 0 ? Outcome::Finished : Outcome::Failed;
}

} // namespace

Outcome recover(Wini& host, RunJournal& journal, const std::string& product, bool uninstalling,
                std::string& lineOut) {
    lineOut.clear();
    Entries entries;
    if (!journal.read(entries))
        return Outcome::None;
    if (entries.empty()) {
        // Cut off while it was being begun: nothing had been done.
        journal.end();
        return Outcome::None;
    }
    const std::string& kind = entries.front().kind;
    if (kind == RunJournal::kUninstallation && uninstalling) {
        lineOut = "An interrupted uninstallation of " + product + " was found; it is finished now.";
        return Outcome::Continued;
    }
    Outcome outcome = Outcome::None;
    if (kind == RunJournal::kInstallation)
        outcome = revertInstallation(host, entries, product, lineOut);
    else if (kind == RunJournal::kUninstallation)
        outcome = finishUninstallation(host, journal, entries, product, lineOut);
    // Whatever could be undone was; a journal kept for ever would take every later run back again.
    journal.end();
    return outcome;
}

} // namespace InterruptedRun
