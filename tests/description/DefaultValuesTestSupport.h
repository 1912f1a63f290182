// Helpers of the default-value tests: an installer whose system queries (registry, uninstall
// registrations, running programs, earlier action logs) answer from tables, and a fixture that sets it
// up as application control does (log sink, command line, variable store) inside a temporary machine.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/CmdParamList.h"
#include "core/Pxml.h"
#include "tests/description/InstallerTestSupport.h"
#include "tests/description/VariableTestSupport.h"
#include "tests/support/TemporaryMachine.h"

// A test fills the public fields before it runs a step, and the overrides answer from them. An
// entry that was not filled in gives the "not found" answer of the query concerned, so a fresh
// installer sees an empty system.
class FakeSystemInstaller : public TestInstaller {
public:
    using TestInstaller::TestInstaller;

    // (place, key, value name) -> text; a key with '*' is answered by `wildcardValues` under the pattern.
    std::map<std::tuple<std::string, std::string, std::string>, std::string> registry;
    // The pattern is looked up as literal text; no wildcard matching takes place. A test has to
    // enter exactly the pattern that the description uses.
    std::map<std::tuple<std::string, std::string, std::string>, std::string> wildcardValues;
    // Gets one entry for each getWinRegValue call, in call order, with "" where no preferred key
    // was given.
    std::vector<std::string> preferredKeysAsked;
    // getWinRegStrMatch: the text found, or the error code it reports.
    std::string matchResult;
    // With 0, getWinRegStrMatch delivers matchResult; another number makes it report an error with
    // that code and leave the result alone.
    int32_t matchErrorCode = 0;
    std::map<std::string, std::string> uninstallLogs;         // application -> action-log path
    std::set<std::string> registeredApplications;
    std::set<std::pair<std::string, std::string>> running;     // (program, directory or "")
    std::map<std::pair<std::string, std::string>, std::string> loggedVariables;  // (log, name) -> value
    int32_t makerInstallations = 0;
    std::string materialLibraryDir;
    bool failMaterialLibraryDir = false;
    // Counts unsuccessful lookups as well, so a test can tell whether the installer asked at all
    // or how often it did.
    int uninstallLookups = 0;

    // A missing entry returns 2 and leaves the buffer as it was; 0 means the text was copied. The
    // last parameter is ignored, so both registry views share one table.
    int32_t getWinRegStr(const char* place, const char* key, const char* valueName, char* buffer, int32_t size,
                         bool) override {
        const auto found = registry.find({place, key, valueName});
        if (found == registry.end())
            return 2;
        // Text longer than the buffer is cut to size - 1 characters and still ends in a zero, and
        // the call reports success all the same.
        std::snprintf(buffer, static_cast<size_t>(size), "%s", found->second.c_str());
        return 0;
    }

    int32_t getWinRegValue(const char* place, const char* keyPattern, const char* valueName, char* buffer,
                           int32_t size, const char* preferredKey, char, bool view32) override {
        preferredKeysAsked.push_back(preferredKey ? preferredKey : "");
        // The preferred key is tried in the plain table first, and the pattern is the fallback.
        // With a null or empty preferred key, or one that has no entry, the answer comes from
        // wildcardValues.
        if (preferredKey && *preferredKey && getWinRegStr(place, preferredKey, valueName, buffer, size, view32) == 0)
            return 0;
        const auto found = wildcardValues.find({place, keyPattern, valueName});
        if (found == wildcardValues.end())
            return 2;
        std::snprintf(buffer, static_cast<size_t>(size), "%s", found->second.c_str());
        return 0;
    }

    // The search arguments are ignored: the answer depends on matchErrorCode and matchResult
    // alone.
    KUtils::ErrorRecord* getWinRegStrMatch(KUtils::ErrorRecord*& error, PString*& result, const char*, const char*,
                                           const char*, const char*, const char*, const char*) override {
        if (matchErrorCode != 0)
            return KUtils::makeError(error, "WinRegistryOperations::getWinRegStrMatch", matchErrorCode,
                                     "Matching key does not exist");
        PString::assign(result, matchResult.c_str());
        return error;
    }

    bool getUninstallCommandLine(const char* name, char* buffer, int32_t size) override {
        ++uninstallLookups;
        // A null name is looked up as "", because a std::string must not be built from a null
        // pointer.
        const auto found = uninstallLogs.find(name ? name : "");
        if (found == uninstallLogs.end())
            return false;
        std::snprintf(buffer, static_cast<size_t>(size), "%s", found->second.c_str());
        return true;
    }

    bool isApplicationRegistered(const char* name, uint32_t) override {
        // A null name counts as not registered; the second argument has no influence.
        return name && registeredApplications.count(name) != 0;
    }

    int32_t countMakerInstallations() override { return makerInstallations; }

    // As after an action log was parsed: the run uninstalls.
    void enterUninstallMode() { parsedLog_.parsed = 1; }

    bool isAppRunning(const char* name, const char* directory) override {
        // Both halves must match. A program entered with "" as its directory is found when it is
        // asked for without a directory, but not when a directory is given.
        return running.count({name ? name : "", directory ? directory : ""}) != 0;
    }

    // Returns 1 when the log holds the variable and 0 when it does not; in the latter case the
    // value buffer is not touched.
    int32_t parseLogVariables(const char* logPath, const char* name, char* value, int32_t valueSize) override {
        const auto found = loggedVariables.find({logPath, name});
        if (found == loggedVariables.end())
            return 0;
        std::snprintf(value, static_cast<size_t>(valueSize), "%s", found->second.c_str());
        return 1;
    }

    KUtils::ErrorRecord* getDefaultMaterialLibraryDir(KUtils::ErrorRecord*& error, PString*& directory) override {
        if (failMaterialLibraryDir)
            return KUtils::makeError(error, "getPathToMTLLib", -1, "SHGetSpecialFolderPathW() failed");
        PString::assign(directory, materialLibraryDir.c_str());
        return error;
    }
};

// SetUp connects the installer to the log, the argument list and its variable store. A test then
// supplies a description and perhaps a command line, runs a step, and looks at the outcome through
// value, defaultValue and record.
class DefaultValuesFixture : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        // At level 2 the listing of the variables is written too; a test that wants less sets the
        // sink again.
        installer_.setLogSink(&log_, 2);
        // The installer gets the address of a list that is still empty. commandLine fills that
        // same list later, so it can be called at any time before the step that reads the
        // arguments.
        installer_.setArgumentList(&arguments_);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer_.getVariableManager()->init(error, "HostInstallation", &installer_, &log_), nullptr);
    }

    // Parses a description into the installer, as the package reader would.
    void describe(const std::string& xml) {
        KUtils::ErrorRecord* error = nullptr;
        installer_.description().parseTextStrict(error, xml.c_str(), -1, PXML::kAllChecks);
        // A fatal assertion in a helper leaves the helper only, not the test that called it. The
        // XML is printed so that a broken description can be told from a failing step.
        ASSERT_EQ(error, nullptr) << xml;
    }

    // A description whose DefValues element holds `values`.
    void describeDefaults(const std::string& values, const std::string& rest = "") {
        // `rest` is placed beside DefValues, not inside it, for elements such as
        // InstallerControlVariables.
        describe("<TarvoGroupInstallation><DefValues>" + values + "</DefValues>" + rest + "</TarvoGroupInstallation>");
    }

    void commandLine(const std::vector<std::string>& words) {
        PStringArray items(16);
        for (const std::string& word : words) {
            // The list grows by one before the word is written into its new last place.
            ASSERT_TRUE(items.setCount(items.count + 1));
            PString::fromText(items[items.count - 1], word.c_str());
        }
        ASSERT_EQ(arguments_.parse(items), 0);
    }

    std::string value(const char* name) const {
        char buffer[kVariableValueSize] = {};
        // "<missing>" keeps a variable that does not exist apart from one that exists with an
        // empty value; several tests rely on that difference.
        if (installer_.getVariableManager()->getValue(name, buffer, sizeof buffer) == kVariableNotFound)
            return "<missing>";
        return buffer;
    }

    std::string defaultValue(const char* name) const {
        // The buffer starts zeroed and the result of the call is not looked at, so there is no
        // "<missing>" here: a default that is not written reads as "".
        char buffer[kVariableValueSize] = {};
        installer_.getVariableManager()->getDefaultValue(name, buffer, sizeof buffer);
        return buffer;
    }

    VariableRecord record(const char* name) const {
        VariableRecord result;
        installer_.getVariableManager()->findVariable(name, nullptr, 0, &result);
        return result;
    }

    // The installer holds pointers to log_ and arguments_. Members are destroyed in reverse order,
    // so declaring these two first keeps them alive until installer_ is gone.
    CapturingConsole log_;
    CmdParamList arguments_;
    // Mutable because the const readers above reach the variable store through it.
    mutable FakeSystemInstaller installer_;
};
