/*
 * Validates the fields of a page, publishes each answer as a variable and folds the answers into
 * one page state. Without an installer nothing is published, but the fields are still checked and
 * Idle serves as the state.
 */
#include "controls/FieldValidation.h"

#include "controls/DialogField.h"
#include "controls/pixels/FieldRules.h"
#include "description/InstallExchangeInfo.h"
#include "description/VariableManager.h"

bool validateFieldList(DialogFieldHost& host, const std::vector<DialogField*>& fields) {
    InstallExchangeInfo* installer = host.fieldInstaller();
    VariableManager* variables = installer != nullptr ? installer->getVariableManager() : nullptr;
    bool anyInvalid = false;
    for (DialogField* field : fields) {
        const bool ok = field->validate();
        const char* name = field->fieldRecord().validationVariable;
        // A field with an empty variable name is not published, yet still counts in the result.
        if (variables != nullptr && name[0] != '\0') variables->setValue(name, ok ? "1" : "0");
        anyInvalid = anyInvalid || !ok;
    }
    return anyInvalid;
}

int32_t validatePageFields(DialogFieldHost& host, const std::vector<DialogField*>& dialogFields,
                           const std::vector<DialogField*>& subDialogFields) {
    // Both lists run before the results are joined; calling them inside the || would skip the
    // second list whenever the first is invalid.
    const bool dialogInvalid = validateFieldList(host, dialogFields);
    const bool subDialogInvalid = validateFieldList(host, subDialogFields);
    InstallExchangeInfo* installer = host.fieldInstaller();
    const int32_t state = installer != nullptr ? installer->getInstallerState() : stateValue(InstallerState::Idle);
    return pageValidationResult(dialogInvalid || subDialogInvalid, state);
}
