// The sources of the default values: for each DataType of a DefValues Value element (a constant
// formula, an expanded text, the registry, an environment variable, the command line, a running
// program, a file, an earlier installation's log, another application's installation description), the
// value and default that the variable receives. The reader of DefValues (DefaultValues.cpp) calls them
// and stores the outcome; they only read.
//
//   const DefaultValueSource source = findDefaultValueSource("registry");
//   DefaultValueOutcome outcome;
//   if (source) source(context, element, outcome);
#pragma once

#include <cstdint>
#include <string>

class CmdParamList;
class Installer;
class PConsole;
class PXML;
class VariableManager;

// What the sources may ask for: the installer's queries (registry, uninstall registrations, running
// programs, other descriptions), its variables, the command line and the log console.
struct DefaultValueContext {
    Installer& installer;
    VariableManager& variables;
    const CmdParamList* arguments = nullptr;  // null: an empty command line
    PConsole* log = nullptr;                  // null: messages are dropped
};

// One Value element.
struct DefaultValueElement {
    const PXML& document;
    int32_t tag = -1;
    const char* name = nullptr;      // Name
    const char* dataType = nullptr;  // DataType
    const char* text = nullptr;      // the element's text; null for an element with children
    bool keepsOldValue = false;      // the variable exists and UseOld holds: only its default changes

    const char* attribute(const char* attributeName) const;
};

// What the variable receives. Without a value it is left as it is.
struct DefaultValueOutcome {
    bool hasValue = false;
    std::string value;
    std::string defaultValue;
    // "value" only: the formula stored with the variable, and whether its recalculate flag stays.
    bool hasFormula = false;
    std::string formula;
    bool keepsRecalculate = true;

    void set(const std::string& newValue, const std::string& newDefault) {
        hasValue = true;
        value = newValue;
        defaultValue = newDefault;
    }
    void set(const std::string& both) { set(both, both); }
};

using DefaultValueSource = void (*)(const DefaultValueContext&, const DefaultValueElement&, DefaultValueOutcome&);

// The source of a DataType, compared exactly; null for an unknown one.
DefaultValueSource findDefaultValueSource(const char* dataType);

// The text the first pass declares a variable with: the Default attribute for "registry", "0" for
// "checkproc", the Default attribute or "0" for "checkfile", else the element's text. Null: the
// variable is not declared.
const char* declaredDefaultText(const DefaultValueElement& element);

// Sizes of the sources' buffers.
inline constexpr int32_t kRegistryValueSize = 8192;
inline constexpr int32_t kDefaultValueTextSize = 1560;
