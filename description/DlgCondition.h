// DlgCondition: a check of the machine that the dialog flow attaches to a dialog record, so that the
// dialog can tell later whether what it waits for has happened: applications still running, devices
// attached, external applications still installed. The kinds live with the actions that fill them; the
// dialog flow asks isMet and reports through report.
//
//   std::shared_ptr<DlgCondition> condition = std::make_shared<ExternalInstallationCondition>();
//   dialog.conditionObject = condition;
//   if (condition->isMet(installer)) condition->report(ui, "The applications are still installed");
#pragma once

class Installer;
class InstallerUI;

class DlgCondition {
public:
    virtual ~DlgCondition();

    // True while the dialog's condition holds.
    virtual bool isMet(Installer& installer) = 0;
    // A line about the condition in the running text, shown at once; nothing without both.
    virtual void report(InstallerUI* ui, const char* text);

protected:
    DlgCondition() = default;
    DlgCondition(const DlgCondition&) = default;
    DlgCondition& operator=(const DlgCondition&) = default;
};
