/*
 * Starts and ends an installer's life and holds its small services: configuration and unpack
 * directories, run state, embedded installations, excluded variables and log output. The error
 * list is the installer's own until another is set and borrowed from then on, while embedded
 * installers are deleted with their parent. The logging methods print nothing without a sink, and
 * logVerbose needs verbosity 2 as well.
 */
#include "description/Installer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/InstallerTexts.h"
#include "core/PConsole.h"
#include "core/SystemUtilsPaths.h"
#include "core/SystemUtilsProcess.h"
#include "description/DescriptionAttributes.h"
#include "package/FileManager.h"

namespace {

constexpr int32_t kReservedFileSets = 64;
constexpr int32_t kReservedFiles = 256;

} // namespace

Installer::Installer(bool machineWide) : machineWide_(machineWide ? 1 : 0) {
    diskSpace_.setInstaller(this);
    // Room is reserved, the lists stay empty.
    if (fileSets_.setCount(kReservedFileSets, true))
        fileSets_.count = 0;
    if (files_.setCount(kReservedFiles, true))
        files_.count = 0;
    // Assigned directly, because setErrorList would mark the new list as borrowed and the
    // destructor would not free it.
    errorList_ = new ErrorTextList(-1);
    ownsErrorList_ = true;
}

Installer::~Installer() {
    setErrorList(nullptr);
    for (Installer* child : embedded_)
        delete child;
    embedded_.destroyItems();
    // A destructor has no caller to hand a failure to, so an error from closing the log is
    // released here.
    KUtils::ErrorRecord* ignored = nullptr;
    actionLog_.close(ignored);
    KUtils::releaseError(ignored);
    PString::release(installationName_);
    PString::release(unpackDirectory_);
    // The remaining members free themselves; the file manager goes last, after the lists that were
    // read through it.
}

void Installer::setErrorList(ErrorTextList* list) {
    if (ownsErrorList_)
        delete errorList_;
    errorList_ = list;
    ownsErrorList_ = false;
}

int32_t Installer::setState(int32_t value) {
    // The comparison decides only about the log line; the value is stored either way.
    if (value != state_.load() && logSink_ && logVerbosity_ >= 2)
        logSink_->print("\"INSTALLER_STATE\" changed to %d.", value);
    state_.exchange(value);
    return 0;
}

int32_t Installer::setConfigFileDir(const char* path) {
    if (!path)
        return 1;
    // An empty path clears the stored directory, so getConfigFileDir goes back to the
    // executable's.
    copyStringN(configFileDir_, path, kPathSize);
    return 0;
}

int32_t Installer::getConfigFileDir(char* buffer, int32_t size) {
    if (!buffer || size < 1)
        return 1;
    if (configFileDir_[0]) {
        copyStringN(buffer, configFileDir_, size);
        return 0;
    }
    PString* directory = nullptr;
    KUtils::getProcessImageDir(directory);
    // Without a directory from the system the buffer becomes empty, and the call still returns 0.
    copyStringN(buffer, directory ? PString::text(directory) : "", size);
    PString::release(directory);
    return 0;
}

void Installer::setUnpackDirectory(const char* path) {
    if (path && *path) {
        PString::assign(unpackDirectory_, path);
    } else {
        PString::release(unpackDirectory_);
        KUtils::getCurrentDirectory(unpackDirectory_);
    }
    unpackOnly_ = 1;
}

int32_t Installer::parseFontWeight(const char* text) {
    // Without the leading :: the method would call itself endlessly.
    return static_cast<int32_t>(::parseFontWeight(text));
}

Installer* Installer::embeddedInstallation(int32_t index) const {
    return index >= 0 && index < embedded_.count ? embedded_[index] : nullptr;
}

int32_t Installer::findEmbeddedInstallation(const char* name) const {
    if (!name)
        return -1;
    for (int32_t i = 0; i < embedded_.count; ++i) {
        const char* own = PString::text(embedded_[i]->installationName_);
        if (own && std::strcmp(own, name) == 0)
            return i;
    }
    return -1;
}

bool Installer::isVariableIncluded(const char* name, uint32_t kind) const {
    if (!name)
        return false;
    for (const ExcludedVariable& excluded : excludedVariables_) {
        const char* excludedName = PString::text(excluded.name);
        // An entry whose bits do not overlap lets the search go on, as a later entry of the same
        // name may still exclude: with kinds 1 alone, kind 2 stays included, while kinds 3
        // excludes both.
        if (excludedName && std::strcmp(excludedName, name) == 0 && (excluded.kinds & kind) != 0)
            return false;
    }
    return true;
}

void Installer::logMessage(const char* format, ...) const {
    if (!logSink_)
        return;
    va_list arguments;
    va_start(arguments, format);
    logSink_->printV(format, arguments);
    va_end(arguments);
}

void Installer::logVerbose(const char* format, ...) const {
    if (!logSink_ || logVerbosity_ < 2)
        return;
    // Repeats the body of logMessage, since a variadic function cannot pass its "..." on to
    // another.
    va_list arguments;
    va_start(arguments, format);
    logSink_->printV(format, arguments);
    va_end(arguments);
}
