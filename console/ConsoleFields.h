// The console fields: how the console interface asks a dialog page's fields. For each field of the page it
// makes the console field of the field's kind (makeConsoleField), asks it once through the input provider
// and stores the answer in the field's variable, the same variables the graphical fields write: a path
// with backslashes, a trimmed text, a password as typed, "1" / "0" for a check box, the option's index for
// radio buttons. The disk-space field only shows the free and required space of its destinations.
//
//   std::unique_ptr<ConsoleInterface::ConsoleField> field = ConsoleInterface::makeConsoleField(record.type);
//   if (field && field->ask(record, provider, installer) == 1) ...   // asked and stored
#pragma once

#include <cstdint>
#include <memory>

#include "app/InputProvider.h"
#include "description/FieldRecord.h"
#include "description/InstallExchangeInfo.h"

namespace ConsoleInterface {

class ConsoleField {
public:
    virtual ~ConsoleField() = default;
    // 1 when the field was asked (its variable stored), 0 when its condition skipped it.
    virtual int32_t ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) = 0;
};

// Directory, EditBox and Password fields: a text, offered with the variable's value.
class DirectoryField : public ConsoleField {
public:
    int32_t ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) override;
};
class PlainTextField : public ConsoleField {
public:
    int32_t ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) override;
};
class PasswordField : public ConsoleField {
public:
    int32_t ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) override;
};
// A yes / no question.
class CheckboxField : public ConsoleField {
public:
    int32_t ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) override;
};
// A numbered list of the Content labels (with their Description), options disabled by Enable.
class RadioField : public ConsoleField {
public:
    int32_t ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) override;
};
// The free and required space of the Content destinations, shown for the person to read.
class DiskSpaceField : public ConsoleField {
public:
    int32_t ask(const FieldRecord& field, InputProvider& provider, InstallExchangeInfo& installer) override;
};

// The console field of a field type code; null for the kinds the console does not ask.
std::unique_ptr<ConsoleField> makeConsoleField(uint32_t type);

} // namespace ConsoleInterface
