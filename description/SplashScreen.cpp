/*
 * Looks up the splash element, fetches its image from the package by alias, checks the sizes and
 * passes a view of the image to the interface. Each failed check ends the work with at most one
 * warning; the caller gets no result, so a bad splash screen never stops it.
 */
#include "description/SplashScreen.h"

#include "core/Pxml.h"
#include "description/DescriptionAttributes.h"
#include "description/InstallExchangeInfo.h"
#include "description/InstallerUI.h"

void readSplashScreen(const PXML& document, InstallExchangeInfo& package, PConsole* log, InstallerUI* ui) {
    const int32_t node = document.findTag("TarvoGroupInstallation/Installation/SplashScreen", -1, nullptr);
    if (node < 0 || !ui || ui->isGraphical() == 0)
        return;
    // An element without text gives an empty alias, which keeps the lookup and the %s below from
    // getting null.
    const char* alias = document.tags[node].text ? document.tags[node].text : "";

    AliasData image;
    KUtils::ErrorRecord* error = nullptr;
    package.GetAliasData(error, alias, image);
    // Recorded before the error is released; the error's own text is not logged.
    const bool missing = error != nullptr || !image.data || image.size <= 0;
    KUtils::releaseError(error);
    if (missing) {
        logLine(log, "WARNING: SplashScreen specified but splash image data was not found or is empty: alias=%s, size=%lld",
                alias, static_cast<long long>(image.size));
        return;
    }
    // The default 0 makes an absent attribute fail the same check as a bad one: width 400 without
    // a height gives 400 and 0, and the splash is skipped.
    const int32_t width = integerAttribute(document, node, "width", 0);
    const int32_t height = integerAttribute(document, node, "height", 0);
    if (width < 1 || height < 1) {
        logLine(log, "WARNING: SplashScreen dimensions are invalid or not specified.");
        return;
    }
    SplashImage splash;
    splash.size = image.size;
    splash.data = reinterpret_cast<const uint8_t*>(image.data.get());
    ui->showSplashScreen(splash, width, height);
    // AliasData frees the image here; the interface kept what it needs.
}
