/*
 * Supplies the installer with a new download object on request and passes directory reads and
 * writes on to the MTLLib path functions, keeping no state itself.
 */
#include "app/AppMaterialLibraryServices.h"

#include "app/MtlLibDirectory.h"
#include "app/MtlLibDownload.h"

std::unique_ptr<MaterialLibraryDownloader> AppMaterialLibraryServices::createDownloader() {
    return std::make_unique<MtlLibDownload>();
}

KUtils::ErrorRecord* AppMaterialLibraryServices::proposeDirectory(KUtils::ErrorRecord*& error, PString*& directory) {
    // getPathToMTLLib also reports a source, which is dropped here.
    int32_t source = kMtlLibDirNone;
    return getPathToMTLLib(error, directory, source);
}

KUtils::ErrorRecord* AppMaterialLibraryServices::storeDirectory(KUtils::ErrorRecord*& error, const char* directory) {
    return setPathToMTLLib(error, directory);
}
