// The writer of the configuration file of default values (config.xml): every variable that may go
// there as a Value of kind "value" under TarvoGroupInstallation/DefValues, the form that readDefValues
// reads back. The file is written beside its target and put in place whole, so that a failed write
// leaves an earlier file as it was.
#include "description/Installer.h"

#include <memory>
#include <string>

#include "core/Pxml.h"
#include "description/VariableRecord.h"
#include "platform/ErrorCodes.h"
#include "platform/File.h"
#include "platform/Files.h"

namespace {

// The status of writeConfigFile when the written file could not be put in place.
constexpr int32_t kCommitFailed = 2;

std::string systemText(uint32_t code) {
    const char* text = Platform::errorText(code);
    return text ? text : "error " + std::to_string(code);
}

// Why the document could not be written to `file`: opening it again tells the system's reason.
std::string writeFailure(const std::string& file) {
    Platform::File probe;
    const uint32_t code = probe.open(file, Platform::FileOpenOptions::writing());
    if (code != 0)
        return systemText(code);
    probe.close();
    Platform::deleteFile(file);
    return "the file could not be written whole";
}

} // namespace

int32_t Installer::writeConfigFile(const char* path, std::string* reason) {
    if (!path)
        return -1;
    PXML document;
    const int32_t root = document.createPath(-1, "TarvoGroupInstallation", nullptr, false);
    const int32_t values = root < 0 ? -1 : document.createPath(root, "DefValues", nullptr, false);
    if (values < 0)
        return -1;

    auto copy = std::make_unique<VariableTable>(kVariableTableExpectedCount, kVariableTableGrowLimit,
                                                kVariableTableShrinkLimit);
    variables_.copyVariables(*copy);
    for (uint32_t i = 0; i < copy->capacity; ++i) {
        if (!copy->isOccupied(i))
            continue;
        const VariableRecord& record = copy->slots[i].value;
        if (!isVariableIncluded(record.name, kExcludeFromConfigFile))
            continue;
        const int32_t value = document.createPath(values, "Value", record.value, true);
        if (value < 0 || document.setAttribute(value, "Name", record.name) < 0 ||
            document.setAttribute(value, "DataType", "value") < 0)
            return -1;
    }

    const std::string temporary = std::string(path) + ".partial";
    const int32_t written = document.writeToFile(temporary.c_str());
    if (written != 0 && reason)
        *reason = writeFailure(temporary);
    if (written == 0) {
        if (const uint32_t code = Platform::copyFile(temporary, path, false)) {
            if (reason)
                *reason = systemText(code);
            Platform::deleteFile(temporary);
            return kCommitFailed;
        }
    }
    Platform::deleteFile(temporary);
    return written;
}
