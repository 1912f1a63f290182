// What the engine answers, without the actions layer and application control, for the services the
// default values and the initialisation ask of them: no earlier action log is read and no
// material-library folder is proposed.
#include "description/Installer.h"

namespace {

constexpr const char* kNoActionLogReader = "Reading action logs needs the installation actions layer";

} // namespace

KUtils::ErrorRecord* Installer::initValuesFromLogFile(KUtils::ErrorRecord*& error) {
    return KUtils::makeError(error, "Installer::initValuesFromLogFile", -1, "%s", kNoActionLogReader);
}

KUtils::ErrorRecord* Installer::initValuesFromLogWrapper(KUtils::ErrorRecord*& error) {
    return KUtils::makeError(error, "Installer::initValuesFromLogWrapper", -1, "%s", kNoActionLogReader);
}

int32_t Installer::parseLogVariables(const char* logPath, const char* name, char* value, int32_t valueSize) {
    (void)logPath;
    (void)name;
    (void)value;
    (void)valueSize;
    return 0;
}

KUtils::ErrorRecord* Installer::getDefaultMaterialLibraryDir(KUtils::ErrorRecord*& error, PString*& directory) {
    PString::release(directory);
    if (materialLibrary_)
        materialLibrary_->proposeDirectory(error, directory);
    return error;
}

void Installer::setMaterialLibraryServices(std::unique_ptr<MaterialLibraryServices> services) {
    materialLibrary_ = std::move(services);
}
