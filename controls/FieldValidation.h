// The validation pass over a page's fields: each field's result goes into its ValidationVariable ("1" or
// "0"), and the page's result is the value the user interface stores as INSTALLER_STATE: 4 while a field
// is invalid, else the installer's state (4 given back as 0).
//
//   int32_t state = validatePageFields(page, dialogFields, subDialogFields);
#pragma once

#include <cstdint>
#include <vector>

class DialogField;
class DialogFieldHost;

// True when any field of the list is invalid; every field is visited.
bool validateFieldList(DialogFieldHost& host, const std::vector<DialogField*>& fields);
int32_t validatePageFields(DialogFieldHost& host, const std::vector<DialogField*>& dialogFields,
                           const std::vector<DialogField*>& subDialogFields);
