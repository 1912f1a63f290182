// The installer's part of the dialog model: reading the colour theme, the UI configuration, the dialogs
// and the splash screen from its description, applying the theme, and running trigger lists with the
// installer's own services.
#include "description/Installer.h"

#include "description/ColourThemeDefaults.h"
#include "description/SplashScreen.h"
#include "description/TriggerExecution.h"
#include "package/FileManager.h"

// What the triggers reach of the installer: its variables and log, the RunFiles actions, the package
// tables and file lists, the disk-space evaluator and the registry.
class Installer::TriggerHost : public TriggerServices {
public:
    explicit TriggerHost(Installer& installer) : installer_(installer) {}

    VariableManager& triggerVariables() override { return installer_.variables_; }
    PConsole* triggerLog() override { return installer_.logSink_; }
    void runTagActions(const char* tag, InstallerUI* ui) override { installer_.runFiles(ui, tag); }
    bool isStepRunning() override { return installer_.currentState() == InstallerState::StepRunning; }
    void freePackageTables() override {
        if (installer_.fileManager_)
            installer_.fileManager_->close();
        installer_.fileSets_.destroyItems();
        installer_.files_.destroyItems();
    }
    KUtils::ErrorRecord* updateDiskSpace(KUtils::ErrorRecord*& errorOut, const char* variable,
                                         const char* value) override {
        if (KUtils::ErrorRecord* error = installer_.diskSpace_.onVariableChanged(variable, value)) {
            KUtils::releaseError(errorOut);
            errorOut = error;
        }
        return errorOut;
    }
    int32_t readRegistryText(const char* place, const char* key, const char* valueName, char* buffer,
                             size_t size) override {
        return installer_.getWinRegStr(place, key, valueName, buffer, static_cast<int32_t>(size), false);
    }

private:
    Installer& installer_;
};

int32_t Installer::initDialogModel() {
    if (guiMode_ != 0) {
        logMessage("Getting GUI colour theme info");
        readColourTheme();
    }
    if (readUIConfiguration() != 0) {
        logMessage("ERROR: Parsing XML UI configurations failed");
        return -1;
    }
    logMessage("Getting UI dialogs");
    if (readDialogs(isUninstallMode() ? 1 : 0) != 0) {
        logMessage("ERROR: Getting dialogs info. Aborting!");
        return -1;
    }
    return 0;
}

void Installer::initColourTheme() {
    if (guiMode_ == 0)
        return;
    logMessage("Initializing GUI colour theme");
    applyColourTheme(colourTheme_, uiConfiguration_, dialogs_, exitConfirmation_.record);
}

int32_t Installer::readColourTheme() {
    return colourTheme_.read(description_, variables_, logSink_);
}

int32_t Installer::readUIConfiguration() {
    return ::readUIConfiguration(description_, logSink_, uiConfiguration_);
}

int32_t Installer::readDialogs(int32_t uninstall) {
    return ::readDialogs(descriptionContext(), uninstall != 0, dialogs_, exitConfirmation_);
}

void Installer::applyThemeDefaults(DialogRecord& dialog) const {
    ::applyThemeDefaults(colourTheme_, uiConfiguration_, dialog);
}

void Installer::readSplashScreen(InstallerUI* ui) {
    ::readSplashScreen(description_, *this, logSink_, ui);
}

void Installer::executeTrigger(uint32_t mask, const GrowableArray<TriggerRecord>& triggers, InstallerUI* ui) {
    TriggerHost host(*this);
    executeTriggers(host, mask, triggers, ui);
}

DescriptionContext Installer::descriptionContext() const {
    DescriptionContext context(description_, variables_);
    context.log = logSink_;
    context.theme = &colourTheme_;
    context.uiConfiguration = &uiConfiguration_;
    context.isVariableObserved = [this](const char* name) { return diskSpace_.isVariableObserved(name); };
    return context;
}

int32_t Installer::runFiles(InstallerUI* ui, const char* tag) {
    (void)ui;
    logMessage("ERROR: The actions of the tag %s cannot run in this installer", tag ? tag : "");
    return -1;
}
