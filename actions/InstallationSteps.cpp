// The action steps of the installation routine, after the files: environment, INI files, file
// modifications, shortcuts, firewall and the additional installations, each logged and shown before it
// runs; a failing step sets its bit of the additional errors and the next one runs all the same.
#include "actions/InstallationRoutine.h"

#include "description/Installer.h"
#include "description/InstallerUI.h"

namespace {

struct ActionStep {
    uint32_t bit;
    const char* logText;
    const char* statusText;
};

constexpr ActionStep kSteps[] = {
    {InstallationRoutine::kEnvironmentStep, "Updating environment variables", "Updating environment variables"},
    {InstallationRoutine::kIniStep, "Updating INI files", "Updating .ini files"},
    {InstallationRoutine::kModifyFilesStep, "Modifying files", "Modifying files"},
    {InstallationRoutine::kShortcutsStep, "Creating shortcuts", "Creating shortcuts"},
    {InstallationRoutine::kFirewallStep, "Updating firewall rules", "Updating Firewall"},
    {InstallationRoutine::kAdditionalInstallStep, "Performing additional installations",
     "Running additional installations"},
};

constexpr const char* kAdditionalInstallTag = "AdditionalInstall";

} // namespace

const char* InstallationRoutine::stepStatusText(uint32_t bit) {
    for (const ActionStep& step : kSteps) {
        if (step.bit == bit)
            return step.statusText;
    }
    return nullptr;
}

int32_t InstallationRoutine::runStep(uint32_t bit) {
    PConsole& log = run_.actionLogSink();
    switch (bit) {
    case kEnvironmentStep:
        return system_.applyEnvironment(log, ui_);
    case kIniStep:
        return system_.applyIniFiles(log, ui_);
    case kModifyFilesStep:
        return system_.applyFileModifications(log, ui_);
    case kShortcutsStep:
        return system_.createShortcuts(log, ui_);
    case kFirewallStep:
        return system_.addFirewallRules(log, ui_);
    case kAdditionalInstallStep:
        return system_.runFiles(ui_, kAdditionalInstallTag);
    default:
        return 0;
    }
}

void InstallationRoutine::runActionSteps() {
    for (const ActionStep& step : kSteps) {
        logLine("%s", step.logText);
        if (ui_)
            ui_->setStatusText(step.statusText);
        if (runStep(step.bit) != 0)
            additionalErrors_ |= step.bit;
    }
    logLine("error=%i, additionalErrors=%i", errorFlag_, static_cast<int>(additionalErrors_));
    if (errorFlag_ || additionalErrors_)
        errorFlag_ = 1;
    if (system_.updateCleanupLog() != 0)
        logLine("ERROR: Could not update the installation cleanup log.");
}
