// The previous uninstallation, the USB tests and the error summary of the Windows installer
// (actions/DialogStepServices.h).
#include "actions/DialogStepServices.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "actions/windows/Wini.h"
#include "core/Exceptions.h"
#include "description/ControlVariables.h"
#include "description/DescriptionAttributes.h"
#include "description/DialogRecord.h"
#include "description/InstallerUI.h"

namespace {

constexpr int32_t kPostEvery = 32;

// A hexadecimal attribute ("0x" allowed) as its low 16 bits; 0 when absent or not a number.
uint16_t hexAttribute(const PXML& document, int32_t node, const char* name) {
    const char* text = findAttribute(document, node, name);
    if (!text || !*text)
        return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 16);
    if (errno != 0 || end == text)
        return 0;
    return static_cast<uint16_t>(value & 0xFFFF);
}

} // namespace

int32_t Wini::uninstallPrevious(InstallerUI* ui) {
    int32_t result = 0;
    try {
        result = uninstallEarlierInstallations(ui);
    } catch (const GenericError& error) {
        const char* message = error.getMessage();
        logLine(getLogSink(), "%s", message);
        if (ui)
            ui->appendRunningText(message, true);
        if (ErrorTextList* list = getErrorList())
            addErrorText(*list, message);
        result = 1;
    }
    if (result != 0)
        setControlVariable(kControlUninstallError, "1");
    return result;
}

void Wini::testUsb(std::vector<UsbTestItem>& items, const DialogRecord& dialog) {
    const bool attach = std::strncmp(dialog.name, "AttachUSB", DialogRecord::kNameSize) == 0;
    PIntArray children;
    if (dialog.node < 0 || description_.getChildTags(dialog.node, children) != 0)
        return;
    for (const int32_t child : children) {
        const char* condition = findAttribute(description_, child, "Condition");
        if ((condition && variables_.evaluateCondition(condition) == 0) ||
            !equalsNoCase(description_.tags[child].name, "TestUsb"))
            continue;
        const UsbTestItem item{hexAttribute(description_, child, "VID"), hexAttribute(description_, child, "PID"),
                               attach};
        if (item.vendorId != 0 && item.productId != 0)
            items.push_back(item);
    }
}

void Wini::showInstallationErrors(const ErrorTextList* list, InstallerUI* ui, const char* heading) {
    if (!ui)
        return;
    if (heading) {
        ui->refreshUnlessInstalling();
        ui->appendRunningText(heading, false);
    }
    for (int32_t index = 0; list && index < list->count; ++index) {
        ui->refreshUnlessInstalling();
        ui->appendRunningText((*list)[index].text, index % kPostEvery == 0);
    }
    ui->appendRunningText(nullptr, true);
}
