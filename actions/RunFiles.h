// The run-files actions of the installation description: every element named as an action tag
// ("PostInstall", "PreUninstall", a trigger's or a button's tag, ...) whose condition holds is a list of
// actions, carried out child by child: OpenDocument, OpenURL, RunProgram, RunProgramEx, CopyFile,
// Registry, RemoveFile, RemoveDir, CreateFile and ChangeOwner. Every step is logged; an action's result
// goes to its ResultVariable; a failed action never stops the others.
//
//   <PostInstall>
//     <RunProgram Arguments='-register' WorkDir='[INSTALLDIR]' Wait='1' ResultVariable='REG_RESULT'>[INSTALLDIR]\app.exe</RunProgram>
//     <RemoveDir Details='Recursive'>[TEMP]\unpack</RemoveDir>
//   </PostInstall>
//
//   int32_t result = runFiles(installer, ui, "PostInstall");   // -1 null tag, 1 a CreateFile failed, else 0
#pragma once

#include <cstdint>
#include <string>

class InstallerUI;
class Wini;

// Bits of an action's Details attribute ("NoExpansion;Lowercase", names without regard to case).
namespace RunDetails {
inline constexpr uint32_t kNoExpansion = 1;      // the target as it stands
inline constexpr uint32_t kNoPathCorrection = 2; // the target is not normalised as a path
inline constexpr uint32_t kLowercase = 4;
inline constexpr uint32_t kUppercase = 8;
inline constexpr uint32_t kLessDebug = 16;       // a program run logs its short line only
inline constexpr uint32_t kRecursive = 32;       // RemoveDir deletes the whole tree
} // namespace RunDetails

int32_t runFiles(Wini& installer, InstallerUI* ui, const char* tag);

// One action as runFiles has read it: its element, its action tag, its texts expanded.
struct RunFilesAction {
    int32_t element = -1;
    const char* tag = nullptr;
    const char* name = nullptr;
    std::string target;
    bool hasTarget = false;
    std::string arguments;
    bool hasArguments = false;
    std::string workingDirectory;
    bool hasWorkingDirectory = false;
    uint32_t details = 0;
    uint32_t runFlags = 0;
    uint32_t pollMs = 0;
};

// The action kinds (RunFilesActions.cpp); each gives the action's result (0 success). CreateFile sets
// `createFailed` when the package file could not be written.
int32_t openWithShell(Wini& installer, const RunFilesAction& action, bool isUrl);
int32_t runProgramAction(Wini& installer, InstallerUI* ui, const RunFilesAction& action, bool extended);
int32_t copyFileAction(Wini& installer, const RunFilesAction& action);
int32_t removeFileAction(Wini& installer, const RunFilesAction& action);
int32_t removeDirectoryAction(Wini& installer, const RunFilesAction& action);
int32_t createFileAction(Wini& installer, const RunFilesAction& action, bool& createFailed);
