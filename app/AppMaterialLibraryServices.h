// AppMaterialLibraryServices: application control's material-library services for the installer
// (description/MaterialLibraryServices.h): MtlLibDownload as the download object, and the directory
// functions of app/MtlLibDirectory.h. commonMain gives one to the run's installer.
#pragma once

#include "description/MaterialLibraryServices.h"

class AppMaterialLibraryServices : public MaterialLibraryServices {
public:
    std::unique_ptr<MaterialLibraryDownloader> createDownloader() override;
    KUtils::ErrorRecord* proposeDirectory(KUtils::ErrorRecord*& error, PString*& directory) override;
    KUtils::ErrorRecord* storeDirectory(KUtils::ErrorRecord*& error, const char* directory) override;
};
