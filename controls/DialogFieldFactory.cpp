// DialogField::create: the table of field kinds by type code.
#include "controls/DialogField.h"

#include "controls/CheckBoxField.h"
#include "controls/DirectoryField.h"
#include "controls/DiskSpaceField.h"
#include "controls/EditBoxField.h"
#include "controls/InstallParameterField.h"
#include "controls/pixels/InstallParameterText.h"
#include "controls/RadioButtonsField.h"
#include "controls/SpecialDirectoryField.h"
#include "controls/SpecialEditBoxField.h"
#include "controls/TextWithLinksField.h"
#include "controls/pixels/FieldGeometry.h"
#include "description/InstallExchangeInfo.h"
#include "description/UiConfiguration.h"
#include "gui/scale/DisplayScale.h"

namespace {

DialogField* makeField(uint32_t index, const FieldRecord& record, uint32_t spacing,
                       const UIConfiguration* configuration) {
    switch (record.type) {
    case kFieldCheckBox:
        return new CheckBoxField(index, record, spacing);
    case kFieldDirectory:
        if (configuration != nullptr && configuration->directoryFieldVersion == 1)
            return new SpecialDirectoryField(index, record, spacing);
        return new DirectoryField(index, record, spacing);
    case kFieldInstallParameter:
        return new InstallParameterField(index, record, spacing, installParameterKind(record.content));
    case kFieldDiskSpace:
        return new DiskSpaceField(index, record, spacing);
    case kFieldTextWithLinks:
        return new TextWithLinksField(index, record, spacing);
    case kFieldEditBox:
        if (configuration != nullptr && configuration->editBoxFieldVersion == 1)
            return new SpecialEditBoxField(index, record, spacing);
        return new EditBoxField(index, record, spacing, true);
    case kFieldPassword:
        return new PasswordField(index, record, spacing);
    case kFieldRadioButtons:
        return new RadioButtonsField(index, record, spacing);
    default:
        return nullptr;
    }
}

} // namespace

DialogField* DialogField::create(DialogFieldHost& host, FieldRecord record, int x, int& y, int& nextId,
                                 uint32_t index, bool shown) {
    const wxSize page = host.pageSize();
    const FieldSize size = fieldSize(record.layout, x, page.GetWidth());
    record.layout.width = size.width;
    record.layout.height = size.height;
    record.layout.extra = static_cast<uint32_t>(size.alignPositionX);

    InstallExchangeInfo* info = host.fieldInstaller();
    const UIConfiguration* configuration = info != nullptr ? info->getUIConfiguration() : nullptr;
    DialogField* field = makeField(index, record, static_cast<uint32_t>(scaleLength(8)), configuration);
    if (field == nullptr) return nullptr;

    field->frame = &host;
    field->createControls(x, y, nextId, shown);
    field->raiseControls();
    if (record.enable[0] != '\0' && record.type != kFieldRadioButtons)
        field->setEnabled(field->conditionHolds(record.enable));
    return field;
}
