#include "description/CleanupLogPath.h"

#include "core/SystemDirectoriesShell.h"

PString* getCleanupLogPath() {
    // The second folder name is used only when asking for the folder failed once.
    for (const char* makerFolder : {"\\TarvoGroup\\", "\\Tarvo Group\\"}) {
        PString* folder = nullptr;
        if (KUtils::getShellFolderPath(KUtils::kCsidlProgramFilesCommon | KUtils::kCsidlFlagCreate, folder) == 0) {
            PString* path = PString::concat3(PString::text(folder), makerFolder, "tarvo_installs_cleanup.log");
            PString::release(folder);
            return path;
        }
    }
    return nullptr;
}
