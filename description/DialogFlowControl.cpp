#include "description/DialogFlowControl.h"

#include "description/InstallerUI.h"

DialogFlowControl* dialogFlowOf(InstallerUI* ui) {
    return dynamic_cast<DialogFlowControl*>(ui);
}
