// Embedded installations: complete packages inside the installer file, each declared by an
// InstallationBinary element, initialised as installers of their own that this installer owns, and
// installed by the embedded-installation dialog.
#include "description/Installer.h"

#include <cstdint>

#include "description/DescriptionAttributes.h"
#include "package/DecompressManager.h"

namespace {

// The value of the last attribute whose name matches without regard to case; null when there is none.
const char* attributeIgnoringCase(const PXML& description, int32_t tag, const char* name) {
    const PXMLTag* found = description.getTag(tag);
    if (!found || !found->attributes)
        return nullptr;
    const char* value = nullptr;
    for (const PXMLAttribute& attribute : found->attributes->entries) {
        if (equalsNoCase(attribute.name, name))
            value = attribute.value;
    }
    return value;
}

} // namespace

KUtils::ErrorRecord* Installer::initEmbeddedInstallations(KUtils::ErrorRecord*& error) {
    constexpr const char* source = "Installer::initEmbeddedInstallations";
    for (int32_t tag = description_.findNextTagByName("InstallationBinary", -1); tag >= 0;
         tag = description_.findNextTagByName("InstallationBinary", tag)) {
        const char* fileName = description_.getTag(tag)->text;
        if (!fileName || !*fileName)
            return KUtils::makeError(error, source, -1,
                                     "A tag \"InstallationBinary\" has unspecified file name of the installation binary");
        const char* alias = attributeIgnoringCase(description_, tag, "Alias");
        if (!alias || !*alias)
            return KUtils::makeError(error, source, -1,
                                     "A tag \"InstallationBinary\" has unspecified alias of installation");
        bool machineWide = isMachineWide();
        const char* elevated = attributeIgnoringCase(description_, tag, "WithElevatedPrivileges");
        if (elevated && *elevated)
            machineWide = variables_.evaluateCondition(elevated) != 0;
        if (machineWide && !isMachineWide())
            return KUtils::makeError(error, source, -1,
                                     "An embedded installation could not be with elevated privileges if the host "
                                     "installer is without privileges");
        if (!fileManager_ || !fileManager_->hasInstallation(alias))
            return KUtils::makeError(error, source, -1,
                                     "Embedded installation with alias \"%s\" does not exist in the provided binary "
                                     "image file",
                                     alias);
        int64_t size = 0;
        const uint8_t* data = nullptr;
        PackageInstallationEntry entry;
        KUtils::ErrorRecord* cause = nullptr;
        if (fileManager_->extractInstallationFile(cause, alias, size, data, entry))
            return KUtils::wrapError(error, cause, source, -1,
                                     "Error occurred during extraction of information about embedded installation");
        if (createEmbeddedInstaller(cause, entry, machineWide))
            return KUtils::wrapError(error, cause, source, -1,
                                     "Error occurred during initialization of embedded installation \"%s\"", alias);
    }
    return error;
}

KUtils::ErrorRecord* Installer::commonInitEmbeddedInstaller(KUtils::ErrorRecord*& error,
                                                            std::unique_ptr<Installer>& child,
                                                            const PackageInstallationEntry& entry) {
    constexpr const char* source = "Installer::commonInitEmbeddedInstaller";
    if (!child)
        return KUtils::makeError(error, source, -1, "No embedded installer was given");
    const std::string name(entry.record.name());
    PString::assign(child->installationName_, name.c_str());
    if (child->variables_.init(error, name.c_str(), child.get(), logSink_))
        return error;
    child->setLogSink(logSink_, logVerbosity_);
    child->guiMode_ = guiMode_;

    auto* manager = dynamic_cast<DecompressManager*>(fileManager_.get());
    if (!manager)
        return KUtils::makeError(error, source, -1, "Failed to upcast the file manager to decompress manager");
    const int64_t offset = packageOffset_ + manager->getPackageHeader().installationsOffset() +
                           static_cast<int64_t>(PackageFormat::installationsHeaderSize) + entry.position;
    // The package reader takes its offset as a signed 32-bit number.
    if (offset < 0 || offset > INT32_MAX)
        return KUtils::makeError(error, source, -1, "The embedded installation \"%s\" lies outside the readable range (offset: %lld)",
                                 name.c_str(), static_cast<long long>(offset));
    if (child->init(error, installerFilePath_, static_cast<int32_t>(offset), 0, kPackageFile))
        return error;
    if (child->fileManager_->init(error, nullptr, 0, FileManager::kLoadDataTable | FileManager::kLoadInstallations))
        return error;

    const char* label = name.c_str();
    logMessage("%s: Start initializing installer", label);
    logMessage("%s: Getting product description", label);
    if (child->readProductDesc() != 0)
        return KUtils::makeError(error, source, -1, "Problem with getting product description");
    logMessage("%s: Getting file sets", label);
    if (child->readFileSets() != 0)
        return KUtils::makeError(error, source, -1, "Problem with getting file infos");
    logMessage("%s: Getting control variables names", label);
    if (child->readControlVariables())
        logMessage("WARNING: %s: There are no control variable names provided in the installation xml!", label);
    child->readExcludedVariables();
    logMessage("%s: Initializing default values", label);
    if (child->initDefaultValues() != 0)
        return KUtils::makeError(error, source, -1,
                                 "Problem with parsing XML Default values (This may indicate wrong configuration file "
                                 "format)");
    logMessage("%s: End initializing embedded installer", label);

    KUtils::ErrorRecord* registration = nullptr;
    if (variables_.addEmbeddedVariableManager(registration, &child->variables_)) {
        PString* text = KUtils::getErrorText(registration);
        logMessage("%s", PString::text(text) ? PString::text(text) : "<unknown>");
        PString::release(text);
        KUtils::releaseError(registration);
    }
    if (!embedded_.setCount(embedded_.count + 1))
        return KUtils::makeError(error, source, -1, "Failed to allocate memory for the embedded installations");
    embedded_[embedded_.count - 1] = child.release();
    return error;
}

KUtils::ErrorRecord* Installer::installEmbedded(KUtils::ErrorRecord*& error, const char* alias, InstallerUI* ui) {
    constexpr const char* source = "Installer::installEmbedded";
    const char* name = alias ? alias : "";
    const int32_t index = findEmbeddedInstallation(alias);
    if (index < 0)
        return KUtils::makeError(error, source, -1, "Could not find embedded installer with alias \"%s\"", name);
    Installer* child = embedded_[index];
    if (child->install(ui) != 0)
        return KUtils::makeError(error, source, -1, "Problem with installing \"%s\"", name);
    KUtils::ErrorRecord* cause = nullptr;
    if (child->registerApplication(cause))
        return KUtils::wrapError(error, cause, source, -1, "Could not register application \"%s\"", name);
    if (child->createConfigFile(ui) != 0)
        return KUtils::makeError(error, source, -1, "Problem with post install step of installation \"%s\"", name);
    if (child->shutdown() != 0)
        return KUtils::makeError(error, source, -1, "Problem with finishing installation \"%s\"", name);
    return error;
}
