#include "actions/windows/Wini.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "actions/FileCommit.h"
#include "actions/RunJournal.h"
#include "actions/WinRegistryOperations.h"
#include "actions/windows/RunProgramThread.h"
#include "core/SystemUtilsFiles.h"
#include "core/SystemUtilsTemp.h"
#include "core/WinThreadManager.h"
#include "platform/ErrorCodes.h"

namespace {

// The unique numbers of the temporary names of this process.
std::atomic<uint32_t> temporaryNameCounter{0};

} // namespace

Wini::Wini(uint32_t debugLevel, uint32_t gui, uint32_t ignoreErrors, bool perMachine)
    : Installer(perMachine), debugLevel_(debugLevel), gui_(gui), ignoreErrors_(ignoreErrors) {
    configFilePath_[0] = '\0';
}

Wini::Wini(bool perMachine) : Wini(0, 0, 0, perMachine) {}

Wini::~Wini() {
    if (runThreadManager_) {
        runThreadManager_->terminateThreads(true);
        runThreadManager_.reset();
    }
}

int32_t Wini::getTemporaryFileName(char* buffer, int32_t size) {
    if (!buffer || size < 1)
        return -1;
    buffer[0] = '\0';
    const char* folder = KUtils::getTempDirPath();
    if (!folder || !*folder)
        return -1;
    const size_t length = std::strlen(folder);
    const char* separator = folder[length - 1] == '\\' ? "" : "\\";
    // The name is made as a new empty file, so that another run (of this process or another) that drew
    // the same number passes on to the next one instead of sharing the file.
    for (uint32_t attempt = 0; attempt <= 0xFFFF; ++attempt) {
        // The name takes the low 16 bits of the number, and 0 there would ask for a name chosen by the
        // system: such numbers are passed over.
        uint32_t unique = 0;
        while ((unique & 0xFFFF) == 0)
            unique = temporaryNameCounter.fetch_add(1) + 1;
        const int written =
            std::snprintf(buffer, static_cast<size_t>(size), "%s%skli%X.TMP", folder, separator, unique & 0xFFFF);
        if (written < 0 || written >= size)
            break;
        // A name that is free is named in the installation's journal before the file is made, so that a
        // run killed at any point leaves no temporary file that its journal does not name.
        const bool journaled = runJournal_ && runJournal_->isBegun() && runJournal_->isKind(RunJournal::kInstallation);
        if (journaled && KUtils::fileExists(buffer))
            continue;
        if (journaled)
            runJournal_->note(RunJournal::kTemporary, {buffer});
        const uint32_t code = FileCommit::createNew(buffer);
        if (code == 0)
            return 0;
        if (code != Platform::kErrorFileExists && code != Platform::kErrorAlreadyExists)
            break;
    }
    buffer[0] = '\0';
    return -1;
}

KUtils::ErrorRecord* Wini::initEmbeddedInstaller(KUtils::ErrorRecord*& error,
                                                 const PackageInstallationEntry& entry, bool perMachine) {
    std::unique_ptr<Installer> child = std::make_unique<Wini>(debugLevel_, gui_, ignoreErrors_, perMachine);
    return commonInitEmbeddedInstaller(error, child, entry);
}

const char* Wini::productRootPlace() const {
    return isMachineWide() ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

int32_t Wini::getWinRegStr(const char* place, const char* key, const char* valueName, char* buffer,
                           int32_t size, bool view32) {
    return WinRegistryOperations::getWinRegStr(place, key, valueName, buffer, size, view32);
}

int32_t Wini::getWinRegValue(const char* place, const char* keyPattern, const char* valueName, char* buffer,
                             int32_t size, const char* preferredKey, char wildcard, bool view32) {
    return WinRegistryOperations::getWinRegValue(place, keyPattern, valueName, buffer, size, preferredKey,
                                                 wildcard, view32);
}

KUtils::ErrorRecord* Wini::getWinRegStrMatch(KUtils::ErrorRecord*& error, PString*& result, const char* place,
                                             const char* keyName, const char* matchKey, const char* valueName,
                                             const char* matchValueName, const char* matchValue) {
    return WinRegistryOperations::getWinRegStrMatch(error, result, place, keyName, matchKey, valueName,
                                                    matchValueName, matchValue);
}
