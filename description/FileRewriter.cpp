/*
 * Prepares a text file for rewriting: the constructor stops at the first step that fails, leaving
 * the later handles null, and the destructor undoes whatever steps were reached.
 */
#include "description/FileRewriter.h"

#include "core/InstallerFileUtils.h"
#include "core/SystemUtilsFiles.h"
#include "description/Installer.h"

FileRewriter::FileRewriter(Installer& installer, const char* targetPath) {
    if (!targetPath || installer.getTempFileName(tempName_, kTempNameSize) != 0 || !tempName_[0])
        return;
    copied_ = installer.copyFile(targetPath, tempName_);
    if (!copied_)
        return;
    input_ = KUtils::fopenUtf8(tempName_, "r");
    if (input_)
        output_ = KUtils::fopenUtf8(targetPath, "w");
}

FileRewriter::~FileRewriter() {
    // The copy is closed before it is removed, because Windows normally refuses to delete an open
    // file.
    if (input_)
        std::fclose(input_);
    if (output_)
        std::fclose(output_);
    // A copy that failed halfway is removed as well.
    if (tempName_[0])
        InstallerFileUtils::removeFile(tempName_);
}
