// The condition of an ExternalUninstall dialog: the other makers' applications that the dialog's
// ExternalLegacyApplication elements found and asked to uninstall, each with the registry flags it was
// found with, so that the dialog can tell later whether they are gone. Wini::uninstallExternalLegacy
// fills it and attaches it to the dialog.
//
//   auto condition = std::make_shared<ExternalInstallationCondition>();
//   installer.uninstallExternalLegacy(condition, dialog, ui);
//   if (condition->isMet(installer)) ...   // one of them is still registered
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "description/DlgCondition.h"

class ExternalInstallationCondition : public DlgCondition {
public:
    struct Application {
        std::string keyName;  // the name of its entry in the Uninstall key
        uint32_t flags = 0;   // bit 0: the 32-bit view
    };

    void add(const std::string& keyName, uint32_t flags) { applications_.push_back({keyName, flags}); }
    const std::vector<Application>& applications() const { return applications_; }

    // True while one of the applications is still registered.
    bool isMet(Installer& installer) override;

private:
    std::vector<Application> applications_;
};
