// What the installation routine and the uninstallation may touch of the installer besides its model (the
// queries of Installer): the run state they write and the system operations that the Windows installer,
// Wini, carries out for them. Wini implements both; the engine is handed them as these interfaces, so that
// it reaches nothing else of Wini.
//
//   InstallationRoutine routine(wini, wini, wini, ui);   // model, run state, system operations
#pragma once

#include <cstdint>

#include "actions/ActionLogReader.h"
#include "description/InstallerRecords.h"

class InstallerUI;
class PConsole;
class PFileConsole;
class RunJournal;

class EngineRunState {
public:
    virtual ~EngineRunState() = default;
    // The sink through which the installation appends to the action log.
    virtual PFileConsole& actionLogSink() = 0;
    // The action log parsed for the uninstallation.
    virtual const ParsedActionLog& parsedActionLog() const = 0;
    // Whether the earlier installations were already uninstalled in this run (by their dialog).
    virtual bool earlierInstallationsUninstalled() const = 0;
    // The installation's errors were shown: the run's end does not show them again.
    virtual void setErrorsReported() = 0;
    // The journal of the run, which the steps announce what they are about to make in; null: none is kept.
    virtual RunJournal* runJournal() const = 0;
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int32_t getTempFileName(char* buffer, int32_t size) = 0;
    virtual int32_t uninstallEarlierInstallations(InstallerUI* ui) = 0;
    virtual bool deleteFileStoppingApp(InstallerUI* ui, const char* path, int32_t timeout) = 0;
    virtual void showInstallationErrors(const ErrorTextList* list, InstallerUI* ui, const char* heading) = 0;

    // ---- The installation's action steps, each recording its changes in the action log
    virtual int32_t applyEnvironment(PConsole& actionLog, InstallerUI* ui) = 0;
    virtual int32_t applyIniFiles(PConsole& actionLog, InstallerUI* ui) = 0;
    virtual int32_t applyFileModifications(PConsole& actionLog, InstallerUI* ui) = 0;
    virtual int32_t createShortcuts(PConsole& actionLog, InstallerUI* ui) = 0;
    virtual int32_t addFirewallRules(PConsole& actionLog, InstallerUI* ui) = 0;
    virtual int32_t runFiles(InstallerUI* ui, const char* tag) = 0;
    virtual int32_t updateCleanupLog() = 0;

    // ---- The uninstallation's undo of one record's field text
    virtual int32_t runPreUninstall(InstallerUI* ui) = 0;
    virtual bool removeFirewallRecord(const char* fieldText, InstallerUI* ui) = 0;
    virtual bool removeShortcut(const char* fieldText, InstallerUI* ui) = 0;
    virtual bool undoFileModification(const char* fieldText, InstallerUI* ui) = 0;
    virtual bool undoIniEntry(const char* fieldText, InstallerUI* ui) = 0;
    virtual bool undoEnvironmentVariable(const char* fieldText, InstallerUI* ui) = 0;
    virtual void broadcastEnvironmentChange() = 0;
};
