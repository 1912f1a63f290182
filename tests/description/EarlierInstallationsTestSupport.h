// Helpers of the earlier-installation tests: an installer whose registry look-ups answer from a set of
// names and record how they were asked, on a temporary machine, with a description and a captured log.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/InstallerTexts.h"
#include "description/ControlVariables.h"
#include "description/Installer.h"
#include "tests/description/VariableTestSupport.h"
#include "tests/support/TemporaryMachine.h"

class RegistryAnsweringInstaller : public Installer {
public:
    struct Lookup {
        std::string name; // "<null>" for none
        std::string publisher;
        uint32_t flags;
        bool substring;
    };

    std::set<std::string> registered;
    int32_t substringMatches = 0;
    std::vector<Lookup> lookups;

    KUtils::ErrorRecord* createEmbeddedInstaller(KUtils::ErrorRecord*& error, const PackageInstallationEntry&,
                                                 bool) override {
        return KUtils::makeError(error, "RegistryAnsweringInstaller", -1, "no embedded installers here");
    }
    bool isApplicationRegistered(const char* name, uint32_t flags) override {
        lookups.push_back({name ? name : "<null>", "", flags, false});
        return name && registered.count(name) != 0;
    }
    int32_t findRegisteredApplications(PStringArray*, const char* needle, const char* publisher,
                                       uint32_t flags) override {
        lookups.push_back({needle ? needle : "<null>", publisher ? publisher : "<null>", flags, true});
        return substringMatches;
    }

    void nameControlVariable(int32_t index, const char* name) {
        copyStringN(controlVariableNames_[index], name, sizeof controlVariableNames_[index]);
    }
    void markEarlierInstallationsUninstalled() { earlierInstallationsUninstalled_ = 1; }
};

class EarlierInstallationsTest : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        KUtils::ErrorRecord* error = nullptr;
        installer.getVariableManager()->init(error, "main", &installer, &console);
        ASSERT_EQ(error, nullptr);
        installer.setLogSink(&console, 2);
        installer.nameControlVariable(kControlPreviousInstallation, "PREVIOUS");
        installer.nameControlVariable(kControlLegacyInstallation, "LEGACY");
        installer.nameControlVariable(kControlExternalLegacyInstallation, "EXTERNAL");
    }

    void load(const std::string& body) {
        KUtils::ErrorRecord* error = nullptr;
        const std::string text = "<TarvoGroupInstallation>" + body + "</TarvoGroupInstallation>";
        installer.description().parseTextStrict(error, text.c_str(), -1, PXML::kAllChecks);
        ASSERT_EQ(error, nullptr) << text;
    }

    // The value of a variable, "<2>" when there is none.
    std::string value(const char* name) {
        char buffer[kVariableValueSize];
        return installer.getVariableManager()->getValue(name, buffer, sizeof buffer) == 2
                   ? "<2>"
                   : std::string(buffer);
    }

    CapturingConsole console;
    RegistryAnsweringInstaller installer;
};
