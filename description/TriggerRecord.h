// TriggerRecord: one Trigger element of a dialog, a small action that the dialog flow runs at chosen
// moments (entering or leaving the dialog, on request of the interface or a button). The masks and type
// codes are below; TriggerExecution.h runs a list of them. Copies share the element text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/PString.h"

// Moments, bits of the evaluate-on mask (EvaluateOn words).
inline constexpr uint32_t kTriggerOnStart = 1;    // "Start" or "Set": the dialog is entered
inline constexpr uint32_t kTriggerOnDynamic = 2;  // "Dynamic": while shown, when the interface asks
inline constexpr uint32_t kTriggerOnEnd = 4;      // "End": the dialog is left
inline constexpr uint32_t kTriggerOnDlgEval = 8;  // "DlgEval" or "EvalDlg": a Busy dialog is set up
inline constexpr uint32_t kTriggerOnButton = 16;  // "Button": a button action asks for them

// Types.
inline constexpr uint32_t kTriggerVarChange = 0;
inline constexpr uint32_t kTriggerRunActions = 1;
inline constexpr uint32_t kTriggerVarReset = 2;
inline constexpr uint32_t kTriggerVarRecalculation = 3;
inline constexpr uint32_t kTriggerStringReplace = 4;
inline constexpr uint32_t kTriggerFileCheck = 5;
inline constexpr uint32_t kTriggerUI = 6;
inline constexpr uint32_t kTriggerFreeMemory = 7;
inline constexpr uint32_t kTriggerDebugExpression = 8;
inline constexpr uint32_t kTriggerDiskSpace = 9;  // made by the field reader, never named in a description
inline constexpr uint32_t kTriggerReadRegistry = 10;

// Update-mask bits: what the interface refreshes after the trigger (UpdateList words).
inline constexpr uint32_t kTriggerUpdateControls = 1;
inline constexpr uint32_t kTriggerUpdateFields = 2;
inline constexpr uint32_t kTriggerUpdateTasks = 4;
inline constexpr uint32_t kTriggerUpdateButtons = 8;

struct TriggerRecord {
    static constexpr size_t kVariableSize = 1024;
    static constexpr size_t kValueSize = 1024;
    static constexpr size_t kConditionSize = 512;

    uint32_t evaluateOn = 0;
    uint32_t type = kTriggerVarChange;
    char variable[kVariableSize] = {};
    char value[kValueSize] = {};
    char condition[kConditionSize] = {};
    PString* text = nullptr;  // the element's text; may be null
    uint32_t updateMask = 0;

    TriggerRecord() = default;
    TriggerRecord(const TriggerRecord& other);
    TriggerRecord& operator=(const TriggerRecord& other);
    TriggerRecord(TriggerRecord&& other) noexcept;
    TriggerRecord& operator=(TriggerRecord&& other) noexcept;
    ~TriggerRecord();

    // Copies the three texts; null empties a text.
    void set(const char* variableName, const char* valueText, const char* conditionText);
};
