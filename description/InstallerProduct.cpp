// The product-description queries of the Installer: texts of ProductDesc and of the uninstall section,
// read from the description whenever they are asked, and the abort messages.
#include "description/Installer.h"

#include <cstring>

#include "core/InstallerTexts.h"

namespace {

constexpr const char* kProductPath = "TarvoGroupInstallation/Desc/ProductDesc/";
constexpr const char* kUninstallPath = "TarvoGroupInstallation/Installation/Uninstall/";
constexpr int32_t kVersionTextSize = 200;

} // namespace

// The text of the element at a path, or null when it is missing or has no text.
static const char* elementText(const PXML& description, const char* path) {
    const int32_t tag = description.findTag(path, -1, nullptr);
    const PXMLTag* found = description.getTag(tag);
    if (!found || !found->text || !*found->text)
        return nullptr;
    return found->text;
}

static int32_t copyElementText(const PXML& description, const char* prefix, const char* element, char* buffer,
                               int32_t size) {
    if (!buffer || size < 1)
        return -1;
    char path[256];
    copyStringN(path, prefix, sizeof path);
    appendString(path, element, sizeof path);
    buffer[0] = '\0';
    const char* text = elementText(description, path);
    if (!text)
        return -1;
    std::memset(buffer, 0, static_cast<size_t>(size));
    // The bounded copy is given size - 1: at most size - 2 characters arrive.
    copyStringN(buffer, text, size - 1);
    return 0;
}

int32_t Installer::getProductName(char* buffer, int32_t size) {
    return copyElementText(description_, kProductPath, "Fullname", buffer, size);
}

int32_t Installer::getMajorVersion(char* buffer, int32_t size) {
    return copyElementText(description_, kProductPath, "MajorVersion", buffer, size);
}

int32_t Installer::getWebsite(char* buffer, int32_t size) {
    return copyElementText(description_, kProductPath, "Website", buffer, size);
}

int32_t Installer::getSupportEmail(char* buffer, int32_t size) {
    return copyElementText(description_, kProductPath, "Supportemail", buffer, size);
}

int32_t Installer::getInstallHelpURL(char* buffer, int32_t size) {
    return copyElementText(description_, kProductPath, "InstallHelpURL", buffer, size);
}

// An uninstall-section text with its variables expanded: 0, 1 when the expansion failed, -1 when missing.
static int32_t expandUninstallText(const PXML& description, const VariableManager& variables, const char* element,
                                   char* buffer, int32_t size) {
    if (!buffer || size < 1)
        return -1;
    char path[256];
    copyStringN(path, kUninstallPath, sizeof path);
    appendString(path, element, sizeof path);
    buffer[0] = '\0';
    const char* text = elementText(description, path);
    if (!text)
        return -1;
    return variables.expandExpression(text, buffer, static_cast<size_t>(size), false) > 0 ? 0 : 1;
}

int32_t Installer::getInstallLogFile(char* buffer, int32_t size) {
    return expandUninstallText(description_, variables_, "InstallLogFile", buffer, size);
}

int32_t Installer::getInstallBackupFile(char* buffer, int32_t size) {
    return expandUninstallText(description_, variables_, "InstallBackupFile", buffer, size);
}

int32_t Installer::getUninstallCmd(char* buffer, int32_t size) {
    return expandUninstallText(description_, variables_, "UninstallCmd", buffer, size);
}

int32_t Installer::getUninstallXmlFile(char* buffer, int32_t size) {
    return expandUninstallText(description_, variables_, "UninstallXmlFile", buffer, size);
}

int32_t Installer::getFullVersion(char* buffer, int32_t size) {
    if (!buffer || size < 1)
        return -1;
    // These paths have no Desc step: a ProductDesc wrapped in Desc is not found by them.
    buffer[0] = '\0';
    const char* major = elementText(description_, "TarvoGroupInstallation/ProductDesc/MajorVersion");
    if (!major)
        return -1;
    const size_t capacity = static_cast<size_t>(size);
    appendString(buffer, major, capacity);
    appendString(buffer, ".", capacity);
    const char* minor = elementText(description_, "TarvoGroupInstallation/ProductDesc/MinorVersion");
    if (!minor)
        return -1;
    appendString(buffer, minor, capacity);
    if (const char* minest = elementText(description_, "TarvoGroupInstallation/ProductDesc/MinestVersion")) {
        appendString(buffer, ".", capacity);
        appendString(buffer, minest, capacity);
    }
    buffer[size - 1] = '\0';
    return 0;
}

int32_t Installer::getProductTitle(char* buffer, int32_t size) {
    if (!buffer || size < 1)
        return -1;
    if (const char* title = elementText(description_, "TarvoGroupInstallation/Desc/ProductDesc/Title")) {
        if (variables_.expandExpression(title, buffer, static_cast<size_t>(size), false) < 1)
            copyStringN(buffer, title, size);
        return 0;
    }
    char name[kVersionTextSize];
    if (getProductName(name, sizeof name) != 0) {
        copyStringN(buffer, "Unknown title", size);
        return -1;
    }
    copyStringN(buffer, name, size);
    char version[kVersionTextSize];
    if (getFullVersion(version, sizeof version) == 0) {
        appendString(buffer, " - ver. ", static_cast<size_t>(size));
        appendString(buffer, version, static_cast<size_t>(size));
    }
    return 0;
}

PString* Installer::getAbortMessage(int32_t kind, int32_t& skip) {
    skip = 0;
    const int32_t messages = description_.findTag("TarvoGroupInstallation/Desc/ProductDesc/AbortMessages", -1, nullptr);
    if (messages < 0)
        return nullptr;
    const auto state = static_cast<InstallerState>(kind);
    const char* childName = state == InstallerState::Busy          ? "AbortBusy"
                            : state == InstallerState::StepRunning ? "AbortInstall"
                                                                   : "Cancel";
    const int32_t child = description_.findNextChildTag(messages, childName, -1);
    const PXMLTag* tag = description_.getTag(child);
    if (!tag)
        return nullptr;
    PString* message = nullptr;
    if (variables_.expand(tag->text ? tag->text : "", message, false) < 1)
        PString::release(message);
    const char* skipCondition = description_.getAttribute(child, "Skip");
    if (skipCondition && *skipCondition)
        skip = variables_.evaluateCondition(skipCondition) != 0 ? 1 : 0;
    return message;
}

int32_t Installer::readProductDesc() {
    return description_.findNextTagByName("ProductDesc", -1) < 0 ? -1 : 0;
}
