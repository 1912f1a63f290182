// VariableManager: the installer's store of named text variables and its small expression language.
// Every text of the installation description passes through it before use: [NAME] references are
// replaced by values, $NAME references rebuild recalculated variables from their formulas, and condition
// texts evaluate to true or false. Dialog fields, default values, triggers and the installation read and
// write it from the interface thread and from background procedures; every get and set is locked.
//
//   VariableManager variables;
//   KUtils::ErrorRecord* error = nullptr;
//   variables.init(error, "HostInstallation", &installer, &debugLog);
//   variables.setValue("INSTALLDIR", "C:\\Program Files\\App");
//   char path[1560];
//   variables.expandExpression("[INSTALLDIR]\\bin", path, sizeof path, false);   // "C:\Program Files\App\bin"
//   if (variables.evaluateCondition("'[INSTALLDIR]' != ''")) ...
//
// Names of the lookup: NAME (predefined, then stored), $NAME (environment), ?NAME ("1" when NAME has a
// non-empty value, else "0"), NAME:start:length (a substring; start and length are numbers or #text
// searches), alias/NAME (a variable of the embedded manager with that alias).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/CriticalSection.h"
#include "core/ErrorChain.h"
#include "core/GrowableArray.h"
#include "core/PString.h"
#include "description/PredefinedVariablesCallback.h"
#include "description/VariableRecord.h"

class PConsole;

class VariableManager {
public:
    // Modes of resetVariable.
    static constexpr int32_t kResetFromFormula = 1;
    static constexpr int32_t kResetToDefault = 2;

    VariableManager();
    ~VariableManager();
    VariableManager(const VariableManager&) = delete;
    VariableManager& operator=(const VariableManager&) = delete;

    // ---- Set-up and embedding --------------------------------------------------------------------

    // Stores the alias under which this manager is reached from another, the callback that answers the
    // predefined variables (may be null) and the console that receives warnings (may be null: none are
    // printed). A null or empty alias fails and stores nothing. Returns errorOut.
    KUtils::ErrorRecord* init(KUtils::ErrorRecord*& errorOut, const char* alias,
                              PredefinedVariablesCallback* callback, PConsole* logConsole);
    // Makes the variables of `other` (not owned; it must outlive this manager) reachable as alias/NAME.
    // Fails when its alias is empty or already embedded; the list is then unchanged. Returns errorOut.
    KUtils::ErrorRecord* addEmbeddedVariableManager(KUtils::ErrorRecord*& errorOut, VariableManager* other);
    // The alias given to init, or null.
    const PString* alias() const { return alias_; }
    // While disabled, recalculate does nothing (the default values are read that way).
    void setRecalculationEnabled(bool enabled);

    // ---- Reading ---------------------------------------------------------------------------------

    // Looks a name up (see the header comment) and returns a lookup code of VariableRecord.h. `out` (may
    // be null) receives the value cut to outSize bytes with its NUL; `recordOut` (may be null) a copy of
    // the record when a table answered (codes 3 and 0).
    int32_t findVariable(const char* name, char* out, int32_t outSize, VariableRecord* recordOut) const;
    // findVariable without the record. Callers test for 2 (not found) and 3 (stored).
    int32_t getValue(const char* name, char* out, int32_t outSize) const;
    // The default value of a stored variable (codes 3 and 0) into `out`; other codes leave only what the
    // lookup wrote. A null name or buffer gives 2.
    int32_t getDefaultValue(const char* name, char* out, int32_t outSize) const;
    // The text a field falls back to when its input is cancelled: the variable's default value.
    int32_t getValueCopy(const char* name, char* out, int32_t outSize) const {
        return getDefaultValue(name, out, outSize);
    }
    // Replaces the contents of `target` by a copy of this manager's table (embedded managers not
    // included), so that a caller can go through the variables without holding the lock.
    void copyVariables(VariableTable& target) const;

    // ---- Expanding and evaluating ----------------------------------------------------------------

    // Replaces the [NAME] references of a text into `out` (cut to outSize bytes, always terminated when
    // outSize >= 1). An unresolved reference stays as written and is reported, or, with
    // stopOnUninitialised, ends the expansion: `out` becomes empty and the result 0. Returns the length of
    // the whole expansion plus one, fitted or not; with a null `out` it only measures. 0 for a null or
    // empty text.
    int32_t expandExpression(const char* text, char* out, size_t outSize, bool stopOnUninitialised) const;
    // The same (unresolved references kept), false when the expansion filled `out`: it may have been cut,
    // and a cut path or name would name something else.
    bool expandWhole(const char* text, char* out, size_t outSize) const;
    // The same into a PString, sized to the expansion and made unique first. Below 1: nothing expanded.
    int32_t expand(const char* text, PString*& target, bool stopOnUninitialised) const;
    // Replaces the $NAME references of a formula; false when a name is not found or the result does not
    // fit (out then holds what was written so far, terminated).
    bool expandFormula(const char* formula, char* out, size_t outSize) const;
    // 1 when the condition holds, 0 when not, -1 when it has errors (reported). A null or empty condition
    // holds; one whose expansion is empty does not. Safe to call from several threads at once.
    int32_t evaluateCondition(const char* condition) const;

    // ---- Writing ---------------------------------------------------------------------------------

    // Creates or changes a variable; null texts are left as they are. `flags` holds the flag bits, or
    // kVariableKeepStoredFlags to keep an existing variable's flags. A name that begins with '$' sets the
    // environment variable instead (and gives -1). 0 on success; -1 for an empty name, a name that the
    // lookup answers itself (predefined, ?NAME) or when memory ran out. Changing an existing variable
    // rebuilds the other recalculated variables.
    int32_t setVariable(const char* name, const char* value, const char* formula, uint32_t flags,
                        const char* defaultValue);
    // A new value; an existing variable keeps its flags (but no longer recalculates), a new one gets 0.
    int32_t setValue(const char* name, const char* value);
    // A new default; a new variable takes it as its value too, an existing one keeps its value.
    int32_t setDefaultValue(const char* name, const char* defaultValue);
    // Applies "[NAME]='value'": the name between the first '[' and the last ']', the value between the
    // first and the last quote. -1 for an empty text or when a part is missing.
    int32_t parseAssignment(const char* text);
    // Mode kResetToDefault restores the default value; any other mode rebuilds the value from the
    // formula. -1 for an empty name or one that is no stored or embedded variable.
    int32_t resetVariable(const char* name, int32_t mode);
    // Rebuilds every recalculated variable (of this manager and of the embedded ones) except the one
    // named like exceptRecord, those that others depend on first. Holds the lock throughout.
    void recalculate(const VariableRecord* exceptRecord = nullptr);

private:
    // Lookup steps (VariableLookup.cpp); all run under the lock.
    int32_t lookupPresence(const char* name, char* out, int32_t outSize) const;
    int32_t lookupSubstring(const char* name, char* out, int32_t outSize, VariableRecord* recordOut) const;
    int32_t lookupEmbedded(const char* name, char* out, int32_t outSize, VariableRecord* recordOut) const;
    int32_t lookupOwn(const char* name, char* out, int32_t outSize, VariableRecord* recordOut) const;
    void applySubstringModifiers(char* value, const char* modifiers, const char* reference) const;
    // The embedded manager reached by alias/NAME, with NAME in innerName; null when there is none.
    VariableManager* embeddedManagerFor(const char* name, const char** innerName) const;
    VariableManager* findEmbedded(const char* alias, size_t length) const;

    // Writes a value straight into the record that a lookup of `name` found; false when none holds it.
    bool storeValue(const char* name, const char* value);

    // Prints a warning line to the log console, when there is one.
    [[gnu::format(printf, 2, 3)]] void warn(const char* format, ...) const;

    VariableTable table_;
    PtrArray<VariableManager> embedded_;
    PString* alias_ = nullptr;
    PredefinedVariablesCallback* callback_ = nullptr;
    PConsole* logConsole_ = nullptr;
    bool recalculationSuspended_ = false;  // read and written under the lock
    mutable KUtils::CriticalSection lock_;
};
