// Reads the description's splash screen (TarvoGroupInstallation/Installation/SplashScreen: the alias of
// an image of the package, with its width and height) and shows it through the interface, when the
// interface shows splash screens at all (the graphical one does, the console does not).
//
//   readSplashScreen(installer.description(), installer, log, ui);
#pragma once

class InstallExchangeInfo;
class InstallerUI;
class PConsole;
class PXML;

// Reads the image through `package` (GetAliasData) and hands it to ui->showSplashScreen; warns when the
// image is missing or empty or the sizes are not both 1 or more. Nothing happens without a splash
// element, without an interface or with one that is not graphical.
void readSplashScreen(const PXML& document, InstallExchangeInfo& package, PConsole* log, InstallerUI* ui);
