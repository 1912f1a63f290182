// One run of a product's installer or uninstaller at a time on this machine: a run takes the product's
// lock before it changes anything and holds it until it ends (the system releases it when the process
// dies in any way). Holding it, the run first deals with an interrupted earlier run of the product
// (actions/InterruptedRun.h) and says so in one line, then keeps its own journal, which it removes when it
// ends.
//
//   std::shared_ptr<RunExclusion> exclusion;
//   if (RunExclusion::begin(error, installer, "Tiny Viewer", false, ui, log, exclusion)) return error;
//   context.exclusion = exclusion;   // released after the user interface's run
#pragma once

#include <memory>
#include <string>

#include "actions/RunJournal.h"
#include "core/ErrorChain.h"

class GenericUI;
class Installer;
class PConsole;
class Wini;

namespace Platform {
class FileLock;
}

class RunExclusion {
public:
    // Takes the lock of `product` and recovers an interrupted run of it. Another run holding the lock gives
    // the chain {source "RunExclusion::begin", -1, "Another installation of %s is running. ..."}, with
    // nothing changed. An installer that is not the Windows kind, or a machine without a place for the lock,
    // runs without one (logged).
    static KUtils::ErrorRecord* begin(KUtils::ErrorRecord*& error, Installer& installer, const std::string& product,
                                      bool uninstalling, GenericUI& ui, PConsole* log,
                                      std::shared_ptr<RunExclusion>& exclusionOut);

    ~RunExclusion();
    RunExclusion(const RunExclusion&) = delete;
    RunExclusion& operator=(const RunExclusion&) = delete;

private:
    RunExclusion(Wini& installer, const std::string& key, bool uninstalling);

    Wini& installer_;
    RunJournal journal_;
    std::unique_ptr<Platform::FileLock> lock_;
};
