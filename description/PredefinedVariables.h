// The predefined variables: names the installer answers itself, computed at each lookup and never
// stored (GUI_INSTALL, INSTALLER_DIR, INSTALLER_FILE_NAME, INSTALLER_BINARY_NAME, TEMP_DIR, WX_PORT,
// OPERATING_SYSTEM, OS_HTTP_PROXY, OS_HTTPS_PROXY in any letter case; XML/path into the installation
// description; SHELL/name of a system folder; INSTALLER_STATE). The installer's
// PredefinedVariablesCallback::getPredefinedValue forwards to getPredefinedVariable with what it knows
// about itself, given through PredefinedVariableSource.
//
//   class Engine : public PredefinedVariablesCallback, private PredefinedVariableSource {
//       int32_t getPredefinedValue(const char* name, char* out, int32_t outSize) override {
//           return getPredefinedVariable(*this, name, out, outSize);
//       }
//       ...
//   };
#pragma once

#include <cstdint>

class PConsole;
class PXML;

// What the predefined variables ask their owner at each lookup.
class PredefinedVariableSource {
public:
    // GUI_INSTALL: true while the graphical interface runs.
    virtual bool isGraphicalInstall() const = 0;
    // INSTALLER_BINARY_NAME: the file the package was opened from; null or empty when there is none.
    virtual const char* installerFilePath() const = 0;
    // INSTALLER_STATE.
    virtual int32_t installerState() const = 0;
    // XML/path: the parsed installation description; null when there is none.
    virtual const PXML* installationDescription() const = 0;
    // Where warnings go; null: nowhere.
    virtual PConsole* logSink() const = 0;

protected:
    PredefinedVariableSource() = default;
    PredefinedVariableSource(const PredefinedVariableSource&) = default;
    PredefinedVariableSource& operator=(const PredefinedVariableSource&) = default;
    ~PredefinedVariableSource() = default;
};

// 1 when the name is predefined, its value copied into `out` (at most outSize - 1 bytes and a NUL;
// nothing for a null `out` or a size below 1); 2 when it is not predefined or its value cannot be had.
int32_t getPredefinedVariable(const PredefinedVariableSource& source, const char* name, char* out, int32_t outSize);
