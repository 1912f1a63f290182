// Preparing an uninstaller from what an earlier installation left on the machine: the installer's parsed
// action log names the installed copy of the description, which is read and parsed; the product and its
// file sets are read from it and the variables of the earlier installation set from the log, or, when the
// log's variables cannot be used, the description's default values.
#include "actions/windows/Wini.h"

#include "core/Exceptions.h"
#include "core/InstallerFileUtils.h"
#include "core/PBufStream.h"
#include "core/PConsole.h"

namespace {

constexpr int64_t kLargestDescription = 2147483647;

// The chain's text as a std::string; the chain is released.
std::string takeErrorText(KUtils::ErrorRecord*& error) {
    PString* text = KUtils::getErrorText(error);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    return result;
}

} // namespace

void Wini::initUninstallFromLog(PConsole* sink) {
    if (!parsedLog_.parsed)
        throw InstallerError("ERROR: Uninstallation action file is NOT opened!");
    const char* path = PString::text(parsedLog_.descriptionPath) ? PString::text(parsedLog_.descriptionPath) : "";
    if (sink)
        sink->print("Uninstall: Reading installation file");
    KUtils::ErrorRecord* error = nullptr;
    int64_t size = 0;
    InstallerFileUtils::FileData bytes;
    if (InstallerFileUtils::readFileBuf(error, path, size, bytes)) {
        const std::string reason = takeErrorText(error);
        throw InstallerError("ERROR: Unable to read installation file %s (error: %s)!", path, reason.c_str());
    }
    if (size > kLargestDescription)
        throw InstallerError("ERROR: Installation file too big to be processed (size: %lld)!",
                             static_cast<long long>(size));
    if (sink)
        sink->print("Uninstall: Parsing installation file");
    PBufStream stream;
    stream.SetBuffer(error, bytes.get(), size);
    KUtils::releaseError(error);
    description_.tags.destroyItems();
    if (description_.ParseStreamStrict(error, stream, PXML::kAllChecks)) {
        description_.tags.destroyItems();
        const std::string reason = takeErrorText(error);
        throw InstallerError("ERROR: Error parsing installation file: %s", reason.c_str());
    }
    if (sink)
        sink->print("Uninstall: Getting product description");
    if (readProductDesc() != 0)
        throw InstallerError("ERROR: Unable to get product description");
    if (sink)
        sink->print("Uninstall: Getting file sets");
    if (readFileSets() != 0)
        throw InstallerError("ERROR: Unable to get file sets");
    if (sink)
        sink->print("Uninstall: Initializing values from previous log");
    if (!initValuesFromLogFile(error))
        return;
    const std::string reason = takeErrorText(error);
    if (sink) {
        sink->print("%s", reason.c_str());
        sink->print("Uninstall: Initializing default values");
    }
    if (initDefaultValues() != 0)
        throw InstallerError("ERROR: Unable to initialize default values");
}
