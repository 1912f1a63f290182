#include "description/DlgCondition.h"

#include "description/InstallerUI.h"

DlgCondition::~DlgCondition() = default;

void DlgCondition::report(InstallerUI* ui, const char* text) {
    if (ui && text)
        ui->appendRunningText(text, true);
}
