#include "app/RunExclusion.h"

#include "actions/InterruptedRun.h"
#include "actions/windows/Wini.h"
#include "app/GenericUI.h"
#include "core/PConsole.h"
#include "platform/ErrorCodes.h"
#include "platform/FileLock.h"

RunExclusion::RunExclusion(Wini& installer, const std::string& key, bool uninstalling)
    : installer_(installer),
      journal_(key, uninstalling ? RunJournal::kUninstallation : RunJournal::kInstallation) {}

RunExclusion::~RunExclusion() {
    installer_.setRunJournal(nullptr);
    journal_.end();
}

KUtils::ErrorRecord* RunExclusion::begin(KUtils::ErrorRecord*& error, Installer& installer, const std::string& product,
                                         bool uninstalling, GenericUI& ui, PConsole* log,
                                         std::shared_ptr<RunExclusion>& exclusionOut) {
    exclusionOut.reset();
    Wini* wini = dynamic_cast<Wini*>(&installer);
    if (!wini)
        return error;
    const std::string key = RunJournal::productKey(product);
    const std::string lockPath = RunJournal::lockPath(key);
    std::unique_ptr<Platform::FileLock> lock;
    const uint32_t code = lockPath.empty() ? Platform::kErrorPathNotFound : Platform::FileLock::acquire(lockPath, lock);
    if (code == Platform::kErrorLockViolation)
        return KUtils::makeError(error, "RunExclusion::begin", -1,
                                 "Another installation of %s is running. Try again when it has ended.", product.c_str());
    if (code != 0) {
        if (log)
            log->print("WARNING: Running without the lock of %s (%s, error %u)", product.c_str(), lockPath.c_str(), code);
        return error;
    }
    std::shared_ptr<RunExclusion> exclusion(new RunExclusion(*wini, key, uninstalling));
    exclusion->lock_ = std::move(lock);
    std::string line;
    const InterruptedRun::Outcome outcome = InterruptedRun::recover(*wini, exclusion->journal_, product, uninstalling, line);
    if (outcome == InterruptedRun::Outcome::Continued)
        exclusion->journal_.resume();
    if (outcome != InterruptedRun::Outcome::None) {
        if (log)
            log->print("%s", line.c_str());
        ui.showMessage(line.c_str(), nullptr, 0, GenericUI::kMessageUntitled);
    }
    wini->setRunJournal(&exclusion->journal_);
    exclusionOut = std::move(exclusion);
    return error;
}
