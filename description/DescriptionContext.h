// What the dialog, field, static element, button and trigger readers read from: the parsed
// installation description, the variables (for conditions), the log console, the colour theme that
// resolves colour texts, the UI configuration (frameless dialogs) and the disk-space evaluator's
// question whether a variable is observed. The installer fills one from its members; tests fill their
// own.
//
//   DescriptionContext context(document, variables);
//   context.log = &debugLog;
//   context.theme = &theme;
//   readDialogs(context, false, dialogs, exitConfirmation);
#pragma once

#include <cstdint>
#include <functional>

class PXML;
class PConsole;
class VariableManager;
class ColourTheme;
struct UIConfiguration;

struct DescriptionContext {
    DescriptionContext(const PXML& description, const VariableManager& store)
        : document(description), variables(store) {}

    const PXML& document;
    const VariableManager& variables;
    PConsole* log = nullptr;                         // null: messages are dropped
    const ColourTheme* theme = nullptr;              // null: "Group:" references resolve to "not set"
    const UIConfiguration* uiConfiguration = nullptr;  // null: not frameless
    // True when a field bound to that variable needs the disk-space trigger; empty: never.
    std::function<bool(const char* variable)> isVariableObserved;

    // The colour of a colour attribute of an element; not set (0xffffff) when absent.
    uint32_t colourAttribute(int32_t node, const char* name) const;
    bool isFrameless() const;
};
