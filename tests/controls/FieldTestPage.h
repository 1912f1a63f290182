// What the dialog-field tests share: an installer that holds variables, a theme switch and a UI
// configuration, and a page (the field host) on the test panel that records what the fields ask of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/DialogField.h"
#include "description/DiskSpaceEvaluator.h"
#include "description/InstallExchangeInfo.h"
#include "description/UiConfiguration.h"
#include "description/VariableManager.h"

namespace guitest {

class FieldInstaller : public InstallExchangeInfo {
public:
    FieldInstaller();
    VariableManager* getVariableManager() override { return &variables; }
    bool hasColourTheme() override { return themed; }
    uint32_t getColour(int32_t index) override;
    const UIConfiguration* getUIConfiguration() override { return &configuration; }
    int32_t getVariableUsage(const char* name, int32_t dialog, int32_t subDialog) override;
    int32_t getState() override { return state; }
    DiskSpaceEvaluator* getDiskSpaceEvaluator() override { return &diskSpace; }

    void set(const char* name, const char* value) { variables.setValue(name, value); }
    std::string value(const char* name) const;

    VariableManager variables;
    DiskSpaceEvaluator diskSpace;
    UIConfiguration configuration;
    bool themed = false;
    int32_t dependentParts = 0;  // what getVariableUsage answers
    int32_t state = 0;           // INSTALLER_STATE
};

class FieldPage : public DialogFieldHost {
public:
    FieldPage();
    ~FieldPage() override;

    wxWindow* fieldPanel() override;
    InstallExchangeInfo* fieldInstaller() override { return &installer; }
    wxSize pageSize() override { return wxSize(600, 400); }
    int lineHeight() override { return 20; }
    FieldEventRoutes& fieldEventRoutes() override { return routes; }
    void setLastPressedButton(wxWindow* control) override { lastPressed = control; }
    void currentDialogPosition(int32_t& dialog, int32_t& subDialog) override;
    void updateDialog(int32_t dialog, int32_t subDialog, uint32_t parts, int32_t relayout) override;
    void performButtonActions(const char* actions) override { performed.push_back(actions); }

    // A field from a record of the kind, made at (x, y) on the page and kept until the page goes.
    DialogField* add(const FieldRecord& record, int x = 10);

    FieldInstaller installer;
    FieldEventRoutes routes;
    std::vector<DialogField*> fields;
    int row = 10;
    int nextId = 200;
    wxWindow* lastPressed = nullptr;
    std::vector<std::string> performed;  // the action texts of every performButtonActions call
    std::vector<uint32_t> updates;  // the parts of every updateDialog call
    std::function<void()> onUpdate;  // run by updateDialog, as the page's reload would
    bool navigates = false;
    bool enterNavigates() override { return navigates; }
    void setEnterNavigates(bool value) override { navigates = value; }
};

FieldRecord fieldRecord(uint32_t type, const char* label, const char* variable, const char* content = nullptr,
                        const char* condition = nullptr, const char* description = nullptr,
                        const char* enable = nullptr, const char* tooltip = nullptr, const char* style = nullptr);

// What a person's typing does to an entry: its text replaced (one change event) and marked modified.
void typeInto(wxWindow& entry, const char* text);

// Sends the command event a user's click on the control sends (its value already set).
void sendClick(wxWindow& control, const wxEventTypeTag<wxCommandEvent>& type);

} // namespace guitest
