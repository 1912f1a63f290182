// Test helper: the Installation/Uninstall element of a description whose action log, backup, uninstaller
// and description copy lie in [INSTALLDIR]\uninstall, as the products of the tests keep them.
#pragma once

inline constexpr const char* kUninstallSectionBelowInstallDir =
    "<Installation><Uninstall>"
    "<InstallLogFile>[INSTALLDIR]\\uninstall\\install.log</InstallLogFile>"
    "<InstallBackupFile>[INSTALLDIR]\\uninstall\\backup.dat</InstallBackupFile>"
    "<UninstallCmd>[INSTALLDIR]\\uninstall\\setup.exe</UninstallCmd>"
    "<UninstallXmlFile>[INSTALLDIR]\\uninstall\\install.xml</UninstallXmlFile>"
    "</Uninstall></Installation>";
