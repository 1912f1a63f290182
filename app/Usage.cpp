#include "app/Usage.h"

#include <cstring>

#include "core/InstallerPath.h"
#include "description/InstallerUI.h"

namespace {

constexpr const char* kBasicOptions[] = {
    "    -help - prints this help and exit.\r\n         Use -help=2 to print the advanced options also",
    "    -unpackInstall=<directory_path> - Unpack the installation in the specified directory",
    "    -configFile - specifies path to a installation configuration file.",
    "    -gui=0/1 - specifies if a Graphic User Interface will be used or a command\r\n         line one. (default is "
    "1 - use GUI)",
    "    -debug=<level> - specifies level of debug logging by installer. (defaults\r\n         to 0, and assumes "
    "value of 1 if argument is provided with no value",
    "    -auto - specifies if the installation will be automatic and forces -quiet",
    "    -quiet=0/1 - specifies whether the automatic installation will be quiet.\r\n         (defaults to 1, when "
    "-auto is present, 0 otherwise)",
    "    -backup=0/1 - specifies whether the installer will perform backup on\r\n         previous installations "
    "(defaults to 1)",
};

constexpr const char* kAdvancedOptions[] = {
    "    -bin=<filename> - binary image containing compressed installation data\r\n         to be used for the "
    "current installation run.",
    "    -binaryOffset=<offset> - offset in bytes of the binary image - to be\r\n         used with packed "
    "installation executables.",
    "    -fileTree=<directory_path> - directory containing all installation files\r\n         with relative paths "
    "corresponding to the ones in the installation XML\r\n         to be used for the current installation run",
    "    -log=<filename> or -uninstall=<filename> - filename of an install log\r\n         to be used for performing "
    "uninstallation - no uninstallApp required",
    "    -uninstallApp=<name_of_application> - name of an application to be\r\n         uninstalled by the installer",
    "    -ignoreErrors=0/1 - the installation process will ignore errors during\r\n         installation and behave "
    "as if the process completed successfully",
};

// The file name of a path of either separator; "installer" for none.
std::string fileName(const char* path) {
    const char* name = path ? path : "";
    for (const char* c = name; *c; ++c) {
        if (*c == '\\' || *c == '/')
            name = c + 1;
    }
    return *name ? name : "installer";
}

} // namespace

std::string usageText(const char* program, int32_t helpLevel) {
    // The command line takes options only: the installation file is the executable itself, or -bin.
    std::string text = "Usage:\r\n    ";
    text += program && *program ? program : "installer";
    text += " {<option>}\r\nwhere option (case-insensitive) is one of the following:\r\n\r\n";
    for (const char* line : kBasicOptions)
        text += std::string(line) + "\r\n\r\n";
    if (helpLevel >= 2) {
        for (const char* line : kAdvancedOptions)
            text += std::string(line) + "\r\n\r\n";
    }
    return text;
}

void printUsage(InstallerUI* ui, int32_t helpLevel) {
    if (ui)
        ui->showMessage(usageText(fileName(getInstallerPath()).c_str(), helpLevel).c_str(), nullptr, 0, 0);
}
